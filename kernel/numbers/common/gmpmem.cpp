#include "numbers/common/gmpmem.h"
#include <gmp.h>
#include <mpfr.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>
#include <atomic>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>
#include "coef/coef_numtypes.h"
#include "runtime/errors/errors.h"
#include "runtime/containers/containers.h"
#include "runtime/system/system.h"

namespace {
bool small(size_t n) { return n <= ZLK_SMALLBLOCK_MAX; }
// A block of one limb is a small block or the own limb of a number's cell; of
// two limbs, a small block or the own limbs of a wide integer cell.
bool ownlimb(const void* p, size_t n) {
  return (n == sizeof(mp_limb_t) && zlk_cellblock_holds(p)) || (n == 2 * sizeof(mp_limb_t) && zlk_widecell_holds(p));
}
bool g_installed = false;

// The large blocks made inside a statement or a worker's task and not freed
// yet, with the thread that made them: numbers, and GMP's temporary blocks
// (from 64 KB up, below that GMP takes them from the stack). One table for
// the process: a table per thread would have the C library register its
// release when the thread first makes one, which it cannot do when memory has
// run out.
constexpr size_t kScratchLeast = size_t(1) << 16;
struct t_large {
  size_t bytes;
  std::thread::id owner;
};
std::mutex g_largelock;
std::unordered_map<void*, t_large>& large() {
  static auto* table = new std::unordered_map<void*, t_large>();
  return *table;
}
void note(void* p, size_t n, bool fresh) {
  if (n < kScratchLeast || !zlk_recoverable()) return;
  // what a block held before says nothing of what it holds now (GMP writes
  // a temporary block's header at once, a number's limbs later)
  if (fresh) static_cast<uintptr_t*>(p)[1] = 0;
  try {
    std::lock_guard<std::mutex> hold(g_largelock);
    large().emplace(p, t_large{n, std::this_thread::get_id()});
  } catch (const std::bad_alloc&) {
    // the block is not accounted: at worst kept until the process ends
  }
}
void unnote(void* p, size_t n) {
  if (n < kScratchLeast) return;
  std::lock_guard<std::mutex> hold(g_largelock);
  large().erase(p);
}
}  // namespace

namespace {
// The blocks set aside for calls into MPFR and MPC (zlk_gmpmem_libcall),
// one set for the process: blocks of each small size, as the slabs give
// them, and heap blocks for any larger request up to kSpareBytes. They are
// the allocators' own blocks, so that GMP frees and grows them as any other.
constexpr int kSpareSmall = 16, kSpareLarge = 8;
constexpr size_t kSpareBytes = size_t(1) << 14;
struct t_spares {
  std::mutex lock;
  void* small[3][kSpareSmall] = {};
  int nsmall[3] = {0, 0, 0};
  void* large[kSpareLarge] = {};
  int nlarge = 0;
  std::atomic<bool> whole{false};
};
t_spares& spares() {
  static auto* s = new t_spares();
  return *s;
}
int spareclass(size_t n) { return n <= 16 ? 0 : n <= 32 ? 1 : 2; }

// Plain data, reached without a call: the depth of the thread's calls into
// the libraries, and the bytes of the first request a spare block served.
__attribute__((tls_model("initial-exec"))) thread_local int tl_libcall = 0;
__attribute__((tls_model("initial-exec"))) thread_local size_t tl_spared = 0;

// A spare block for n bytes refused inside a library call; null when none
// fits or none is left. A heap block whatever n when heap (FLINT's, which
// FLINT frees and grows with the C library's functions).
void* spare(size_t n, bool heap = false) {
  if (!tl_libcall || n > kSpareBytes) return nullptr;
  t_spares& S = spares();
  std::lock_guard<std::mutex> hold(S.lock);
  void* p = nullptr;
  if (small(n) && !heap) {
    const int c = spareclass(n);
    if (S.nsmall[c]) p = S.small[c][--S.nsmall[c]];
  } else if (S.nlarge) {
    p = S.large[--S.nlarge];
  }
  if (!p) return nullptr;
  S.whole.store(false, std::memory_order_relaxed);
  if (!tl_spared) tl_spared = n;
  return p;
}

void refill() {
  t_spares& S = spares();
  std::lock_guard<std::mutex> hold(S.lock);
  for (int c = 0; c < 3; ++c)
    for (; S.nsmall[c] < kSpareSmall; ++S.nsmall[c]) S.small[c][S.nsmall[c]] = zlk_smallblock_alloc(size_t(16) << c);
  for (; S.nlarge < kSpareLarge; ++S.nlarge) S.large[S.nlarge] = zlk_malloc(kSpareBytes, "fballoc_alloc");
  S.whole.store(true, std::memory_order_relaxed);
}

void* fresh(size_t n) {
  if (small(n)) return zlk_smallblock_alloc(n);
  void* p = zlk_malloc(n, "fballoc_alloc");
  note(p, n, true);
  return p;
}

// What a recording library call made (n > 0) and freed (n == 0), in order:
// plain data of the thread, freed when the call ends. A record refused its
// growth is lost (the call goes on, and if it unwinds gives back nothing).
struct t_made {
  void* p;
  size_t n;
  size_t order;
};
__attribute__((tls_model("initial-exec"))) thread_local int tl_recording = 0;
__attribute__((tls_model("initial-exec"))) thread_local t_made* tl_made = nullptr;
__attribute__((tls_model("initial-exec"))) thread_local size_t tl_nmade = 0;
__attribute__((tls_model("initial-exec"))) thread_local size_t tl_capmade = 0;
__attribute__((tls_model("initial-exec"))) thread_local bool tl_madelost = false;
__attribute__((tls_model("initial-exec"))) thread_local mpfr_exp_t tl_emin = 0, tl_emax = 0;

void made(void* p, size_t n) {
  if (tl_madelost) return;
  if (tl_nmade == tl_capmade) {
    const size_t cap = tl_capmade ? 2 * tl_capmade : 64;
    auto* grown = static_cast<t_made*>(zlk_trycalloc(cap, sizeof(t_made)));
    if (!grown) {
      tl_madelost = true;
      return;
    }
    if (tl_nmade) memcpy(grown, tl_made, tl_nmade * sizeof(t_made));
    free(tl_made);
    tl_made = grown;
    tl_capmade = cap;
  }
  tl_made[tl_nmade] = {p, n, tl_nmade};
  ++tl_nmade;
}

// The call unwound: MPFR's caches and pools go first (their blocks, some
// made by the call, are freed as the record notes), then every block the call
// made and did not free. The record is sorted in place: nothing is allocated.
void giveback() {
  mpfr_set_emin(tl_emin);
  mpfr_set_emax(tl_emax);
  mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE);
  tl_recording = 0;
  if (tl_madelost) return;
  t_made* m = tl_made;
  std::sort(m, m + tl_nmade,
            [](const t_made& a, const t_made& b) { return a.p != b.p ? a.p < b.p : a.order < b.order; });
  for (size_t i = 0; i < tl_nmade; ++i)
    if ((i + 1 == tl_nmade || m[i + 1].p != m[i].p) && m[i].n) zlk_gmpmem_free(m[i].p, m[i].n);
}

// GMP's functions while a call records on any thread: the plain ones, and
// what the recording thread makes and frees noted. The plain ones come back
// when no call records, so that no other allocation pays for the test.
void* recalloc(size_t n) {
  void* p = zlk_gmpmem_alloc(n);
  if (tl_recording) made(p, n);
  return p;
}
void* recrealloc(void* p, size_t oldn, size_t n) {
  void* q = zlk_gmpmem_realloc(p, oldn, n);
  if (tl_recording) {
    made(p, 0);
    made(q, n);
  }
  return q;
}
void recfree(void* p, size_t n) {
  if (tl_recording) made(p, 0);
  zlk_gmpmem_free(p, n);
}
std::mutex g_recordlock;
int g_recorders = 0;
void recorders(int step) {
  std::lock_guard<std::mutex> hold(g_recordlock);
  const int was = g_recorders;
  g_recorders += step;
  if (!was) mp_set_memory_functions(recalloc, recrealloc, recfree);
  else if (!g_recorders) mp_set_memory_functions(zlk_gmpmem_alloc, zlk_gmpmem_realloc, zlk_gmpmem_free);
}

}  // namespace

void* zlk_gmpmem_alloc(size_t n) { return fresh(n); }

void* zlk_gmpmem_spare(size_t n, bool smallblock) {
  if (!tl_libcall || smallblock != small(n)) return nullptr;
  return spare(n);
}

void zlk_gmpmem_libcall_begin(bool record) {
  // made whole before the call, when a refusal has taken from them
  if (!spares().whole.load(std::memory_order_relaxed)) refill();
  if (!tl_libcall++ && record) {
    recorders(1);
    tl_emin = mpfr_get_emin();
    tl_emax = mpfr_get_emax();
    tl_nmade = 0;
    tl_madelost = false;
    tl_recording = 1;
  }
}

void zlk_gmpmem_libcall_end(bool returned) {
  if (tl_libcall == 1 && tl_recording) {
    if (!returned) giveback();
    tl_recording = 0;
    free(tl_made);
    tl_made = nullptr;
    tl_capmade = 0;
    recorders(-1);
  }
  --tl_libcall;
  if (tl_libcall || !tl_spared) return;
  const size_t n = tl_spared;
  tl_spared = 0;
  if (returned) zlk_nomemory(n, "fballoc_alloc");
}

void zlk_gmpmem_free(void* p, size_t n) {
  if (ownlimb(p, n)) return;  // part of its integer cell
  if (small(n)) {
    zlk_smallblock_free(p, n);
    return;
  }
  unnote(p, n);
  free(p);
}

void zlk_gmpmem_releasescratch() {
  // A temporary block of GMP starts with its link to the block made before it
  // in the same call (or null) and its own size, as GMP wrote them when it
  // got the block; a number's limbs that read so would have to point at such
  // a block too.
  const std::thread::id self = std::this_thread::get_id();
  std::vector<void*> scratch;
  {
    std::lock_guard<std::mutex> hold(g_largelock);
    auto& table = large();
    if (table.empty()) return;
    try {
      for (const auto& [p, b] : table) {
        if (b.owner != self) continue;
        const uintptr_t* w = static_cast<const uintptr_t*>(p);
        void* before = reinterpret_cast<void*>(w[0]);
        if (w[1] == b.bytes && (before == nullptr || table.count(before))) scratch.push_back(p);
      }
    } catch (const std::bad_alloc&) {
      // what was found goes
    }
    for (void* p : scratch) table.erase(p);
  }
  for (void* p : scratch) free(p);
}

void* zlk_gmpmem_realloc(void* p, size_t oldn, size_t n) {
  if (ownlimb(p, oldn)) {
    // a number outgrowing its cell's own limbs: they stay with the cell (and
    // with it when shrunk: a record of one limb in a wide cell's two would be
    // known as no cell's own)
    if (n == oldn) return p;
    void* q = zlk_gmpmem_alloc(n);
    memcpy(q, p, oldn < n ? oldn : n);
    return q;
  }
  // blocks of one slab hold the slab's whole size
  if (small(oldn) && small(n) && zlk_smallblock_size(oldn) == zlk_smallblock_size(n)) return p;
  if (!small(oldn) && !small(n)) {
    void* q;
    try {
      q = zlk_realloc(p, n, "fballoc_alloc");
    } catch (const t_zlk_nomemory&) {
      // inside a library call, a spare block in its place
      q = spare(n);
      if (!q) throw;
      memcpy(q, p, oldn < n ? oldn : n);
      unnote(p, oldn);
      free(p);
      return q;
    }
    unnote(p, oldn);
    note(q, n, false);
    return q;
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
  zlk_widecellblock_free_chain(m_widecells);
  zlk_ratcellblock_free_chain(m_ratcells);
}
void t_gmpmem_chains::freecell(void* p) { freecell(p, zlk_cellblock_iswide(p)); }
void t_gmpmem_chains::freesmall(void* p, size_t n) {
  const size_t s = zlk_smallblock_size(n);
  link(m_small[s == 16 ? 0 : s == 32 ? 1 : 2], p);
}
void t_gmpmem_chains::free(void* p, size_t n) {
  if (ownlimb(p, n)) return;
  if (small(n)) {
    freesmall(p, n);
    return;
  }
  unnote(p, n);
  ::free(p);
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
// FLINT asks for 0 bytes at times and then frees the answer. Inside a library
// call (zlk_gmpmem_libcall) a refused block is a spare heap block, so that
// FLINT's call runs to its end and frees its own temporaries.
void* flintalloc(size_t n) {
  try {
    return zlk_malloc(n ? n : 1, "flint_malloc");
  } catch (const t_zlk_nomemory&) {
    if (void* q = spare(n, true)) return q;
    throw;
  }
}
void* flintcalloc(size_t count, size_t size) {
  try {
    return zlk_calloc(count ? count : 1, size ? size : 1, "flint_calloc");
  } catch (const t_zlk_nomemory&) {
    const size_t n = count > kSpareBytes || size > kSpareBytes ? SIZE_MAX : count * size;
    void* q = spare(n, true);
    if (!q) throw;
    return memset(q, 0, n);
  }
}
void* flintrealloc(void* p, size_t n) {
  try {
    return zlk_realloc(p, n ? n : 1, "flint_realloc");
  } catch (const t_zlk_nomemory&) {
    void* q = spare(n, true);
    if (!q) throw;
    // a refused realloc leaves the block as it was
    if (p) {
      const size_t had = malloc_usable_size(p);
      memcpy(q, p, had < n ? had : n);
      free(p);
    }
    return q;
  }
}
void flintfree(void* p) { free(p); }
}  // namespace

void zlk_flintmem_install(t_flintmem_setter set) { set(flintalloc, flintcalloc, flintrealloc, flintfree); }
