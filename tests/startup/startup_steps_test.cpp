// Start-up, reset and exit run the steps the layers registered, in the order
// of their positions. The tables below are the calls zelk_init, zlk_reset and
// zelk_exit made by name before the layers registered them, in the order they
// made them: each must sit at its position, so that the positions' order is
// that order. A null step is one of the composition root's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "algebra/algebra_startup.h"
#include "blocks/blocks_startup.h"
#include "blocks/dalembert/dalembert.h"
#include "blocks/fourier/fourier.h"
#include "blocks/homog/homog.h"
#include "coef/coef_startup.h"
#include "extern/extern_startup.h"
#include "language/commands/cmd_bind.h"
#include "language/frontend/tree_stmt.h"
#include "language/interp/arbreid.h"
#include "language/interp/interp_startup.h"
#include "language/interp/libstl.h"
#include "language/interp/macro.h"
#include "language/interp/privatefileid.h"
#include "language/interp/settings_env.h"
#include "language/interp/tree_run.h"
#include "language/interp/tree_stmt_int.h"
#include "numbers/common/common.h"
#include "numbers/modes/modes.h"
#include "numbers/machine/machine.h"
#include "numeric/elliptic/elliptic.h"
#include "numeric/integrators/integrators.h"
#include "parallel/parallel_startup.h"
#include "parallel/velta.h"
#include "programs/programs_startup.h"
#include "runtime/objects/objects.h"
#include "runtime/files/files.h"
#include "runtime/runtime_startup.h"
#include "runtime/console/console.h"
#include "runtime/steps/steps.h"
#include "runtime/system/system.h"
#include "scscp/scscp_startup.h"
#include "scscp/xmllib.h"
#include "series/series_startup.h"
#include "series/fractions/fractions.h"
#include "startup/zlk_startup.h"

namespace {

// A row's index in its table is the position its step must hold. The name serves only the failure
// message of misplaced.
struct t_named {
  const char* name;
  // With a null step, misplaced can only check that the position is filled, whatever it holds.
  t_zlk_step step;  // null: the composition root's
};

// Rows match positions by index alone: row 0 is compared with position 0, and "the context", the
// eighth row, with position 7. A position added in the middle therefore needs its row at the same
// index, or every later row is compared with the wrong step.
const t_named kStart[] = {
    {"algebra_start_simodp", algebra_start_simodp},
    {"runtime_start_messages", runtime_start_messages},
    {"parallel_start_scheduler", parallel_start_scheduler},
    {"zlk_threadinit", zlk_threadinit},
    {"parallel_start_cpu", parallel_start_cpu},
    {"runtime_start_signals", runtime_start_signals},
    {"coef_start_kindtables", coef_start_kindtables},
    {"the context", {}},
    {"HDALmul2bloc_init", HDALmul2bloc_init},
    {"cf_init", cf_init},
    {"tree_stmt_init", tree_stmt_init},
    {"tree_stmt_int_init", tree_stmt_int_init},
    {"coef_start_kinds", coef_start_kinds},
    {"runtime_start_idtypes", runtime_start_idtypes},
    {"zlk_random_init", zlk_random_init},
    {"rat_init", rat_init},
    {"modenum_init", modenum_init},
    {"ocas_init", ocas_init},
    {"blocks_initmem", blocks_initmem},
    {"tree_run_init", tree_run_init},
    {"tree_int_bind_commands", tree_int_bind_commands},
    {"zlk_externfunc_init", zlk_externfunc_init},
    {"zlk_plot_init", zlk_plot_init},
    {"zlk_env_init", zlk_env_init},
    {"zlk_integnumfcn_init", zlk_integnumfcn_init},
    {"zlk_ellip_init", zlk_ellip_init},
    {"runtime_start_eps", runtime_start_eps},
    {"cdiv_simplifyinit", cdiv_simplifyinit},
    {"zlk_scscpregisterOpenMathCD", zlk_scscpregisterOpenMathCD},
    {"setdefaultprompt_default", setdefaultprompt_default},
    {"the reset hook and the exit handler", {}},
    {"interp_start_extensions", interp_start_extensions},
    {"zlk_id_vtable_memorize_nbflag", zlk_id_vtable_memorize_nbflag},
    {"interp_load_library", interp_load_library},
    {"the host's step", {}},
    {"interp_run_oninit", interp_run_oninit},
    {"the history file", {}},
    {"interp_run_startfiles", interp_run_startfiles},
};

// The last three rows are start-up steps run again, in the same relative order as in kStart: the
// library, then oninit, then the start files. They follow the rows that unload and reset.
const t_named kReset[] = {
    {"tree_run_reset", tree_run_reset},
    {"HDALexit", HDALexit},
    {"blocks_initmem", blocks_initmem},
    {"zlk_homog_reset", zlk_homog_reset},
    {"cdiv_simplifyreset", cdiv_simplifyreset},
    {"zlk_plot_reset", zlk_plot_reset},
    {"the context", {}},
    {"series_reset_truncation", series_reset_truncation},
    {"CleanEllip", CleanEllip},
    {"macro_efface_tout", macro_efface_tout},
    {"zlk_libstlmacro_unload", zlk_libstlmacro_unload},
    {"cleanenv", cleanenv},
    {"ocas_exit", ocas_exit},
    {"cf_reset", cf_reset},
    {"zlk_externfunc_reset", zlk_externfunc_reset},
    {"zlk_declaretype_reset", zlk_declaretype_reset},
    {"zlk_fileprivateid_reset", zlk_fileprivateid_reset},
    {"zlk_id_vtable_reset", zlk_id_vtable_reset},
    {"interp_load_library", interp_load_library},
    {"interp_run_oninit", interp_run_oninit},
    {"interp_run_startfiles", interp_run_startfiles},
};

const t_named kExit[] = {
    {"VELTA_finalize", VELTA_finalize},
    {"interp_exit_printfile", interp_exit_printfile},
    {"zlk_newfile_commitall", zlk_newfile_commitall},
    {"the history file", {}},
    {"blocks_exit", blocks_exit},
    {"zlk_plot_reset", zlk_plot_reset},
    {"ocas_exit", ocas_exit},
    {"zlk_xmllib_exit", zlk_xmllib_exit},
};

// One line for each position whose step is not the one of the table.
template <class Steps, size_t N>
std::string misplaced(const Steps& steps, int npos, const t_named (&want)[N]) {
  // Mismatches are gathered instead of stopping at the first, so one failed comparison with ""
  // shows them all. If positions 10 and 11 of start-up were exchanged, the text would have two
  // lines, one for tree_stmt_init and one for tree_stmt_int_init.
  std::string bad;
  if ((int)N != npos) bad += std::to_string(npos) + " positions for " + std::to_string(N) + " steps\n";
  // Bounded by both counts: when they differ, the common part is still compared and neither the
  // table nor the list is read past its end.
  for (int p = 0; p < npos && p < (int)N; ++p) {
    const t_zlk_step got = steps.at(p);
    // An empty position fails in both cases: it differs from a named step, and it converts to
    // false where the row has none.
    const bool ok = want[p].step ? got == want[p].step : bool(got);
    if (!ok) bad += "position " + std::to_string(p) + " does not hold " + want[p].name + "\n";
  }
  return bad;
}

TEST(StartupSteps, EachPositionHoldsTheStepOfItsPlace) {
  // Fills the lists compared below. The test calls no zelk_init: it looks at where the steps sit
  // and runs none of them.
  zlk_startup_register();
  EXPECT_EQ(misplaced(zlk_startsteps(), ZLK_START_NPOSITION, kStart), "");
  EXPECT_EQ(misplaced(zlk_resetsteps(), ZLK_RESET_NPOSITION, kReset), "");
  EXPECT_EQ(misplaced(zlk_exitsteps(), ZLK_EXIT_NPOSITION, kExit), "");
}

// ---- the lists themselves ----

std::vector<int> g_ran;
// Each note overwrites it, so after a run it holds the context given to the last step only.
t_cctx* g_seen = nullptr;
// A step receives nothing but the context, so its position is fixed at compile time: each P makes
// a distinct function that records its own number.
template <int P>
void note(t_cctx* cctx) {
  g_ran.push_back(P);
  g_seen = cctx;
}
// Exit code 0 differs from the code 1 expected of a refused run, so a step that runs too early
// makes the death test fail.
void stop(t_cctx*) { exit(0); }
// Every position but skip, the last one first: the order of registering is not
// the order of running. stopping: each step ends the process.
template <int... P, class Steps>
void set_all(Steps& s, std::integer_sequence<int, P...>, int skip, bool stopping = false) {
  // The fold goes from left to right, and n - 1 - P reverses it: with n = 3, P = 0, 1, 2 sets
  // positions 2, 1, 0. A skip of -1 equals no position, so all are set.
  constexpr int n = sizeof...(P);
  ((n - 1 - P == skip ? void() : s.set(n - 1 - P, stopping ? stop : note<n - 1 - P>)), ...);
}

// The end is excluded, as in the ranges given to zlk_run_steps: positions(0, 3) is 0, 1, 2.
std::vector<int> positions(int first, int end) {
  std::vector<int> v;
  for (int p = first; p < end; ++p) v.push_back(p);
  return v;
}

// Registered in any order, the steps of a list run in position order, a range
// of them for start-up (the banner comes between two ranges), each with the
// context it is given.
TEST(StartupSteps, RunInPositionOrder) {
  // A list of the test's own, so that the recording steps don't collide with those registered for
  // the kernel.
  t_zlk_startsteps start("de demarrage", 1117, 1118);
  set_all(start, std::make_integer_sequence<int, ZLK_START_NPOSITION>(), -1);
  g_ran.clear();
  zlk_run_steps(start, ZLK_START_SIMODP, ZLK_START_HOST, [] { return (t_cctx*)nullptr; });
  EXPECT_EQ(g_ran, positions(0, ZLK_START_HOST));
  g_ran.clear();
  // Starts at the very position where the first range ended: the host's step belongs to this
  // range, and no step is run twice or missed.
  zlk_run_steps(start, ZLK_START_HOST, ZLK_START_NPOSITION, [] { return (t_cctx*)nullptr; });
  EXPECT_EQ(g_ran, positions(ZLK_START_HOST, ZLK_START_NPOSITION));

  t_zlk_resetsteps reset("de remise a zero", 1117, 1118);
  set_all(reset, std::make_integer_sequence<int, ZLK_RESET_NPOSITION>(), -1);
  // Any recognisable non-null address will do, since note stores the pointer without following it.
  t_cctx* const cctx = reinterpret_cast<t_cctx*>(&g_ran);  // never read
  g_ran.clear();
  zlk_run_steps(reset, 0, ZLK_RESET_NPOSITION, [cctx] { return cctx; });
  EXPECT_EQ(g_ran, positions(0, ZLK_RESET_NPOSITION));
  EXPECT_EQ(g_seen, cctx);
}

TEST(StartupStepsDeathTest, PositionGivenTwice) {
  // In this style the child runs the test binary anew up to the death statement, instead of going
  // on from a bare fork of a process that may have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  t_zlk_resetsteps reset("de remise a zero", 1117, 1118);
  // This first registration must succeed; the second, in the child, is refused although its step
  // is a different one.
  reset.set(ZLK_RESET_ENV, note<0>);
  EXPECT_EXIT(reset.set(ZLK_RESET_ENV, note<1>), testing::ExitedWithCode(1),
              "Etape invalide ou deja donnee a la position " + std::to_string(ZLK_RESET_ENV) +
                  " des etapes de remise a zero");
  t_zlk_startsteps start("de demarrage", 1117, 1118);
  // The count is one past the last valid position, the nearest index out of range.
  EXPECT_EXIT(start.set(ZLK_START_NPOSITION, note<1>), testing::ExitedWithCode(1), "invalide");
  // An empty step is refused as well, so a position can't be marked as given while it holds
  // nothing to run.
  EXPECT_EXIT(start.set(ZLK_START_KINDS, t_zlk_step{}), testing::ExitedWithCode(1), "invalide");
}

// An empty position stops the run before any step runs, whichever range runs.
TEST(StartupStepsDeathTest, PositionLeftEmpty) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The first position, one inside the range run below, and the last one, which lies beyond
  // ZLK_START_HOST: a gap in the later range must already stop the earlier one.
  for (int skip : {0, (int)ZLK_START_CONTEXT, ZLK_START_NPOSITION - 1}) {
    t_zlk_startsteps start("de demarrage", 1117, 1118);
    set_all(start, std::make_integer_sequence<int, ZLK_START_NPOSITION>(), skip, true);
    // Only the refusal gives code 1. With ZLK_START_CONTEXT left empty, a run that noticed the gap
    // on reaching it would first execute position 0, whose stop exits with 0; a run that missed
    // the gap altogether would end with 0 too.
    EXPECT_EXIT(
        {
          zlk_run_steps(start, ZLK_START_SIMODP, ZLK_START_HOST, [] { return (t_cctx*)nullptr; });
          exit(0);
        },
        testing::ExitedWithCode(1), "Aucune etape a la position " + std::to_string(skip) + " des etapes de demarrage")
        << skip;
  }
}

}  // namespace
