// Line editing of the console at a terminal, through libedit, which is loaded
// only then: a script run does not map it nor the libraries under it.
#include "lineedit.h"
#include <dlfcn.h>
#include <histedit.h>
#include <unistd.h>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "startup/zelk.h"

namespace {

// As many lines as the desktop's history keeps on file.
constexpr int HISTORYSIZE = 501;

// libedit's entry points, filled when the editor starts.
struct t_editlib {
  decltype(&::history_init) history_init;
  decltype(&::history_end) history_end;
  decltype(&::history) history;
  decltype(&::el_init) el_init;
  decltype(&::el_end) el_end;
  decltype(&::el_set) el_set;
  decltype(&::el_wset) el_wset;
  decltype(&::el_gets) el_gets;
  decltype(&::el_line) el_line;
  decltype(&::el_cursor) el_cursor;
  decltype(&::el_deletestr) el_deletestr;
  decltype(&::el_insertstr) el_insertstr;
};
t_editlib s_lib{};

template <class F>
bool resolve(void* h, const char* name, F& f) {
  f = reinterpret_cast<F>(dlsym(h, name));
  return f != nullptr;
}

// The library the build linked against, by its file name; false, after a line
// on the error stream, when it cannot be loaded: lines are then read plainly.
bool load_editlib() {
  if (s_lib.el_init) return true;
  void* h = dlopen(ZELK_EDIT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  t_editlib lib{};
  const bool ok = h && resolve(h, "history_init", lib.history_init) && resolve(h, "history_end", lib.history_end) &&
                  resolve(h, "history", lib.history) && resolve(h, "el_init", lib.el_init) &&
                  resolve(h, "el_end", lib.el_end) && resolve(h, "el_set", lib.el_set) &&
                  resolve(h, "el_wset", lib.el_wset) && resolve(h, "el_gets", lib.el_gets) &&
                  resolve(h, "el_line", lib.el_line) && resolve(h, "el_cursor", lib.el_cursor) &&
                  resolve(h, "el_deletestr", lib.el_deletestr) && resolve(h, "el_insertstr", lib.el_insertstr);
  if (!ok) {
    const char* why = dlerror();
    fprintf(stderr, "zelk: no line editing (%s): %s\n", ZELK_EDIT_LIBRARY, why ? why : "");
    if (h) dlclose(h);
    return false;
  }
  // loaded for the life of the process
  s_lib = lib;
  return true;
}

EditLine* s_el = nullptr;
History* s_history = nullptr;
// The line being typed was discarded by Ctrl-C: it is not given to the kernel.
bool s_discarded = false;
// Ctrl-C on an empty line dropped the statement begun on the lines before.
bool s_abandoned = false;

char* prompt(EditLine*) { return const_cast<char*>(zelk_prompt()); }

void enter(const char* text) {
  HistEvent ev;
  s_lib.history(s_history, &ev, H_ENTER, text);
}

// The statements the last session ran: the kernel writes them into its history
// file, which it empties when it starts. A file that is missing or cannot be
// read leaves the history empty.
void load_history() {
  char* name = zelk_historyfile();
  if (!name) return;
  FILE* f = fopen(name, "r");
  free(name);
  if (!f) return;
  char* line = nullptr;
  size_t capacity = 0;
  ssize_t n;
  while ((n = getline(&line, &capacity, f)) > 0) {
    if (line[n - 1] == '\n') line[--n] = '\0';
    if (n > 0 && line[n - 1] == '\r') line[--n] = '\0';
    enter(line);
  }
  free(line);
  fclose(f);  // read only: a failed close loses nothing
}

// Clear-screen hook: the terminal's own sequence, after what the kernel printed.
void clear_screen() {
  zelk_flushstreams();
  s_lib.el_set(s_el, EL_ECHOTC, "-s", "cl", nullptr);
  fflush(stdout);
}

// Ctrl-L while a line is typed: the screen is cleared and the line drawn again
// at its top.
unsigned char clear_key(EditLine*, int) {
  clear_screen();
  return CC_REDISPLAY;
}

// Ctrl-C while a line is typed: the line is dropped, shown as "^C", and a new
// prompt waits, as in the shells' editors. On an empty line that continues a
// statement, the statement begun is dropped too.
unsigned char discard_key(EditLine* el, int) {
  const LineInfo* li = s_lib.el_line(el);
  const bool empty = li->lastchar == li->buffer;
  s_lib.el_cursor(el, static_cast<int>(li->lastchar - li->cursor));
  s_lib.el_deletestr(el, static_cast<int>(li->lastchar - li->buffer));
  // an empty buffer would read as the end of input
  s_lib.el_insertstr(el, "\n");
  fputs("^C\n", stdout);
  if (empty && zelk_statementpending()) s_abandoned = true;
  else s_discarded = true;
  return CC_NEWLINE;
}

// Read-line hook: the next line with its line feed, null at end of input.
// Every line read goes into the history, empty ones too; a discarded one is
// neither read nor kept.
const char* read_line(FILE*) {
  zelk_flushstreams();
  int count = 0;
  const char* line = s_lib.el_gets(s_el, &count);
  while (line && s_discarded) {
    s_discarded = false;
    line = s_lib.el_gets(s_el, &count);
  }
  if (!line || count <= 0) return nullptr;
  if (s_abandoned) {
    // the kernel drops the statement and reads none of this line
    s_abandoned = false;
    zelk_abandonstatement();
    return line;
  }
  std::string entry(line);
  if (!entry.empty() && entry.back() == '\n') entry.pop_back();
  enter(entry.c_str());
  return line;
}

}  // namespace

bool console_lineedit_start() {
  if (!isatty(fileno(stdin)) || !isatty(fileno(stdout))) return false;
  // libedit reads characters as the locale encodes them: without one (the kernel
  // takes LANG=fr or LANG=en for its language), typed UTF-8 would be dropped.
  const char* locale = setlocale(LC_CTYPE, "");
  if (!locale || strcmp(locale, "C") == 0 || strcmp(locale, "POSIX") == 0) setlocale(LC_CTYPE, "C.UTF-8");
  if (!load_editlib()) return false;
  s_history = s_lib.history_init();
  if (!s_history) return false;
  s_el = s_lib.el_init("zelk", stdin, stdout, stderr);
  if (!s_el) {
    s_lib.history_end(s_history);
    s_history = nullptr;
    return false;
  }
  HistEvent ev;
  s_lib.history(s_history, &ev, H_SETSIZE, HISTORYSIZE);
  s_lib.el_set(s_el, EL_EDITOR, "emacs");
  s_lib.el_set(s_el, EL_PROMPT, prompt);
  s_lib.el_set(s_el, EL_HIST, s_lib.history, s_history);
  // the wide form keeps the texts as given (the narrow one copies them for good)
  s_lib.el_wset(s_el, EL_ADDFN, L"zelk-clear-screen", L"Clear the screen", clear_key);
  s_lib.el_set(s_el, EL_BIND, "^L", "zelk-clear-screen", nullptr);
  // While a line is typed the terminal hands Ctrl-C over as a key instead of
  // the interrupt; while a statement runs the terminal is as it was, and the
  // kernel ignores the interrupt, so that a computation runs to its end.
  s_lib.el_set(s_el, EL_SETTY, "-d", "-isig", nullptr);
  s_lib.el_wset(s_el, EL_ADDFN, L"zelk-discard-line", L"Discard the line", discard_key);
  s_lib.el_set(s_el, EL_BIND, "^C", "zelk-discard-line", nullptr);
  load_history();
  zelk_setconsolehooks(read_line, clear_screen, nullptr);
  return true;
}

void console_lineedit_end() {
  if (!s_el) return;
  zelk_setconsolehooks(nullptr, nullptr, nullptr);
  s_lib.el_end(s_el);
  s_lib.history_end(s_history);
  s_el = nullptr;
  s_history = nullptr;
}
