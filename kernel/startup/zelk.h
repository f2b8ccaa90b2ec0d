// The embedding header: all that a program outside the kernel (the console,
// the SCSCP server, the desktop front end, the MPI host) may call. The
// kernel's script objects stay opaque: a program holds a context, a call-stack
// frame or a profile by pointer and hands it back. Nothing here throws.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>
// The host of distributed loops implements the manager's communication object;
// that abstract class is the one kernel type a host derives from.
#include "parallel/veltadist_comm.h"

class t_cctx;            // a computation context
struct elt_runpile;      // one frame of the interpreter's call stack
class t_vectorprofiler;  // a running profile
struct t_zlkcatalog;     // a message catalogue

// ---------------------------------------------------------------- start, run, stop

extern "C" {
// Starts the kernel on the calling thread (which becomes the master thread) and
// returns the global context. mode 0 prints the banner and the help hint, 10000
// serves SCSCP clients
// before returning; render chooses the renderer (see zlk_setrender).
t_cctx* zelk_init(int mode, int render);
// zelk_init(0, 0).
t_cctx* inizelk();
// Puts a running kernel back into its freshly started state; refused (error 88)
// inside a loop or a procedure.
void zlk_reset();
// Installs a new renderer of that kind in the context (null: the current one):
// 1 console text framed for the front end, 2 TeX, 3 MathML, 4 HTML, else plain text.
void zlk_setrender(t_cctx* cctx, int kind);
// Size in bytes of a coefficient of that kind; SIZE_MAX for a negative kind.
size_t zlk_get_BHSize(signed char kind);
}

// A host's own start-up step, run by zelk_init once the scheduler and every
// subsystem are up and before the library's start-up procedures and the start
// files run (which may define procedures that ask whether loops can be
// distributed). Null: none.
void zlk_sethostinit(void (*step)(t_cctx* cctx));
// Closes the file that print still writes to, if any: false when what was
// written to it could not be kept (error 338 shown). The console calls it
// before it ends, so that the exit status can say so; zelk_exit does it too
// for programs that do not.
bool zlk_closefiles();

// Exit statuses of a program's run.
enum zelk_exit_status {
  ZELK_EXIT_SUCCESS = 0,
  ZELK_EXIT_FAILED = 1,      // a statement failed (script file, or input not from a terminal)
  ZELK_EXIT_NOSCRIPT = 2,    // the script file was not found
  ZELK_EXIT_OUTPUTLOST = 3,  // standard output or standard error could not be written
};

// Finds the installation folder before the kernel starts: ZELKDIR when set,
// else the program's folder (progpath, or the running program's when null);
// zelk_dir gives it with its final '/', empty when none was found.
void zelk_finddir(const char* progpath);
const char* zelk_dir();
// Exports OMP_THREAD_LIMIT as zelk_init will, for a front end that starts the
// kernel on a thread of its own while other threads read the environment:
// called before any thread starts, it leaves zelk_init nothing to rewrite.
void zelk_export_threadlimit();
// The script file when one is named, else the read-eval loop on the standard
// input; a zelk_exit_status.
int zelk_runprogram(t_cctx* cctx, const char* script);
// The read-eval loop on the standard input until its end or "quit".
int zelk_readevalloop();
// Runs a script file found on the search path and remembers it as the last
// included file; the error of a failed statement is cleared afterwards.
void zelk_runfile(t_cctx* cctx, const char* path);
// Parses and runs one statement (or several) of script text; the error flag
// tells how it went.
void zelk_run(const char* text);
// The value of the global identifier of that name as the variables pane shows
// it (a new text, free() it), read in a copy of cctx on the calling thread;
// null when there is none or its kind cannot be shown.
char* zelk_value(t_cctx* cctx, const char* name);
// The error flag of the running statement: set, a script stops at its next
// statement; the host clears it once the statement is over.
int zelk_errorflag();
void zelk_seterrorflag(int value);
// What the kernel prints, its warnings and its errors go to these streams
// (null: left as they are).
void zelk_setstreams(FILE* output, FILE* warnings, FILE* errors);
// Writes out what those streams hold, as the kernel does before it reads a
// line: a read-line hook calls it before it waits.
void zelk_flushstreams();
// Message n of the error catalogue, which takes one text, written on f with
// text in it.
void zelk_printerror(FILE* f, int n, const char* text);
// Serves SCSCP clients on port (0: the system chooses) of the IPv4 address
// given (null: the loopback address) until a client sends SCSCP_QUIT: true
// then, false at once when it cannot listen (error 532 shown).
bool zelk_scscp_serve(t_cctx* cctx, int port, const char* address);

// ---------------------------------------------------------------- what a front end shows

const char* zelk_version();
// The message language ("fr", "en").
const char* zelk_language();
const char* zelk_osname();
// The context's current folder, or null.
const char* zelk_currentdir(const t_cctx* cctx);
// The prompt shown before an input line.
const char* zelk_prompt();
// Whether the line asked for continues a statement begun on the lines before.
bool zelk_statementpending();
// Drops that statement (Ctrl-C at the console): the line the read-line hook
// returns next is not read and none of the statement runs.
void zelk_abandonstatement();
// The file the kernel keeps a session's statements in when it starts (in the
// user's directory, else in the working folder), which it empties then: a
// front end reads the last session's before zelk_init. A new text (free() it),
// or null when the name is longer than the kernel's paths.
char* zelk_historyfile();
// Row i of the keyword table, or null past its end.
const char* zelk_keyword(int i);
// Word completion: whether c ends a word, and the candidates for the word of
// len characters at word; names and prototypes are new arrays (free() them,
// not their texts), completion the common extension beyond the prefix (a new
// text) or null. The number of candidates.
int zelk_completion_isseparator(int c);
int zelk_completion_fill(t_cctx* cctx, const char* word, int len, const char*** names, char** completion,
                         const char*** prototypes);
// The prototypes of the user's procedures, each handed to fn.
void zelk_foreachprocedure(t_cctx* cctx, void (*fn)(const char* prototype, void* data), void* data);

// The call stack for the debugger's panes, innermost frame first: each frame's
// title (a new text, free() it) and the frame at cursor; null after the last.
const char* zelk_callstack_first(elt_runpile** cursor);
const char* zelk_callstack_next(elt_runpile** cursor);
// The identifiers of a frame (null: the global ones) that can be shown: their
// name, type name and value (texts that live for the call), each handed to
// fn. The values are read in a copy of cctx on the calling thread.
void zelk_foreachidentifier(t_cctx* cctx, elt_runpile* frame,
                            void (*fn)(const char* name, const char* type, const char* value, void* data),
                            void* data);

// The profiler: from start, every statement is timed; end writes the report
// of the script name as an HTML page at path and ends the profile.
t_vectorprofiler* zelk_profiler_start();
void zelk_profiler_end(t_vectorprofiler* profile, const char* name, const char* path);

// A plain-text message catalogue: null when the file cannot be read; message n
// of the set, or def.
t_zlkcatalog* zelk_catopen(const char* path);
const char* zelk_catgets(t_zlkcatalog* cat, int set, int n, const char* def);
void zelk_catclose(t_zlkcatalog* cat);

// The outside programs that plots and sessions start: a path, or null for the
// one found on the search path; false when it is refused.
enum zelk_tool { ZELK_TOOL_GNUPLOT, ZELK_TOOL_GRACE, ZELK_TOOL_MAPLE };
bool zelk_settoolpath(zelk_tool tool, const char* path);

// ---------------------------------------------------------------- a front end's hooks

// Each hook is installed before zelk_init. The fatal-error and internal-error
// hooks must not return to the kernel.
typedef void (*zelk_hook_fatalerror)(const char* file, int, int, int, int, int);
typedef void (*zelk_hook_iceerror)(const char* file, int, int, int, int, int, int code, const char* text);
typedef void (*zelk_hook_msgerror)(const char* file, int first_line, int, int firstpos, int, int lastpos,
                                   const char*);
void zelk_seterrorhooks(zelk_hook_fatalerror fatal, zelk_hook_iceerror ice, zelk_hook_msgerror msg);
// Console input: the next line (owned by the hook), null at the end; the
// screen cleared; a pause, 1 stopping the script.
typedef const char* (*zelk_hook_readline)(FILE* in);
typedef void (*zelk_hook_clrscr)();
typedef int (*zelk_hook_pause)(FILE* in);
void zelk_setconsolehooks(zelk_hook_readline readline, zelk_hook_clrscr clear, zelk_hook_pause pause);
// The help pages open in the front end's viewer, of that kind ("html").
void zelk_sethelpviewer(void (*viewer)(const char* url), const char* kind);
// Opens the general help.
void zelk_help();

// Where a statement stands: lines counted from 0, offsets into the text.
struct zelk_statement {
  int32_t first_line;
  int32_t line_start;
  int32_t first_offset;
  int32_t last_line;
  int32_t last_offset;
};
// Called before each statement while installed (a debugger's); null removes it
// when it is the one installed, leaving the profiler's alone.
void zelk_setstatementhook(void (*hook)(const zelk_statement* at));
// The path of the script file the statement is read from (a new text, free()
// it), or null.
char* zelk_statementfile(const zelk_statement* at);
// The scheduler's worker number of the calling thread (0: the thread that
// runs the front end's windows).
void zelk_setworkerindex(int index);

// ---------------------------------------------------------------- distributed loops

// Creates the manager of distributed loops for this node of count, with the
// host's communication object, from the host's start-up step; false when its
// thread cannot be created.
bool zelk_dist_start(t_cctx* cctx, int32_t node, int32_t count, VELTA_dist_comm& comm);
// The host counted that node lost: it is never told of a task nor asked for one.
void zelk_dist_setlost(int32_t node);
// On the kernel's own thread of a node that runs no script (worker 0 of its
// processor count): runs portions of the loops another node announced, as an
// idle worker does, until that node has none; returns at once when none is
// announced.
void zelk_dist_help();
// A node died holding portions of this node's tasks: error 781 is shown when
// no error is, and the error flag is left as it was.
void zelk_dist_reportdeath(t_cctx* cctx, int32_t node);
// A task's portion as the bytes of its iteration message, in binary OpenMath
// (the task writes it on the t_omp_channel it is given); done is set when no
// work is left, sent when a portion was taken. held (when given) lists the
// loops the asking node holds (zelk_dist_held there): their portions travel
// as a run of iteration values alone. values (when given) is set to the
// number of iterations the portion carries. False when the message could not
// be written.
bool zelk_dist_writeportion(VELTA_dist_task* task, bool& sent, bool& done, std::vector<char>& message,
                            const std::vector<uint64_t>* held = nullptr, int64_t* values = nullptr);
// Reads one iteration message of node `from` and runs its iterations in order,
// each in a private copy of parent, keeping a full message's loop for the
// later values of that node; before (when given) sees each iteration value
// first and may refuse it. False when the message does not read, names a loop
// not held, a value is refused, or an iteration fails (the later ones do not
// run).
bool zelk_dist_runmessage(const std::vector<char>& message, t_cctx* parent,
                          const std::function<bool(int32_t value)>& before, int32_t from = 0);
// The loops of node `from` this process holds, for the requests it sends there.
std::vector<uint64_t> zelk_dist_held(int32_t from);
// A portion stolen from node `from`, to be run here: runner gets its message,
// the manager's user data and the node. Freed with zelk_dist_freeportion.
typedef std::function<bool(const std::vector<char>& message, void* userdata, int32_t from)> zelk_dist_runner;
VELTA_dist_task* zelk_dist_newportion(int64_t id, int32_t from, std::vector<char>&& message,
                                      const zelk_dist_runner& runner);
int64_t zelk_dist_portionid(const VELTA_dist_task* portion);
void zelk_dist_freeportion(VELTA_dist_task* portion);
