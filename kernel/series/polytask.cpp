#include "series/polytask.h"

void zlk_polytask_init() {
  if (!VELTA_LocalThreadManager::getlocalmanager()) VELTA_init(".", "etc/numa.cfg");
}

void zlk_polytask_setworkers(int n) { VELTA_setavailablecpu(n); }
