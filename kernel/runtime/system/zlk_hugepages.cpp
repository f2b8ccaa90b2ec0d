#include "runtime/system/zlk_hugepages.h"
#include <cstdint>
#include <sys/mman.h>

void zlk_advise_hugepages(void* p, size_t n) {
#ifdef MADV_HUGEPAGE
  constexpr size_t large = size_t(4) << 20, page = 4096;
  if (!p || n < large) return;
  const uintptr_t first = (reinterpret_cast<uintptr_t>(p) + page - 1) & ~(uintptr_t)(page - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(p) + n) & ~(uintptr_t)(page - 1);
  // advice only: a refusal leaves ordinary pages, which work the same
  (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#endif
}

void zlk_advise_populate(void* p, size_t n) {
#ifdef MADV_POPULATE_WRITE
  constexpr size_t large = size_t(64) << 10, page = 4096;
  if (!p || n < large) return;
  const uintptr_t first = (reinterpret_cast<uintptr_t>(p) + page - 1) & ~(uintptr_t)(page - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(p) + n) & ~(uintptr_t)(page - 1);
  if (end <= first) return;
  // memory the heap hands back again is already there: asking for it once
  // more would cost a walk of its pages for nothing
  unsigned char there = 0;
  if (mincore(reinterpret_cast<void*>(first), page, &there) == 0 && (there & 1)) return;
  (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
  (void)p, (void)n;
#endif
}
