/*
 * Wraps the scheduler's start-up and worker count; the presence of a local manager guards both.
 */
#include "series/polytask.h"

std::atomic<long> g_zlk_polygroup_parallel{0};

void zlk_polytask_init() {
  if (!VELTA_LocalThreadManager::getlocalmanager()) VELTA_init(".", "etc/numa.cfg");
}

void zlk_polytask_setworkers(int n) { VELTA_setavailablecpu(n); }

int zlk_polytask_workers() {
  VELTA_LocalThreadManager* m = VELTA_LocalThreadManager::getlocalmanager();
  if (!m) return 1;
  int n = 0;
  for (int i = 0; i < m->getmaxthread(); ++i) n += m->getworkerthreaddata(i)->isavailable();
  // Zero available workers also gives 1, so the result is never 0.
  return n ? n : 1;
}
