// Shared by the scheduler tests: the process's scheduler, started once, and a
// guard that restores every worker's availability.
#pragma once
#include <dirent.h>
#include <gtest/gtest.h>
#include <chrono>
#include <thread>
#include "parallel/velta.h"
#include "runtime/system/system.h"

// The threads of the process, from /proc/self/task.
inline int thread_count() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/task")) {
    while (const dirent* e = readdir(d))
      if (e->d_name[0] != '.') ++n;
    closedir(d);
  }
  return n;
}

// The scheduler, every worker asleep on the task condition before a test
// counts or times anything (the first post does not wait for them), and every
// worker available: the start makes only those of the allowed processors so,
// one on a pinned run, and each test must find what t_test_availablecpu
// restores whichever test ran before it.
inline int zlk_test_scheduler() {
  static int n = [] {
    VELTA_init(".", "etc/numa.cfg");
    VELTA_setavailablecpu(VELTA_getmaxavailablecpu());
    VELTA_LocalThreadManager* m = VELTA_LocalThreadManager::getlocalmanager();
    m->ensurestarted();
    const struct timespec bound = {60, 0};
    if (!m->waitstarted(m->getmaxthread() - 1, &bound)) ADD_FAILURE() << "the workers did not all come up";
    return VELTA_getmaxavailablecpu();
  }();
  return n;
}

// Lowers the number of available workers for one test. Workers already idle
// stay idle; the pause lets any worker still scanning the deques go idle too.
class t_test_availablecpu {
 public:
  explicit t_test_availablecpu(int count) {
    VELTA_setavailablecpu(count);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ~t_test_availablecpu() { VELTA_setavailablecpu(zlk_test_scheduler()); }
};

// Sets the grain for one test: 0 posts helpers for every split from its
// start, INT64_MAX never posts any.
class t_test_grain {
 public:
  explicit t_test_grain(int64_t ns) { VELTA_setgrain(ns); }
  ~t_test_grain() { VELTA_setgrain(VELTA_GRAIN_DEFAULT); }
  t_test_grain(const t_test_grain&) = delete;
  t_test_grain& operator=(const t_test_grain&) = delete;
};

// Sets the count of processors the kernel may use for one test.
class t_test_gcpu {
 public:
  explicit t_test_gcpu(int n) : m_saved(zlk_get_gcpu()) { zlk_set_gcpu(n); }
  ~t_test_gcpu() { zlk_set_gcpu(m_saved); }

 private:
  int m_saved;
};
