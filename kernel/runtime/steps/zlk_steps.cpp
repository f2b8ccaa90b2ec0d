// The lists of start-up, reset and exit steps.
#include "runtime/steps/zlk_steps.h"

#include "runtime/objects/cctx.h"

namespace {
// Written only by the start-up functions; trivially destroyed, so the exit
// steps still read theirs from the exit handler.
constinit t_zlk_startsteps s_start("de demarrage", 1117, 1118);
constinit t_zlk_resetsteps s_reset("de remise a zero", 1117, 1118);
constinit t_zlk_exitsteps s_exit("de sortie", 1117, 1118);
}  // namespace

void zlk_register_startstep(t_start_pos pos, t_zlk_step step) { s_start.set(pos, step); }
void zlk_register_resetstep(t_reset_pos pos, t_zlk_step step) { s_reset.set(pos, step); }
void zlk_register_exitstep(t_exit_pos pos, t_zlk_step step) { s_exit.set(pos, step); }

// The context step makes the context that the later steps take.
void zlk_run_startsteps(t_start_pos first, t_start_pos end) {
  zlk_run_steps(s_start, first, end, [] { return t_cctx::getLocalCctx(); });
}

void zlk_run_resetsteps(t_cctx* cctx) {
  zlk_run_steps(s_reset, 0, ZLK_RESET_NPOSITION, [cctx] { return cctx; });
}

void zlk_run_exitsteps(t_cctx* cctx) {
  zlk_run_steps(s_exit, 0, ZLK_EXIT_NPOSITION, [cctx] { return cctx; });
}

const t_zlk_startsteps& zlk_startsteps() { return s_start; }
const t_zlk_resetsteps& zlk_resetsteps() { return s_reset; }
const t_zlk_exitsteps& zlk_exitsteps() { return s_exit; }
