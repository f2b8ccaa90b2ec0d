// The embedding header's entries (startup/zelk.h) for running the kernel and
// what a front end shows: each calls the layer that owns the work.
#include <cstdlib>

#include "language/commands/cmd_help.h"
#include "language/frontend/keywords.h"
#include "language/interp/arbreid.h"
#include "language/interp/idclass.h"
#include "language/interp/macro.h"
#include "language/interp/parse_entry.h"
#include "language/interp/profiler.h"
#include "language/interp/runpile.h"
#include "numeric/arrays/arrays.h"
#include "numeric/vectors/vectors.h"
#include "parallel/parallel_startup.h"
#include "parallel/velta.h"
#include "programs/plot_programs.h"
#include "runtime/objects/objects.h"
#include "runtime/files/files.h"
#include "runtime/messages/messages.h"
#include "runtime/console/console.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "scscp/om_server.h"
#include "series/values/values.h"
#include "startup/zelk.h"
#include "startup/zlk_session.h"

// Forwards a host program's calls to the kernel layers that run scripts, print messages, complete
// words, walk the call stack and profile, mostly adding null checks and conversions between public
// and kernel types. Showing an identifier takes more steps: its kind is checked, its value is read
// under a temporary copy of the context pushed on the calling thread, and the text then goes to a
// callback or to the caller. The statement hook passes through an adapter that turns the kernel's
// location into the public struct. The host's function sits in a file-wide pointer, while the
// kernel's own hook slot decides whether the adapter runs.
static_assert(int(ZELK_EXIT_SUCCESS) == int(ZLK_EXIT_SUCCESS) && int(ZELK_EXIT_FAILED) == int(ZLK_EXIT_FAILED) &&
                  int(ZELK_EXIT_NOSCRIPT) == int(ZLK_EXIT_NOSCRIPT) &&
                  int(ZELK_EXIT_OUTPUTLOST) == int(ZLK_EXIT_OUTPUTLOST),
              "the embedding header's exit statuses are the interpreter's");

void zelk_finddir(const char* progpath) { zlk_findzelkdir(progpath); }
void zelk_export_threadlimit() { parallel_export_threadlimit(); }
const char* zelk_dir() { return zlk_getzelkdir(); }
// The interpreter's status is returned unconverted, which is why the assertion above ties the two
// enumerations to the same numbers.
int zelk_runprogram(t_cctx* cctx, const char* script) { return zlk_run_program(cctx, script); }
int zelk_readevalloop() { return yy_startparse(); }

void zelk_runfile(t_cctx* cctx, const char* path) {
  zlk_include(cctx, path, true);
  // Cleared whatever the outcome, so that an error in the file does not carry over into what the
  // host runs next in this context.
  zlk_set_Erreur_Execution(cctx, 0);
}

void zelk_run(const char* text) { zelk(text); }
int zelk_errorflag() { return zlk_errorflag(); }
void zelk_seterrorflag(int value) { zlk_seterrorflag(value); }

void zelk_setstreams(FILE* output, FILE* warnings, FILE* errors) {
  if (output) zlk_setstdout(output);
  if (warnings) zlk_setstdwarn(warnings);
  if (errors) zlk_setstderr(errors);
}

void zelk_flushstreams() { zlk_flushstreams(); }
// The catalogue text itself serves as the format, so a message with other placeholders would read
// arguments that are not passed here.
void zelk_printerror(FILE* f, int n, const char* text) { zlk_fformat(f, zlk_getmsgerror(n), text); }

bool zelk_scscp_serve(t_cctx* cctx, int port, const char* address) {
  return zlk_scscp_runserver_address(cctx, port, address) != 0;
}

const char* zelk_version() { return zlk_get_Version(); }
const char* zelk_language() { return zlk_get_Language(); }
const char* zelk_osname() { return zlk_getosname(); }
const char* zelk_currentdir(const t_cctx* cctx) { return cctx ? cctx->getPath() : nullptr; }
const char* zelk_prompt() { return zlk_getprompt(); }
bool zelk_statementpending() { return zlk_statementpending(); }
void zelk_abandonstatement() { zlk_abandonstatement(); }

char* zelk_historyfile() {
  // the working folder and its "/", as the context's search path starts
  char cwd[ZLK_PATH_BUFSIZE + 1];
  zlk_pwd(cwd);
  char dir[ZLK_PATH_BUFSIZE];
  zlk_history_defaultdir(dir, cwd);
  char name[ZLK_PATH_BUFSIZE];
  // The name is built on the stack, so the caller gets a heap copy; a folder and file name too
  // long for the buffer together give null, not a shortened path.
  return zlk_strconcat(name, dir, "history.zelk", sizeof name) ? zlk_strdup(name) : nullptr;
}

const char* zelk_keyword(int i) {
  const t_mot_cle* table = zlk_get_keywords();
  // Rows run from 0 to ZLK_NB_MOTS_CLES - 1, so a caller can count up from 0 until it gets null; a
  // negative index gives null as well.
  return table && i >= 0 && i < ZLK_NB_MOTS_CLES ? table[i].mot : nullptr;
}

int zelk_completion_isseparator(int c) { return zlk_completion_character_is_separator(c); }

int zelk_completion_fill(t_cctx* cctx, const char* word, int len, const char*** names, char** completion,
                         const char*** prototypes) {
  return zlk_completion_fill(cctx, word, len, names, completion, prototypes);
}

void zelk_foreachprocedure(t_cctx* cctx, void (*fn)(const char* prototype, void* data), void* data) {
  int cursor = 0;
  // Both calls must share the cursor, which carries the position from one to the next. A procedure
  // without a prototype is still reported, as an empty text, so fn is not handed null.
  for (t_macro* m = macro_getfirstptr(cctx, &cursor); m; m = macro_getnextptr(cctx, &cursor))
    fn(m->getPrototype() ? m->getPrototype() : "", data);
}

const char* zelk_callstack_first(elt_runpile** cursor) { return tree_run_getpile_string_first(cursor); }
const char* zelk_callstack_next(elt_runpile** cursor) { return tree_run_getpile_string_next(cursor); }

namespace {
// The kinds whose inspection the identifiers provide; asking any other would
// be an internal error.
bool embed_caninspect(const t_idcommon* id) {
  // The casts also accept classes derived from these, so a new subclass is shown without a change
  // here, while an unrelated kind must be added once it has an inspection of its own.
  return dynamic_cast<const t_variable*>(id) || dynamic_cast<const t_chaine*>(id) ||
         dynamic_cast<const t_fileio*>(id) || dynamic_cast<const t_filename*>(id) ||
         dynamic_cast<const t_serie*>(id) || dynamic_cast<const t_constante*>(id) ||
         dynamic_cast<const t_tronc*>(id) || dynamic_cast<const t_tableau*>(id) ||
         dynamic_cast<const t_idclass*>(id) || dynamic_cast<const t_vecnum*>(id);
}

// Packs the host's callback and its data into the single pointer that the tree walk passes along.
// It lives on the stack of zelk_foreachidentifier and is valid only during that walk.
struct t_embed_rows {
  t_cctx* cctx;
  void (*fn)(const char* name, const char* type, const char* value, void* data);
  void* data;
};

void embed_row(t_idcommon* id, void* p) {
  auto* rows = static_cast<t_embed_rows*>(p);
  if (!id || !embed_caninspect(id)) return;
  const char* name = nullptr;
  const char* type = nullptr;
  char* value = nullptr;
  // the inspection runs in a copy of the kernel's context, on this thread
  t_cctx local;
  local.pushandcopyLocalCctx(rows->cctx);
  zlk_id_inspect(id, &name, &type, &value);
  // Popped before the callback runs, so that the host's function is not called with the temporary
  // copy as the thread's current context, and before local goes out of scope.
  local.popLocalCctx();
  rows->fn(name ? name : "", type ? type : "", value ? value : "", rows->data);
  // Only the value is owned here; name and type are borrowed and must not be freed. When the
  // inspection gives no value this frees null, which does nothing.
  free(value);
}
}  // namespace

char* zelk_value(t_cctx* cctx, const char* name) {
  t_arbreid* node = cctx && name ? recherche_symbole_global(cctx, name) : nullptr;
  t_idcommon* id = node ? node->getData() : nullptr;
  if (!id || !embed_caninspect(id)) return nullptr;
  const char* shown = nullptr;
  const char* type = nullptr;
  char* value = nullptr;
  t_cctx local;
  local.pushandcopyLocalCctx(cctx);
  zlk_id_inspect(id, &shown, &type, &value);
  local.popLocalCctx();
  // Handed to the caller unfreed, unlike in embed_row; a missing text stays null here, where
  // embed_row would show an empty one.
  return value;
}

void zelk_foreachidentifier(t_cctx* cctx, elt_runpile* frame,
                            void (*fn)(const char* name, const char* type, const char* value, void* data),
                            void* data) {
  if (!cctx || !fn) return;
  t_embed_rows rows{cctx, fn, data};
  tree_run_getpile_foreacharbre(cctx, frame, &embed_row, &rows);
}

t_vectorprofiler* zelk_profiler_start() { return profiler_start(); }
void zelk_profiler_end(t_vectorprofiler* profile, const char* name, const char* path) {
  profiler_end(profile, name, path, 0);
}

t_zlkcatalog* zelk_catopen(const char* path) {
  const zlk_nl_catd cat = zlk_catopen(path, 0);
  // The kernel's failure marker becomes null, which zelk_catgets and zelk_catclose both accept:
  // after a failed open, a host can go on asking for messages and gets its own defaults.
  return cat == ZLK_CATD_FAILURE ? nullptr : cat;
}
const char* zelk_catgets(t_zlkcatalog* cat, int set, int n, const char* def) {
  return cat ? zlk_catgets(cat, set, n, def) : def;
}
void zelk_catclose(t_zlkcatalog* cat) {
  if (cat) zlk_catclose(cat);
}

bool zelk_settoolpath(zelk_tool tool, const char* path) {
  switch (tool) {
    case ZELK_TOOL_GNUPLOT: return zlk_gnuplot_setpath(path);
    case ZELK_TOOL_GRACE: return zlk_grace_setpath(path);
    case ZELK_TOOL_MAPLE: return zlk_maple_setpath(path);
  }
  // Reached only by a value outside the enumeration. Without a default label, a compiler can warn
  // when a newly added tool has no case.
  return false;
}

void zelk_seterrorhooks(zelk_hook_fatalerror fatal, zelk_hook_iceerror ice, zelk_hook_msgerror msg) {
  zlk_setfunchook_fatalerror(ZLK_HOOK_GUARD, fatal);
  zlk_setfunchook_iceerror(ZLK_HOOK_GUARD, ice);
  zlk_setfunchook_msgerror(ZLK_HOOK_GUARD, msg);
}

void zelk_setconsolehooks(zelk_hook_readline readline, zelk_hook_clrscr clear, zelk_hook_pause pause) {
  zlk_setfunchook_iochar(readline, clear, pause);
}

void zelk_sethelpviewer(void (*viewer)(const char* url), const char* kind) { help_sethelper(viewer, kind); }
void zelk_help() { help(-1); }

namespace {
// Keeps its last value after the hook is removed, so it does not tell whether a hook is active;
// s_absruninfo does.
void (*s_statementhook)(const zelk_statement* at) = nullptr;

zelk_statement embed_statement(const t_tree_loc& loc) {
  // The values are matched by position, so their order must follow the fields of zelk_statement.
  return {loc.tl_first_line, loc.tl_line_start, loc.tl_first_offset, loc.tl_last_line, loc.tl_last_offset};
}

void embed_beforestatement(t_cctx*, t_tree_loc loc, void*) {
  const zelk_statement at = embed_statement(loc);
  // The struct is a local of this call, so a hook that needs the location later must copy it, not
  // keep the pointer.
  if (void (*hook)(const zelk_statement*) = s_statementhook) hook(&at);
}
}  // namespace

void zelk_setstatementhook(void (*hook)(const zelk_statement* at)) {
  if (hook) {
    s_statementhook = hook;
    // Comes after the pointer is stored, so that the adapter's first call already finds the new
    // hook.
    zlk_set_funchookint(&embed_beforestatement, nullptr, nullptr);
  } else if (s_absruninfo.before == &embed_beforestatement) {
    // Only reached while the adapter itself holds the slot, so functions installed by others stay
    // in place.
    zlk_set_funchookint(nullptr, nullptr, nullptr);
  }
}

char* zelk_statementfile(const zelk_statement* at) {
  if (!at) return nullptr;
  // The reverse of embed_statement: the same five fields are copied back by name, so a field added
  // to the location has to be carried in both directions.
  t_tree_loc loc;
  loc.tl_first_line = at->first_line;
  loc.tl_line_start = at->line_start;
  loc.tl_first_offset = at->first_offset;
  loc.tl_last_line = at->last_line;
  loc.tl_last_offset = at->last_offset;
  return zlk_run_getcurrentfilename(&loc);
}

void zelk_setworkerindex(int index) { VELTA_setindexcpu(index); }
