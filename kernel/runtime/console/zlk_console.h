// Console input of the kernel: input lines for the scanner, the prompt shown
// before each line, screen clearing, pausing, and word completion. A front end
// replaces the terminal operations by its hooks.
#pragma once
#include <cstdint>
#include <cstdio>

class t_cctx;

extern "C" {
// Read-line hook: the next input line (owned by the hook), null at end of input.
typedef const char* (*t_hook_readchar)(FILE* in);
typedef void (*t_hook_clrscr)();
// Pause hook: 1 stops the running script.
typedef int (*t_hook_pause)(FILE* in);

void zlk_setfunchook_iochar(t_hook_readchar readline, t_hook_clrscr clear, t_hook_pause pause);
const char* zlk_getprompt();
int zlk_completion_character_is_separator(int c);
// Candidates for a word: names and prototypes are new arrays (the caller frees
// them, not their texts); completion is the common extension of the names
// beyond the prefix (a new text) or null. Returns the number of candidates.
int zlk_completion_fill(t_cctx* cctx, const char* word, int len, const char*** names, char** completion,
                        const char*** prototypes);
}

// Next input line with its end of line (at most 509 characters), null at end.
const char* zlk_readchar(FILE* in);
// What the kernel's output, error and warning streams hold, written out before
// a line is read (zlk_readchar does it, a read-line hook in its place).
void zlk_flushstreams();
// Length of the line zlk_readchar last returned: a zero byte read from the input
// stays in the line, so its text may be longer than its first zero.
size_t zlk_readchar_length();
// Characters already waiting on the stream, carriage returns as line feeds; the
// text stays valid until this thread's next call. Null when none.
char* zlk_flushreadchar(FILE* in);
// Reads and drops what remains on the stream of the line zlk_readchar last
// returned in part (a line longer than it returns at once).
void zlk_droprestofline(FILE* in);
// Whether lines come from a person: the front end's read-line hook, or a terminal.
// Lines from a pipe or a file were all written beforehand.
bool zlk_readchar_interactive(FILE* in);
void clrscr();
void zlk_pause_an(FILE* in);

void setprompt(const char* text);
void setprompt_comment(int depth);
void setprompt_bloc(int depth);
// A statement begun on the lines before waits for the next one: a person
// (interactive) sees it in the prompt, "..> " in place of "> ".
void setprompt_pending(bool pending, bool interactive);
// Whether the line asked for continues a statement begun before.
bool zlk_statementpending();
// The front end drops the statement begun (Ctrl-C on an empty line): the
// line it returns next is not read, and the statement is not run.
void zlk_abandonstatement();
// True once after zlk_abandonstatement: the reader drops the statement.
bool zlk_takeabandon();
void setdefaultprompt_zelkstate(const char* text);
void setdefaultprompt_maplestate(const char* text);
void setdefaultprompt_mathematicastate(const char* text);
void setdefaultprompt_gnuplotstate(const char* text);
void setdefaultprompt_gracestate(const char* text);
const char* getdefaultprompt_zelkstate();
const char* getdefaultprompt_maplestate();
const char* getdefaultprompt_mathematicastate();
const char* getdefaultprompt_gnuplotstate();
const char* getdefaultprompt_gracestate();
void setdefaultprompt_default(t_cctx* cctx);
void zlk_load_history(const char* filename);
void zlk_save_history(const char* filename);

// ---- completion ----

struct t_completion_candidate {
  const char* name;
  const char* prototype;
};

// A growing list of candidates; the texts are not copied.
class t_completion_list {
 public:
  t_completion_list() = default;
  ~t_completion_list();
  t_completion_list(const t_completion_list&) = delete;
  t_completion_list& operator=(const t_completion_list&) = delete;
  void add(const char* name, const char* prototype);
  int size() const { return m_count; }
  const t_completion_candidate& operator[](int i) const { return m_items[i]; }

 private:
  t_completion_candidate* m_items = nullptr;
  int m_count = 0;
  int m_capacity = 0;
};

// Hands the candidates out as zlk_completion_fill does, with the common
// extension of their names beyond the prefix length.
int zlk_completion_result(const t_completion_list& l, int prefixlen, const char*** names, char** completion,
                          const char*** prototypes);

// The tables other subsystems own give the candidates: each owner registers
// its source at start-up. A source adds the names that
// start with the prefix (all for an empty prefix). A word after "%" asks the
// user procedures only; any other word asks the others in the order below.
enum e_completion_source : int32_t {
  ZLK_COMPLETION_KEYWORDS = 0,
  ZLK_COMPLETION_LIBMACROS,
  ZLK_COMPLETION_EXTLIBS,
  ZLK_COMPLETION_TYPES,
  ZLK_COMPLETION_USERMACROS,
  ZLK_COMPLETION_NSOURCES,
};
typedef void (*t_completion_source_fn)(t_cctx* cctx, const char* prefix, int len, t_completion_list& l);
void zlk_completion_setsource(e_completion_source which, t_completion_source_fn fn);
