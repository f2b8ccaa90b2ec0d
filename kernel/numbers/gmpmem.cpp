#include "numbers/gmpmem.h"
#include <gmp.h>
#include <cstdlib>
#include <cstring>
#include "coef/coef_numtypes.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_termslab.h"
#include "runtime/zlk_os.h"

namespace {
bool small(size_t n) { return n <= ZLK_SMALLBLOCK_MAX; }
// A block of one limb is a small block or the own limb of an integer cell.
bool ownlimb(const void* p, size_t n) { return n == sizeof(mp_limb_t) && zlk_cellblock_holds(p); }
bool g_installed = false;
}  // namespace

void* zlk_gmpmem_alloc(size_t n) {
  if (small(n)) return zlk_smallblock_alloc(n);
  return zlk_malloc(n, "fballoc_alloc");
}

void zlk_gmpmem_free(void* p, size_t n) {
  if (ownlimb(p, n)) return;  // part of its integer cell
  if (small(n)) zlk_smallblock_free(p, n);
  else free(p);
}

void* zlk_gmpmem_realloc(void* p, size_t oldn, size_t n) {
  if (ownlimb(p, oldn)) {
    // a number outgrowing its cell's own limb: the limb stays with the cell
    if (n <= sizeof(mp_limb_t)) return p;
    void* q = zlk_gmpmem_alloc(n);
    memcpy(q, p, oldn < n ? oldn : n);
    return q;
  }
  // blocks of one slab hold the slab's whole size
  if (small(oldn) && small(n) && zlk_smallblock_size(oldn) == zlk_smallblock_size(n)) return p;
  if (!small(oldn) && !small(n)) {
    return zlk_realloc(p, n, "fballoc_alloc");
  }
  void* q = zlk_gmpmem_alloc(n);
  memcpy(q, p, oldn < n ? oldn : n);
  zlk_gmpmem_free(p, oldn);
  return q;
}

bool zlk_gmpmem_installed() { return g_installed; }

t_gmpmem_chains::~t_gmpmem_chains() {
  zlk_smallblock_free_chain(m_small[0], 16);
  zlk_smallblock_free_chain(m_small[1], 32);
  zlk_smallblock_free_chain(m_small[2], 64);
  zlk_cellblock_free_chain(m_cells);
}
void t_gmpmem_chains::freesmall(void* p, size_t n) {
  const size_t s = zlk_smallblock_size(n);
  link(m_small[s == 16 ? 0 : s == 32 ? 1 : 2], p);
}
void t_gmpmem_chains::free(void* p, size_t n) {
  if (ownlimb(p, n)) return;
  if (small(n)) freesmall(p, n);
  else ::free(p);
}

// Before every other initialiser of the kernel, some of which make numbers. In
// builds that check memory accesses the small blocks are heap blocks, which the
// checker sees, but the functions are GMP's all the same: only they know the
// own limbs of integer cells.
__attribute__((constructor(101))) static void gmpmem_install() {
  zlk_smallblock_free(zlk_smallblock_alloc(1), 1);
  mp_set_memory_functions(zlk_gmpmem_alloc, zlk_gmpmem_realloc, zlk_gmpmem_free);
  g_installed = true;
}

namespace {
// FLINT asks for 0 bytes at times and then frees the answer
void* flintalloc(size_t n) { return zlk_malloc(n ? n : 1, "flint_malloc"); }
void* flintcalloc(size_t count, size_t size) {
  return zlk_calloc(count ? count : 1, size ? size : 1, "flint_calloc");
}
void* flintrealloc(void* p, size_t n) { return zlk_realloc(p, n ? n : 1, "flint_realloc"); }
void flintfree(void* p) { free(p); }
}  // namespace

void zlk_flintmem_install(t_flintmem_setter set) { set(flintalloc, flintcalloc, flintrealloc, flintfree); }
