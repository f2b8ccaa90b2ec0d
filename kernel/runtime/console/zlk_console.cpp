// Console input, prompts and completion.
#include "runtime/console/zlk_console.h"
#include <poll.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include "runtime/renderers/render.h"
#include "runtime/objects/cctx.h"
#include "runtime/errors/zlk_error.h"
#include "runtime/system/zlk_state.h"
#include "runtime/system/zlk_os.h"

namespace {

// A hook left null means the terminal operation is used in its place; the three are tested
// separately.
t_hook_readchar s_hook_readchar = nullptr;
t_hook_clrscr s_hook_clrscr = nullptr;
t_hook_pause s_hook_pause = nullptr;

// fgets with LINEREAD stores at most 509 characters and a terminator, which LINESIZE holds with
// two bytes to spare.
enum { PROMPTSIZE = 256, LINESIZE = 512, LINEREAD = 510, DRAINSTEP = 512 };

char s_setprompt[PROMPTSIZE];
// Borrowed, not copied: rebuild_prompt reads it again whenever the marks change, so the text given
// to setprompt must stay valid until the next setprompt.
const char* s_setpromptradical = nullptr;
int s_prompt_comment = 0;
int s_prompt_bloc = 0;
bool s_prompt_pending = false;  // shown in the prompt
bool s_pending = false;         // a statement begun waits for its next line
bool s_abandon = false;
char s_setprompt_zelkmode[PROMPTSIZE];
char s_setprompt_maplemode[PROMPTSIZE];
char s_setprompt_mathematicamode[PROMPTSIZE];
char s_setprompt_gnuplotmode[PROMPTSIZE];
char s_setprompt_gracemode[PROMPTSIZE];

char* s_linebuffer = nullptr;
// A line longer than the buffer comes in several pieces: the prompt goes before
// the first piece only.
bool s_midline = false;

// The drain buffer of one thread, freed with the thread.
struct t_drainbuffer {
  char* text = nullptr;
  size_t capacity = 0;
  ~t_drainbuffer() { free(text); }
};
thread_local t_drainbuffer s_drain;

// strncpy writes no terminator when the source fills its count, so the last byte is set by hand. A
// text of 300 characters is cut to 255, and null gives an empty prompt.
void copyprompt(char* dst, const char* src) {
  strncpy(dst, src ? src : "", PROMPTSIZE - 1);
  dst[PROMPTSIZE - 1] = '\0';
}

// 0 stands for no context or no renderer, which the callers treat like a plain terminal.
int current_render_kind() {
  t_cctx* c = t_cctx::getLocalCctx();
  const t_render* r = c ? c->getRender() : nullptr;
  return r ? r->getkind() : 0;
}

// Characters a read would return at once: in the stream's own buffer or
// ready on its descriptor.
bool input_ready(FILE* in) {
  // poll knows only the descriptor; characters stdio has already taken into its buffer would be
  // missed without this look at the C library's own fields.
  if (in->_IO_read_ptr < in->_IO_read_end) return true;
  // A timeout of 0 keeps the call from waiting. A hang-up counts as ready because a read then
  // returns at once with the end of input.
  pollfd p{fileno(in), POLLIN, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP));
}

void rebuild_prompt() {
  const int kind = current_render_kind();
  if (kind == 4) return;
  // the front ends' framed prompts carry no mark of a pending statement
  const bool pending = s_prompt_pending && s_prompt_comment <= 0 && s_prompt_bloc <= 0 && kind != 1 && kind != 2;
  // With no mark to show the prompt is left as it stands; going back to the base text is the work
  // of setprompt or setprompt_pending.
  if (s_prompt_comment <= 0 && s_prompt_bloc <= 0 && !pending) return;
  char p[PROMPTSIZE];
  size_t n = 0;
  for (int i = 0; i < s_prompt_bloc && n < PROMPTSIZE - 1; ++i) p[n++] = '{';
  for (int i = 0; i < s_prompt_comment && n + 2 < PROMPTSIZE; ++i) {
    p[n++] = '/';
    p[n++] = '*';
  }
  // pending excludes open blocks and comments, so n is 0 here and the two dots have room.
  if (pending) {
    p[n++] = '.';
    p[n++] = '.';
  }
  p[n] = '\0';
  // n characters are used and one byte is kept for the terminator, so a long base text is cut
  // rather than overrun p.
  if (s_setpromptradical) strncat(p, s_setpromptradical, PROMPTSIZE - 1 - n);
  memcpy(s_setprompt, p, PROMPTSIZE);
}

}  // namespace

// ---- hooks and line input ----

void zlk_setfunchook_iochar(t_hook_readchar readline, t_hook_clrscr clear, t_hook_pause pause) {
  s_hook_readchar = readline;
  s_hook_clrscr = clear;
  s_hook_pause = pause;
}

namespace {
thread_local size_t s_linelength = 0;
}

size_t zlk_readchar_length() { return s_linelength; }

void zlk_flushstreams() {
  fflush(g_stdout);
  fflush(g_stderr);
  fflush(g_stdwarn);
}

const char* zlk_readchar(FILE* in) {
  // The hook path writes no prompt and flushes nothing: the front end does both. Its line ends at
  // the first zero byte, as strlen measures it.
  if (s_hook_readchar) {
    const char* line = s_hook_readchar(in);
    s_linelength = line ? strlen(line) : 0;
    return line;
  }
  if (!s_midline) fputs(s_setprompt, g_stdout);
  zlk_flushstreams();
  if (!s_linebuffer) s_linebuffer = static_cast<char*>(zlk_realloc(nullptr, LINESIZE));
  // Filled beforehand with non-zero bytes, the buffer tells where fgets put its
  // terminator (the last zero) even when the line holds zero bytes of its own.
  memset(s_linebuffer, '\n', LINEREAD);
  // At the end of input the buffer is released and the state reset, so a later read allocates
  // again and shows its prompt.
  if (!fgets(s_linebuffer, LINEREAD, in)) {
    free(s_linebuffer);
    s_linebuffer = nullptr;
    s_midline = false;
    s_linelength = 0;
    return nullptr;
  }
  // Scans back from the last place a terminator can be. For "ab\n" the bytes 4 to 509 still hold
  // the filling, the zero is found at 3, and the length is 3.
  size_t n = LINEREAD - 1;
  while (n > 0 && s_linebuffer[n] != '\0') --n;
  s_linelength = n;
  // No line feed at the end means the rest of the line is still on the stream, or that the input
  // ended without one.
  s_midline = n > 0 && s_linebuffer[n - 1] != '\n';
  return s_linebuffer;
}

bool zlk_readchar_interactive(FILE* in) { return s_hook_readchar || isatty(fileno(in)); }

// Reads until nothing is waiting. The byte 0xFF marks the stop: it is stored when input_ready says
// no, and the EOF of fgetc becomes the same byte when cast to char. errno serves as the loop's
// flag, hence its reset before the loop.
char* zlk_flushreadchar(FILE* in) {
  s_midline = false;  // the rest of the line is drained here
  t_drainbuffer& d = s_drain;
  size_t pos = 0;
  errno = 0;
  while (errno == 0) {
    // Keeps room for the next character and the end mark. The first call allocates 512 bytes, and
    // reaching position 510 grows the buffer to 1024. The buffer is kept for later calls.
    if (pos + 2 >= d.capacity) {
      d.text = static_cast<char*>(zlk_realloc(d.text, d.capacity + DRAINSTEP));
      d.capacity += DRAINSTEP;
    }
    if (!input_ready(in)) {
      d.text[pos] = (char)0xFF;
      errno = 1;
    } else {
      int c = fgetc(in);
      d.text[pos] = c == '\r' ? '\n' : (char)c;
    }
    if (d.text[pos++] == (char)0xFF) errno = 1;
  }
  // pos counts the end mark as well, so 1 means that nothing was read. Otherwise the mark is
  // overwritten by the terminator.
  if (pos <= 1) return nullptr;
  d.text[pos - 1] = '\0';
  return d.text;
}

void zlk_droprestofline(FILE* in) {
  // Lines from a hook are whole, and a line that ended with its line feed leaves nothing to drop;
  // reading on would eat the next line.
  if (s_hook_readchar || !s_midline) return;
  s_midline = false;
  for (int c = fgetc(in); c != EOF && c != '\n'; c = fgetc(in)) {
  }
}

void clrscr() {
  if (s_hook_clrscr) {
    s_hook_clrscr();
    return;
  }
  t_cctx* c = t_cctx::getLocalCctx();
  if (c && c->getRender()) {
    // These renderer kinds write framed output, where a terminal escape sequence has no place.
    int k = zlk_cctx_getrender(c, g_stdout)->getkind();
    if (k == 1 || k == 2 || k == 4) return;
  }
  fputs("\33[2J", g_stdout);
}

void zlk_pause_an(FILE* in) {
  if (!s_hook_pause) {
    getchar();
    return;
  }
  // The stop is passed on through the error flag, the same one a run-time error raises.
  if (s_hook_pause(in) == 1) zlk_seterrorflag(1);
}

// ---- prompts ----

void setprompt(const char* text) {
  s_setpromptradical = text;
  copyprompt(s_setprompt, text);
  s_prompt_comment = 0;
  s_prompt_bloc = 0;
  s_prompt_pending = false;
}

// s_pending records the state for zlk_statementpending even when the input is not interactive;
// only the mark in the prompt depends on a person being there.
void setprompt_pending(bool pending, bool interactive) {
  s_pending = pending;
  if (s_prompt_pending == (pending && interactive)) return;
  s_prompt_pending = pending && interactive;
  // When the last mark goes, rebuild_prompt would return without a change, so the base text is
  // copied back directly.
  if (s_prompt_pending || s_prompt_comment > 0 || s_prompt_bloc > 0) rebuild_prompt();
  else copyprompt(s_setprompt, s_setpromptradical);
}

bool zlk_statementpending() { return s_pending; }

void zlk_abandonstatement() { s_abandon = true; }

// Reading the request clears it, so one abandon drops one statement.
bool zlk_takeabandon() {
  const bool a = s_abandon;
  s_abandon = false;
  return a;
}

void setprompt_comment(int depth) {
  s_prompt_comment = depth;
  rebuild_prompt();
}

void setprompt_bloc(int depth) {
  s_prompt_bloc = depth;
  rebuild_prompt();
}

const char* zlk_getprompt() { return s_setprompt; }

void setdefaultprompt_zelkstate(const char* t) { copyprompt(s_setprompt_zelkmode, t); }
void setdefaultprompt_maplestate(const char* t) { copyprompt(s_setprompt_maplemode, t); }
void setdefaultprompt_mathematicastate(const char* t) { copyprompt(s_setprompt_mathematicamode, t); }
void setdefaultprompt_gnuplotstate(const char* t) { copyprompt(s_setprompt_gnuplotmode, t); }
void setdefaultprompt_gracestate(const char* t) { copyprompt(s_setprompt_gracemode, t); }
const char* getdefaultprompt_zelkstate() { return s_setprompt_zelkmode; }
const char* getdefaultprompt_maplestate() { return s_setprompt_maplemode; }
const char* getdefaultprompt_mathematicastate() { return s_setprompt_mathematicamode; }
const char* getdefaultprompt_gnuplotstate() { return s_setprompt_gnuplotmode; }
const char* getdefaultprompt_gracestate() { return s_setprompt_gracemode; }

void setdefaultprompt_default(t_cctx* cctx) {
  const t_render* r = cctx ? cctx->getRender() : nullptr;
  // A null context or one without a renderer gets the plain text prompts of the last branch.
  int k = r ? r->getkind() : 0;
  if (k == 1 || k == 4) {
    setdefaultprompt_zelkstate("<!-- newprompt='zelk' --><prompt/>");
    setdefaultprompt_maplestate("<!-- newprompt='maple' --><prompt/>");
    setdefaultprompt_mathematicastate("<!-- newprompt='mathematica' --><prompt/>");
    setdefaultprompt_gnuplotstate("<!-- newprompt='gnuplot' --><prompt/>");
    setdefaultprompt_gracestate("<!-- newprompt='grace' --><prompt/>");
  } else if (k == 2) {
    for (auto set : {setdefaultprompt_zelkstate, setdefaultprompt_maplestate, setdefaultprompt_mathematicastate,
                     setdefaultprompt_gnuplotstate, setdefaultprompt_gracestate})
      set("<prompt/>");
  } else {
    setdefaultprompt_zelkstate("> ");
    setdefaultprompt_maplestate("maple> ");
    setdefaultprompt_mathematicastate("mathematica> ");
    setdefaultprompt_gnuplotstate("gnuplot> ");
    setdefaultprompt_gracestate("grace> ");
  }
}

// The history of the line editor is the front end's.
void zlk_load_history(const char*) {}
void zlk_save_history(const char*) {}

// ---- completion ----

t_completion_list::~t_completion_list() { free(m_items); }

// Capacity goes 16, 32, 64 and so on. Only the pointers are stored, so the texts must outlive the
// list and the arrays made from it.
void t_completion_list::add(const char* name, const char* prototype) {
  if (m_count == m_capacity) {
    m_capacity = m_capacity ? 2 * m_capacity : 16;
    m_items = static_cast<t_completion_candidate*>(
        zlk_realloc(m_items, (size_t)m_capacity * sizeof(t_completion_candidate)));
  }
  m_items[m_count++] = t_completion_candidate{name, prototype};
}

// zlk_completion_fill uses this to drop one such character from the front of a word.
int zlk_completion_character_is_separator(int c) {
  switch (c) {
    case ' ': case '\t': case '\n': case '\r': case '\v': case '\f':
    case '$': case '%': case '(': case '*': case '+': case '-': case '/':
    case ';': case '<': case '=': case '>': case '[': case '{':
      return 1;
    default:
      return 0;
  }
}

int zlk_completion_result(const t_completion_list& l, int prefixlen, const char*** names, char** completion,
                          const char*** prototypes) {
  *names = nullptr;
  *prototypes = nullptr;
  *completion = nullptr;
  const int n = l.size();
  // An empty list allocates nothing: the three outputs stay null and the caller has nothing to
  // free.
  if (n == 0) return 0;
  *names = static_cast<const char**>(zlk_realloc(nullptr, (size_t)n * sizeof(char*)));
  *prototypes = static_cast<const char**>(zlk_realloc(nullptr, (size_t)n * sizeof(char*)));
  for (int i = 0; i < n; ++i) {
    (*names)[i] = l[i].name;
    (*prototypes)[i] = l[i].prototype;
  }
  // Longest common extension: shrink to where each name leaves the previous one.
  size_t common = strlen(l[0].name);
  // common is the length shared by the names seen so far, so comparing neighbours is enough. With
  // prefix "co", "cosh" and "cosine" start at 4 and part at index 3, which gives the completion
  // "s". The loop stops early once nothing beyond the prefix is shared.
  for (int i = 1; i < n && (size_t)prefixlen < common; ++i) {
    const char* a = l[i - 1].name;
    const char* b = l[i].name;
    // Starts after the prefix, relying on the sources to add only names that begin with it.
    size_t j = prefixlen;
    while (j < common && a[j] && a[j] == b[j]) ++j;
    common = j;
  }
  if (common > (size_t)prefixlen) {
    size_t k = common - prefixlen;
    char* c = static_cast<char*>(zlk_realloc(nullptr, k + 1));
    memcpy(c, l[0].name + prefixlen, k);
    c[k] = '\0';
    *completion = c;
  }
  return n;
}

namespace {
t_completion_source_fn s_sources[ZLK_COMPLETION_NSOURCES] = {};

void asksource(e_completion_source which, t_cctx* cctx, const char* prefix, int len, t_completion_list& l) {
  if (s_sources[which]) s_sources[which](cctx, prefix, len, l);
}
}  // namespace

// A number out of range is ignored, a second registration replaces the first, and a null fn
// empties the slot, which asksource then skips.
void zlk_completion_setsource(e_completion_source which, t_completion_source_fn fn) {
  if (which >= 0 && which < ZLK_COMPLETION_NSOURCES) s_sources[which] = fn;
}

int zlk_completion_fill(t_cctx* cctx, const char* word, int len, const char*** names, char** completion,
                        const char*** prototypes) {
  const char* prefix = word;
  int plen = len;
  // "(si" is looked up as "si" and "%ab" as "ab". The cast keeps bytes above 127 from becoming
  // negative numbers.
  if (len > 0 && zlk_completion_character_is_separator((unsigned char)word[0])) {
    ++prefix;
    --plen;
  }
  t_completion_list l;
  if (len > 0 && word[0] == '%') {
    asksource(ZLK_COMPLETION_USERMACROS, cctx, prefix, plen, l);
  } else {
    // Relies on the user procedures coming right after the other sources in the enumeration; a new
    // general source must be placed before them.
    for (int k = ZLK_COMPLETION_KEYWORDS; k < ZLK_COMPLETION_USERMACROS; ++k)
      asksource(e_completion_source(k), cctx, prefix, plen, l);
  }
  return zlk_completion_result(l, plen, names, completion, prototypes);
}
