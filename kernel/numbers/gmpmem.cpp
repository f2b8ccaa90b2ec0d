#include "numbers/gmpmem.h"
#include <gmp.h>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <mutex>
#include "runtime/zlk_error.h"
#include "runtime/zlk_termslab.h"

namespace {

constexpr size_t kSmall = 16;
constexpr size_t kLarge = 32;

// Never destroyed: numbers may still be freed while the process ends. Made
// before any number where the functions are GMP's; on first use elsewhere.
std::atomic<t_termslab*> g_small{nullptr};
t_termslab* g_large = nullptr;
std::once_flag g_made;

void make_slabs() {
  std::call_once(g_made, [] {
    g_large = new t_termslab(kLarge);
    g_small.store(new t_termslab(kSmall), std::memory_order_release);
  });
}

inline t_termslab& slab(size_t n) {
  t_termslab* s = g_small.load(std::memory_order_acquire);
  if (__builtin_expect(!s, 0)) {
    make_slabs();
    s = g_small.load(std::memory_order_acquire);
  }
  return n <= kSmall ? *s : *g_large;
}

// 0: the heap; otherwise the slab's size.
size_t sizeclass(size_t n) { return n <= kSmall ? kSmall : n <= kLarge ? kLarge : 0; }

bool g_installed = false;

}  // namespace

void* zlk_gmpmem_alloc(size_t n) {
  void* p = sizeclass(n) ? slab(n).alloc() : malloc(n);
  if (!p) zlk_fatalerror(436, (long long)n, "fballoc_alloc");
  return p;
}

void zlk_gmpmem_free(void* p, size_t n) {
  if (!p) return;
  if (sizeclass(n)) slab(n).free(p);
  else free(p);
}

void* zlk_gmpmem_realloc(void* p, size_t oldn, size_t n) {
  const size_t from = sizeclass(oldn), to = sizeclass(n);
  if (from && from == to) return p;
  if (!from && !to) {
    void* q = realloc(p, n);
    if (!q) zlk_fatalerror(436, (long long)n, "fballoc_alloc");
    return q;
  }
  void* q = zlk_gmpmem_alloc(n);
  memcpy(q, p, oldn < n ? oldn : n);
  zlk_gmpmem_free(p, oldn);
  return q;
}

bool zlk_gmpmem_installed() { return g_installed; }

#ifndef ZLK_TERMS_FROM_HEAP
// Before every other initialiser of the kernel, some of which make numbers.
__attribute__((constructor(101))) static void gmpmem_install() {
  make_slabs();
  mp_set_memory_functions(zlk_gmpmem_alloc, zlk_gmpmem_realloc, zlk_gmpmem_free);
  g_installed = true;
}
#endif
