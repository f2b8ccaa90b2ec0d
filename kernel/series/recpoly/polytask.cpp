/*
 * Starts the scheduler only where the calling thread finds none, and counts its available workers.
 */
#include "series/recpoly/polytask.h"

std::atomic<long> g_zlk_polygroup_parallel{0};

void zlk_polytask_init() {
  if (!VELTA_LocalThreadManager::getlocalmanager()) VELTA_init(".", "etc/numa.cfg");
}

int zlk_polytask_workers() { return VELTA_availableworkers(VELTA_LocalThreadManager::getlocalmanager()); }
