// Workers the user asked for with _cpu are not cut to the machine's idle
// processors: once a script sets _cpu, the load no longer bounds the helpers.
#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include <string>
#include "parallel/sched_fixture.h"
#include "parallel/velta.h"
#include "runtime/system/system.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

// The kernel started in the child, its folder found as every program finds it
// (the thread-checked build links no library beside its share/ folder).
void start(const char* home) {
  zlk_findzelkdir(nullptr);
  child_started_cctx(home);
}

TEST(CpuSetting, AnExplicitCpuIsNotCutByTheLoad) {
  expect_child_passes([](const char* home) {
    start(home);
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
    start(home);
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

// Workers asked for are started by the setting, which returns once every one
// waits for work, so that no statement after it runs beside their start and
// the first work shared among them finds them waiting; work too small to
// share posts no task (a small power of a dense series included, which once
// went to the workers as a product of operands not counted yet), and the
// product that does go parallel prints on 8 and 2 workers what it printed on 1.
TEST(CpuSetting, WorkersStartWithTheSettingSmallWorkPostsNothing) {
  expect_parallel_child_passes([](const char* home) {
    start(home);
    VELTA_LocalThreadManager* m = VELTA_LocalThreadManager::getlocalmanager();
    child_check(m != nullptr, 10);
    const int before = thread_count();
    child_check(before >= 1 && !m->workersstarted(), 11);
    const std::string big = "_modenum = NUMDBL$ f = (1 + x/3 + y/5 + z/7 + t/11)^12$ r = f*(f + 1)$ r;";
    const std::string one = child_printed("_cpu = 1$ " + big);
    child_check(one != "error" && !m->workersstarted(), 12);
    VELTA_resetpostedtasks();
    child_run(child_workers_setting(8).c_str(), 13);  // as many as there are, at most 8
    const struct timespec now = {0, 0};
    child_check(m->waitstarted(m->getmaxthread() - 1, &now), 18);
    child_run("_modenum = NUMRATMP$ a = (1 + x + y + z + t)^5$ b = a*(a + 1)$", 14);
    child_run("_mode = POLP$ _modenum = NUMDBL$ p = (1 + x + y + cos(t) + sin(u) + x*cos(t+u))^6$ q = p*p$", 15);
    child_run("_mode = POLY$", 16);
    child_check(VELTA_postedtasks() == 0, 17);
    child_check(child_printed(big) == one, 19);
    child_check(VELTA_postedtasks() > 0, 20);
    const struct timespec bound = {30, 0};
    child_check(m->waitstarted(m->getmaxthread() - 1, &bound), 21);
    child_check(thread_count() >= before + m->getmaxthread() - 1, 22);
    child_check(child_printed("_cpu = 2$ " + big) == one, 23);
    exit(0);
  });
}

}  // namespace
