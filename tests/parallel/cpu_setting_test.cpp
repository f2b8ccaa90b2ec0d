// Workers the user asked for with _cpu are not cut to the machine's idle
// processors: once a script sets _cpu, the load no longer bounds the helpers.
#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include "parallel/velta.h"
#include "runtime/system/system.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

TEST(CpuSetting, AnExplicitCpuIsNotCutByTheLoad) {
  expect_child_passes([](const char* home) {
    child_started_cctx(home);
    // the start value: the processors the process may run on
    child_check(zlk_get_gcpu() == VELTA_getncpu(), 10);
    child_run("_cpu = 1$", 11);
    child_check(zlk_get_gcpu() == 1 && VELTA_idleprocessors() == INT_MAX, 12);
    exit(0);
  });
}

// _cpu has one home: the count a script or the kernel sets is the scheduler's.
TEST(CpuSetting, TheSchedulerTakesEveryCount) {
  expect_child_passes([](const char* home) {
    child_started_cctx(home);
    VELTA_LocalThreadManager* m = VELTA_LocalThreadManager::getlocalmanager();
    child_check(m && m->availablecount() == std::min(zlk_get_gcpu(), m->getmaxthread()), 10);
    child_run("_cpu = 1$", 11);
    child_check(m->availablecount() == 1, 12);
    if (m->getmaxthread() > 1) {
      zlk_set_gcpu(2);
      child_check(m->availablecount() == 2, 13);
      child_run("_cpu = 1$", 14);
      child_check(zlk_get_gcpu() == 1 && m->availablecount() == 1, 15);
    }
    exit(0);
  });
}

// Workers asked for are started by the statement, not by the first work that
// shares itself among them (which would pay their creation beside it); a
// count of one starts none.
TEST(CpuSetting, AskingForWorkersStartsThem) {
  expect_child_passes([](const char* home) {
    child_started_cctx(home);
    VELTA_LocalThreadManager* m = VELTA_LocalThreadManager::getlocalmanager();
    child_check(m != nullptr, 10);
    if (m->getmaxthread() > 1) {
      child_check(!m->workersstarted(), 11);
      child_run("_cpu = 1$", 12);
      child_check(!m->workersstarted(), 13);
      child_run("_cpu = 2$", 14);
      child_check(m->workersstarted(), 15);
      const struct timespec bound = {30, 0};
      child_check(m->waitstarted(m->getmaxthread() - 1, &bound), 16);
      child_check(zlk_get_gcpu() == 2 && m->availablecount() == 2, 17);
    }
    exit(0);
  });
}

}  // namespace
