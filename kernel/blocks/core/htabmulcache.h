// The memory-bounded cache of product-address tables. Every built table is
// registered; while the entries held in memory pass the budget (_memhomog MiB),
// the oldest tables not in use are written once to a spill file and freed, and
// a table is read back when it is pinned again. A pinned table is never spilled.
//
// The file is unlinked as soon as it is created (nothing is left behind by a
// process that dies) and is addressed with 64-bit offsets. Eviction never waits
// under the mutex: pinned tables are passed over, and the budget may be exceeded
// for as long as every table is in use or the file cannot be written.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <sys/types.h>

struct HMulTable;

struct HDALcache_list {
  HDALcache_list* prev;  // towards the most recent end
  HDALcache_list* next;  // towards the oldest end / further in the spilled list
  HMulTable* table;
  off_t offset;  // of the entries in the spill file; -1: never written
  // >= 0: in memory, the number of users; -1: spilled; -2: being reloaded
  std::atomic<int64_t> state;
};

struct HDALcache {
  HDALcache_list* head;     // most recent table in memory
  HDALcache_list* tail;     // oldest table in memory
  HDALcache_list* spilled;  // tables whose entries are only in the file
  FILE* file;
  char path[528];
  uint64_t bytes;  // entry bytes in memory
  bool filefailed;  // the file could not be made or written: no more spilling
  bool ready;
  std::mutex* mutex;
};

// The one cache of the process.
HDALcache* Htabmulcache_get();
void s_HDALcache_init(HDALcache* c);
// Closes the file and frees every record; the tables' entries are their
// owners' to free.
void s_HDALcache_exit(HDALcache* c);

void Htabmulcache_add(HMulTable* t);
// Pins the table's entries in memory, reloading them when spilled (a spill
// file that cannot be read back is fatal error 435).
void Htabmulcache_lock(HMulTable* t);
void Htabmulcache_unlock(HMulTable* t);
// The table record moved from old to new (the matrix was reallocated).
void Htabmulcache_movetable(HMulTable* newaddr, HMulTable* oldaddr);

// Releases the cache and the file (the reset and the exit).
void HDALreset_tabmul();
