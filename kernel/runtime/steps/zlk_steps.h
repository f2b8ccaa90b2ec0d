// The steps of the kernel's start-up, reset and exit. Each list runs in the
// order of its positions; each layer registers its own steps from its start-up
// function (the composition root, startup/, registers its own too), so that
// the root names no layer's initialiser and the order stays in one place.
#pragma once
#include "runtime/hooks/zlk_positions.h"

class t_cctx;

// A step, with or without the context (the current one when it runs; null
// before the start-up step that makes the global context).
class t_zlk_step {
 public:
  constexpr t_zlk_step() = default;
  constexpr t_zlk_step(void (*f)()) : m_plain(f) {}
  constexpr t_zlk_step(void (*f)(t_cctx*)) : m_withcctx(f) {}
  explicit operator bool() const { return m_plain || m_withcctx; }
  void operator()(t_cctx* cctx) const {
    if (m_plain)
      m_plain();
    else
      m_withcctx(cctx);
  }
  bool operator==(const t_zlk_step&) const = default;

 private:
  void (*m_plain)() = nullptr;
  void (*m_withcctx)(t_cctx*) = nullptr;
};

// zelk_init's steps in the order they run: never reorder them (a step may rely
// on every one before it); a new step takes a new position where it must run.
// The owner of each is in the comment.
enum t_start_pos : short {
  ZLK_START_SIMODP,         // algebra: the word-size modular library, on the aligned allocator
  ZLK_START_MESSAGES,       // runtime: buffer sizes, streams, language "fr", messages, run-time errors
  ZLK_START_SCHEDULER,      // parallel: the scheduler, from etc/numa.cfg
  ZLK_START_THREADS,        // runtime: the thread utilities
  ZLK_START_CPU,            // parallel: the processor count (_cpu, OMP_THREAD_LIMIT), the idle function
  ZLK_START_SIGNALS,        // runtime: signals, NaN and infinity, the user's language, zelk_msg
  ZLK_START_KINDTABLES,     // coef: the per-kind sizes, zeros and ones, empty
  ZLK_START_CONTEXT,        // startup: the global context, its path, history folder and renderer
  ZLK_START_BLOCKPRODUCTS,  // blocks: the block product tables
  ZLK_START_FOURIER,        // blocks: the Fourier product tables
  ZLK_START_STATEMENTS,     // language/frontend: the statement classes
  ZLK_START_STATEMENTRUN,   // language/interp: their run entries
  ZLK_START_KINDS,          // coef: the coefficient table and every kind's record
  ZLK_START_IDTYPES,        // runtime: the identifier type table and every type's row
  ZLK_START_RANDOM,         // numbers: random numbers
  ZLK_START_RATIONALS,      // numbers: rational constants
  ZLK_START_MODENUM,        // numbers: the numeric modes
  ZLK_START_OCAS,           // programs: outside sessions
  ZLK_START_BLOCKMEMORY,    // blocks: the block memory
  ZLK_START_RUNSTATE,       // language/interp: the run state
  ZLK_START_COMMANDS,       // language/commands: the command handlers
  ZLK_START_EXTERNFUNC,     // extern: outside functions
  ZLK_START_PLOT,           // programs: plotting
  ZLK_START_ENV,            // language/interp: environment settings
  ZLK_START_INTEGNUM,       // numeric: the integrators' functions
  ZLK_START_ELLIP,          // numeric: the elliptic-motion routines
  ZLK_START_EPS,            // runtime: the eps variable
  ZLK_START_FRACTIONS,      // series: the simplification rules of fractions
  ZLK_START_OPENMATHCD,     // scscp: the OpenMath content dictionaries
  ZLK_START_PROMPT,         // runtime: the default prompts
  ZLK_START_RESETHOOK,      // startup: the reset command's entry, the exit handler
  ZLK_START_EXTENSIONS,     // language/interp: the loader, the system extension libraries
  ZLK_START_IDTYPECOUNT,    // runtime: the count of identifier types a reset keeps
  ZLK_START_LIBRARY,        // language/interp: the script library of procedures
  // after the banner:
  ZLK_START_HOST,           // startup: the host's own step
  ZLK_START_ONINIT,         // language/interp: the library's procedures marked to run at start
  ZLK_START_HISTORY,        // startup: the history file
  ZLK_START_STARTFILES,     // language/interp: the start files
  ZLK_START_NPOSITION
};

// zlk_reset's steps in the order they run, once the interpreter allowed the
// reset and closed the file that print writes to.
enum t_reset_pos : short {
  ZLK_RESET_RUNSTATE,       // language/interp: the run state
  ZLK_RESET_BLOCKEXIT,      // blocks: the block memory released
  ZLK_RESET_BLOCKMEMORY,    // blocks: and made again
  ZLK_RESET_HOMOG,          // blocks: the representation settings of the blocks
  ZLK_RESET_FRACTIONS,      // series: the simplification rules of fractions
  ZLK_RESET_PLOT,           // programs: plots
  ZLK_RESET_CONTEXT,        // startup: the context's settings and path
  ZLK_RESET_TRUNCATION,     // series: the truncation
  ZLK_RESET_ELLIP,          // numeric: the elliptic-motion routines
  ZLK_RESET_PROCEDURES,     // language/interp: every procedure
  ZLK_RESET_LIBRARYUNLOAD,  // language/interp: the script library unloaded
  ZLK_RESET_ENV,            // language/interp: environment settings
  ZLK_RESET_OCAS,           // programs: outside sessions
  ZLK_RESET_FOURIER,        // blocks: the Fourier product tables
  ZLK_RESET_EXTERNFUNC,     // extern: outside functions
  ZLK_RESET_DECLARETYPES,   // language/interp: declared types
  ZLK_RESET_PRIVATEIDS,     // language/interp: the files' private identifiers
  ZLK_RESET_IDTYPES,        // runtime: identifier types added after start-up
  ZLK_RESET_LIBRARY,        // language/interp: the script library loaded again
  ZLK_RESET_ONINIT,         // language/interp: its procedures marked to run at start
  ZLK_RESET_STARTFILES,     // language/interp: the start files
  ZLK_RESET_NPOSITION
};

// zelk_exit's steps in the order they run.
enum t_exit_pos : short {
  ZLK_EXIT_SCHEDULER,   // parallel: the scheduler ended
  ZLK_EXIT_PRINTFILE,   // language/interp: the file print writes to closed (with a context)
  ZLK_EXIT_NEWFILES,    // runtime: the files still being written put in place or removed
  ZLK_EXIT_HISTORY,     // startup: the history file closed and saved (with a context)
  ZLK_EXIT_BLOCKMEMORY, // blocks: the block memory released (with a context)
  ZLK_EXIT_PLOT,        // programs: plots
  ZLK_EXIT_OCAS,        // programs: outside sessions
  ZLK_EXIT_XML,         // scscp: the XML library
  ZLK_EXIT_NPOSITION
};

using t_zlk_startsteps = t_zlk_positions<t_zlk_step, ZLK_START_NPOSITION>;
using t_zlk_resetsteps = t_zlk_positions<t_zlk_step, ZLK_RESET_NPOSITION>;
using t_zlk_exitsteps = t_zlk_positions<t_zlk_step, ZLK_EXIT_NPOSITION>;

// Registered by the owner's start-up function, once a position.
void zlk_register_startstep(t_start_pos pos, t_zlk_step step);
void zlk_register_resetstep(t_reset_pos pos, t_zlk_step step);
void zlk_register_exitstep(t_exit_pos pos, t_zlk_step step);
// Run by the composition root: the start-up steps of [first, end), each with
// the context current when it runs; the reset and exit steps with cctx (exit:
// null when the kernel never made its context). Each run checks first that
// every position of its list is filled.
void zlk_run_startsteps(t_start_pos first, t_start_pos end);
void zlk_run_resetsteps(t_cctx* cctx);
void zlk_run_exitsteps(t_cctx* cctx);
// The lists as registered.
const t_zlk_startsteps& zlk_startsteps();
const t_zlk_resetsteps& zlk_resetsteps();
const t_zlk_exitsteps& zlk_exitsteps();

// How the runs above go: the list checked whole, then the steps of [first,
// end) in position order, each given context() as it stands when it runs.
template <int N, class Context>
void zlk_run_steps(const t_zlk_positions<t_zlk_step, N>& steps, int first, int end, Context context) {
  steps.check();
  for (int p = first; p < end; ++p) steps.at(p)(context());
}

