// Workers the user asked for with _cpu are not cut to the machine's idle
// processors: once a script sets _cpu, the load no longer bounds the helpers.
#include <gtest/gtest.h>
#include <climits>
#include "parallel/velta.h"
#include "runtime/zlk_state.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

TEST(CpuSetting, AnExplicitCpuIsNotCutByTheLoad) {
  expect_child_passes([](const char* home) {
    child_started_cctx(home);
    // the start value: the processors the process may run on
    child_check(g_cpu == VELTA_getncpu(), 10);
    child_run("_cpu = 1$", 11);
    child_check(g_cpu == 1 && VELTA_idleprocessors() == INT_MAX, 12);
    exit(0);
  });
}

}  // namespace
