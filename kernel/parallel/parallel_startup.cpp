// Start-up entry of the scheduler: every registration of its files, in one place.
#include "parallel/parallel_startup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "parallel/velta.h"
#include "runtime/records/records.h"
#include "runtime/system/system.h"
#include "runtime/steps/steps.h"

namespace {
void zlk_cleanidle(int) {}
}  // namespace

void parallel_start_scheduler() { VELTA_init(zlk_getzelkdir(), "etc/numa.cfg"); }

void parallel_start_cpu() {
  // _cpu is kept by runtime/system/zlk_state.h: from the start value on, each count set
  // there becomes the workers available. The default: what the process is
  // allowed; the bound: every worker.
  zlk_cpu_setscheduler(VELTA_setavailablecpu);
  zlk_set_gcpu(VELTA_getncpu());
  const int most = VELTA_getmaxavailablecpu();
  table_varglobal_int[ZLK_RANGE_cpu][1] = most;
  parallel_export_threadlimit(most);
  VELTA_setidlefunc(zlk_cleanidle);
}

void parallel_export_threadlimit(int most) {
  char cpus[16];
  snprintf(cpus, sizeof cpus, "%d", most);
  // A variable added to the environment moves the whole list, under any
  // thread reading it: a front end whose windows read it on another thread
  // exports the same text before that thread starts, and nothing is written
  // here then.
  const char* now = getenv("OMP_THREAD_LIMIT");
  if (!now || strcmp(now, cpus) != 0) setenv("OMP_THREAD_LIMIT", cpus, 1);
}

void parallel_export_threadlimit() { parallel_export_threadlimit(VELTA_getworkercount()); }

void parallel_startup() {
  zlk_threadworkers_register();
  zlk_register_startstep(ZLK_START_SCHEDULER, parallel_start_scheduler);
  zlk_register_startstep(ZLK_START_CPU, parallel_start_cpu);
  zlk_register_exitstep(ZLK_EXIT_SCHEDULER, VELTA_finalize);
}
