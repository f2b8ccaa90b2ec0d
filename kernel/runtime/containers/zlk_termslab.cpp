#include "runtime/containers/zlk_termslab.h"
#include "runtime/errors/zlk_error.h"
#include <fcntl.h>
#include <sys/mman.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include "runtime/system/zlk_os.h"

// A block's count of live nodes carries this bias while a thread still cuts
// nodes from it, so that it cannot reach zero before the thread has said how
// many it cut.
static constexpr int64_t kBias = int64_t(1) << 40;
// A node of a run handed back names the node this many places after it (a
// power of two), which is fetched when the node is taken again.
static constexpr int64_t kSkip = 8;
// Every so many nodes cut, a thread looks for freed nodes in the pool (a
// power of two).
static constexpr int64_t kLookPool = 64;
// The nodes of a run handed back at most.
static constexpr int64_t kRun = 1024;
// The windows of a thread's first block: from 4 KB to 16 KB. Every worker
// has a first block of each slab it uses, and holds what its last window
// faulted in beyond its nodes.
static constexpr size_t kFirstWindow = size_t(4) << 10, kMaxWindow = size_t(16) << 10;
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

bool g_zlk_termslab_hugepages = true;

// The windows are written a page at a time; 4 KB is the smallest page the
// target has, so a larger page is only written more than once.
static constexpr size_t kPage = size_t(4) << 10;

// Whether transparent huge pages are "always" on (read once): only then does
// a fault in a first block bring in 2 MB that a thread building a few terms
// would hold. Unreadable: assume they are.
static bool hugepages_unasked() {
  static const bool always = [] {
    const int fd = open("/sys/kernel/mm/transparent_hugepage/enabled", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    char buf[128];
    const ssize_t n = read(fd, buf, sizeof buf - 1);
    const bool closed = close(fd) == 0;
    if (n <= 0 || !closed) return true;
    buf[n] = 0;
    return strstr(buf, "[always]") != nullptr;
  }();
  return always;
}

// Blocks set aside for the system wait a while, faulted in, before they go:
// a large result freed and made again soon after takes them again rather
// than fresh blocks that the system zeroes. At most this many wait.
static constexpr int64_t kMaxWaiting = 512;
// Every so many chains freed while blocks wait, a thread looks whether the
// oldest is due (a power of two).
static constexpr int64_t kLookDue = 64;
static constexpr int64_t kNever = INT64_MAX;

static int64_t now_ms() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return (int64_t)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

// The waiters read the flag until it is clear, and only then try to take it
// (a waiter that wrote the line on every try took it from the holder); one
// that has waited a while gives its processor up, since on a loaded machine
// the holder may be the thread that waits for it. Eight workers taking freed
// nodes spent a quarter of a product spinning here.
static inline void lock(std::atomic_flag& f) {
  for (int spins = 0; f.test_and_set(std::memory_order_acquire);) {
    while (f.test(std::memory_order_relaxed)) {
      if (++spins < 256) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
      } else {
        sched_yield();
        spins = 0;
      }
    }
  }
}
static inline void unlock(std::atomic_flag& f) { f.clear(std::memory_order_release); }

struct t_termslab::t_blockhead {
  std::atomic<int64_t> live;
  // Nodes of the block freed by other threads while one cuts from it, for
  // any thread to take again: runs of nodes linked through their first word,
  // each run's first node linking the next run by its second word; the
  // block's own address once no thread cuts from it.
  std::atomic<void*> back;
  // Whether a thread cuts from the block: set by it before any other thread
  // sees a node of the block, cleared under the lock of the pool; and the
  // block's place in the pool, or -1 (under the lock).
  std::atomic<bool> owned;
  int pooled;
  t_blockhead* next;  // in the spare list
  int64_t since;      // when it was set aside for the system (ms)
  const t_termslab* slab;  // the slab the block belongs to, for life
};
static_assert(sizeof(t_termslab::t_blockhead) <= t_termslab::kHeader, "block header");

struct t_termslab::t_local {
  char* cur = nullptr;  // next node to cut, and the end of the block's nodes
  char* end = nullptr;
  t_blockhead* block = nullptr;
  int64_t cut = 0;
  // The freed nodes of the thread's block, a bit each in the block's map
  // (set: free): taken lowest first, they come in the order of their
  // addresses, and no allocation waits on a link in a node; the first word
  // of the map that may have a bit set.
  uint64_t* map = nullptr;
  uint64_t* low = nullptr;
  char* first = nullptr;  // the block's first node
  int64_t nfree = 0;
  // Freed nodes of other blocks, linked through their first word: at most
  // one list taken from the pool.
  void* cache = nullptr;
  // Whether the thread's exit hands back what it holds.
  bool armed = false;
  // Chains freed while blocks waited to go back to the system.
  int64_t chains = 0;
  // Nodes of another block freed in a row, linked in the order of the frees,
  // not yet given to the pool or counted as gone.
  t_blockhead* pblock = nullptr;
  void* phead = nullptr;
  void* ptail = nullptr;
  int64_t pcount = 0;
  // Whether the thread looks in the pool as soon as it has no freed nodes,
  // not only every kLookPool nodes cut.
  bool look = false;
  // The thread's first block is faulted in windows ahead of the cut, each
  // twice the last: populated up to here, the next window's size.
  char* populated = nullptr;
  size_t window = 0;
  // The last kSkip nodes of the run being handed back.
  void* recent[kSkip] = {};
};

namespace {
std::atomic<int> g_nslabs{0};
t_termslab* g_slabs[t_termslab::kMaxSlabs];

// The per-thread state is plain data, constant-initialised and reached
// without a call (the kernel is loaded with the program, never opened
// later); what a thread holds is given back by a second object, armed when
// the thread takes its first block.
__attribute__((tls_model("initial-exec"))) thread_local t_termslab::t_local tl_local[t_termslab::kMaxSlabs];

struct t_threadexit {
  bool armed = false;
  ~t_threadexit() {
    const int n = g_nslabs.load(std::memory_order_acquire);
    for (int i = 0; i < n && i < t_termslab::kMaxSlabs; ++i) g_slabs[i]->release_thread();
  }
};
thread_local t_threadexit tl_exit;
}  // namespace

// The map of freed nodes follows the header, a bit a node; the nodes follow
// the map, on a line of their own.
static size_t mapbytes(size_t nodes) { return (nodes + 63) / 64 * 8; }
static size_t firstnode(size_t size) {
  const size_t most = (t_termslab::kBlock - t_termslab::kHeader) / size;
  return (t_termslab::kHeader + mapbytes(most) + 63) & ~size_t(63);
}

t_termslab::t_termslab(size_t nodesize)
    : m_size(nodesize < 2 * sizeof(void*) ? 2 * sizeof(void*) : nodesize),
      m_first(firstnode(m_size)),
      m_nodes((kBlock - m_first) / m_size),
      m_recip(((uint64_t(1) << 32) + m_size - 1) / m_size),
      m_index(g_nslabs.load()) {
  if (m_index >= kMaxSlabs) abort();
  g_slabs[m_index] = this;
  g_nslabs.fetch_add(1, std::memory_order_release);
}

// Inline: as an exported function of the library it would be a call on
// every allocation and free.
inline t_termslab::t_local& t_termslab::local() { return tl_local[m_index]; }

static inline t_termslab::t_blockhead* blockof(const void* p) {
  return reinterpret_cast<t_termslab::t_blockhead*>(reinterpret_cast<uintptr_t>(p) & ~(uintptr_t)(t_termslab::kBlock - 1));
}

bool t_termslab::holds(const void* p) const { return blockof(p)->slab == this; }

// The second word of a freed node that starts a run.
static inline void*& nextrun(void* p) { return static_cast<void**>(p)[1]; }

inline void t_termslab::hand_back(t_local& L, void* p) {
  // Nodes freed in a row mostly share a block: handed back once per run.
  t_blockhead* b = blockof(p);
  if (b != L.pblock || L.pcount == kRun) {
    flush(L);
    L.pblock = b;
    L.phead = p;
  } else {
    *static_cast<void**>(L.ptail) = p;
  }
  L.ptail = p;
  void*& back = L.recent[L.pcount & (kSkip - 1)];
  if (L.pcount >= kSkip) static_cast<void**>(back)[1] = p;
  back = p;
  ++L.pcount;
}

// The thread's run of freed nodes of another block goes back to it: while a
// thread cuts from the block, to the block's list of nodes to take again, and
// the block to the pool of blocks with such nodes, where any thread looks
// before it cuts fresh nodes (a result made by the workers and freed by the
// caller, again and again, would otherwise fault in new pages of each
// worker's block every time; kept for the worker that made it, it would wait
// there while others make the next one); once no thread cuts from the block,
// the run counts as gone in it.
void t_termslab::flush(t_local& L) {
  t_blockhead* const b = L.pblock;
  if (!b) return;
  L.pblock = nullptr;
  *static_cast<void**>(L.ptail) = nullptr;
  void* h = b->back.load(std::memory_order_relaxed);
  for (;;) {
    if (h == b) {
      gone(b, L.pcount);
      break;
    }
    if (!h && pool_run(b, L.phead)) break;
    // onto a list that is in the pool already, without the lock
    nextrun(L.phead) = h;
    if (b->back.compare_exchange_weak(h, L.phead, std::memory_order_release, std::memory_order_relaxed)) break;
  }
  L.pcount = 0;
}

// The run from head as the whole list of block b, the block put in the pool,
// when a thread still cuts from the block. Under the lock of the pool, a
// block that a thread cuts from stays so (and mapped), and its list stays
// empty or in the pool (other threads only put runs at its head); the run
// does not keep its block once it is in the list.
bool t_termslab::pool_run(t_blockhead* b, void* head) {
  lock(m_poollock);
  if (!b->owned.load(std::memory_order_relaxed)) {
    unlock(m_poollock);
    return false;
  }
  void* h = b->back.load(std::memory_order_relaxed);
  do nextrun(head) = h;
  while (!b->back.compare_exchange_weak(h, head, std::memory_order_release, std::memory_order_relaxed));
  if (b->pooled < 0 && m_npool < kPoolBlocks) {
    b->pooled = m_npool;
    m_pool[m_npool++] = b;
    m_pooled.store(m_npool, std::memory_order_relaxed);
  }
  unlock(m_poollock);
  return true;
}

// Takes block b out of the pool (under its lock).
void t_termslab::unpool(t_blockhead* b) {
  const int i = b->pooled;
  m_pool[i] = m_pool[--m_npool];
  m_pool[i]->pooled = i;
  b->pooled = -1;
  m_pooled.store(m_npool, std::memory_order_relaxed);
}

// The whole list of the thread's own block, when it is in the pool, goes to
// the block's map; else the first run of the list of a block in the pool
// becomes the thread's list of freed nodes (which is empty). A run at a time
// of another's block, not the whole list: a thread that took more than it
// uses would keep it while others cut fresh nodes. The thread that takes
// runs holds the lock, so that the run after the first is not another's by
// then.
inline void t_termslab::take_pooled(t_local& L) {
  L.look = false;
  if (!m_pooled.load(std::memory_order_relaxed)) return;
  lock(m_poollock);
  t_blockhead* b = L.block && L.block->pooled >= 0 ? L.block : m_npool ? m_pool[m_npool - 1] : nullptr;
  if (b && b == L.block) {
    // The thread's own nodes, all of them, go to its map, to be taken lowest
    // address first as its own frees are: a result made, freed by other
    // threads and made again keeps the layout of the first one, where a
    // list in the order of their frees would scatter it a little more every
    // time (and every walk through it would wait on more of its nodes).
    void* h = b->back.exchange(nullptr, std::memory_order_acquire);
    unpool(b);
    unlock(m_poollock);
    for (void* r = h; r;) {
      void* const n = nextrun(r);
      for (void* p = r; p; p = *static_cast<void**>(p)) keep(L, p);
      r = n;
    }
    L.look = true;
    return;
  }
  if (b) {
    void* h = b->back.load(std::memory_order_acquire);
    void* n;
    do n = nextrun(h);
    while (!b->back.compare_exchange_weak(h, n, std::memory_order_acquire, std::memory_order_acquire));
    if (!n) unpool(b);
    L.cache = h;
    L.look = true;  // the next run as soon as this one is used
    arm(L);
  }
  unlock(m_poollock);
}

// Faults in the windows of the thread's first block up to its cut.
void t_termslab::populate(t_local& L) {
  char* const top = reinterpret_cast<char*>(L.block) + kBlock;
  while (L.populated < L.cur && L.populated < top) {
    const size_t n = std::min(L.window, (size_t)(top - L.populated));
    // A byte written a page, not the system's populate call: that call takes
    // the process's map lock, which every fresh worker holds for writing while
    // it maps its own memory, so a first product on all workers queued behind
    // their start. The last byte of a page lies past the block header and past
    // every node handed out (the window starts where the last one ended).
    for (size_t o = kPage - 1; o < n; o += kPage) static_cast<volatile char*>(L.populated)[o] = 0;
    L.populated += n;
    m_faulted.fetch_add((int64_t)n, std::memory_order_relaxed);
    L.window = std::min(2 * L.window, kMaxWindow);
  }
}

// The thread's exit hands back what it holds: armed once, through a flag
// reached as cheaply as the rest of its state.
void t_termslab::arm(t_local& L) {
  L.armed = true;
  tl_exit.armed = true;
}

// The lowest freed node of the thread's block, which has one.
static inline void* take_lowest(t_termslab::t_local& L, size_t size) {
  uint64_t* w = L.low;
  uint64_t x;
  while (!(x = *w)) ++w;
  *w = x & (x - 1);
  L.low = w;
  --L.nfree;
  return L.first + ((size_t)(w - L.map) * 64 + (size_t)__builtin_ctzll(x)) * size;
}

void* t_termslab::alloc() {
  t_local& L = local();
  if (L.nfree) return take_lowest(L, m_size);
  return alloc_more(L);
}

// The freed nodes a word of the map at a time, in the order take_lowest
// gives them: the map's word, its place and the count held in registers (the
// stores to out might be the thread's fields for the compiler, which then
// read them again after each node: a chain through memory per node).
size_t t_termslab::alloc_many(void** out, size_t n) {
  t_local& L = local();
  size_t k = 0;
  while (k < n) {
    if (L.nfree) {
      uint64_t* w = L.low;
      uint64_t x;
      while (!(x = *w)) ++w;
      char* const base = L.first + (size_t)(w - L.map) * 64 * m_size;
      const size_t k0 = k;
      for (; x && k < n; x &= x - 1) out[k++] = base + (size_t)__builtin_ctzll(x) * m_size;
      L.nfree -= (int64_t)(k - k0);
      *w = x;
      L.low = w;
      continue;
    }
    void* p = alloc_more(L);
    if (!p) break;
    out[k++] = p;
  }
  return k;
}

// No freed node of the thread's block: one from the list taken from the
// pool, or a node cut. It starts on a line of 64 bytes, whatever code comes
// before it: 16 bytes in, where code added to the numeric polynomials moved
// it, its own time in the product of two sparse series of 6,188 terms
// (sparse12) rose by a sixth and the product's by 2%.
__attribute__((noinline, aligned(64))) void* t_termslab::alloc_more(t_local& L) {
  if (!L.cache && (L.look || (L.cut & (kLookPool - 1)) == 0 || L.cur == L.end)) take_pooled(L);
  if (L.nfree) return take_lowest(L, m_size);
  if (L.cache) {
    // The list runs through nodes another thread freed, out of this one's
    // cache: the node kSkip places on, which this one names in its second
    // word, is fetched now, so that no link waits for memory. The word is
    // only a hint (stale in the run's first and last nodes): a fetch never
    // faults.
    void* p = L.cache;
    L.cache = *static_cast<void**>(p);
    __builtin_prefetch(static_cast<void**>(p)[1], 1);
    return p;
  }
  if (L.cur == L.end) {
    const bool first = !L.block;
    if (L.block) retire(L.block, L.cut, 0);
    else if (!L.armed) arm(L);
    bool fresh = false;
    L.block = take_block(first, fresh);
    if (!L.block) {
      L.cur = L.end = nullptr;
      L.map = L.low = nullptr;
      L.first = nullptr;
      return nullptr;
    }
    L.first = L.cur = reinterpret_cast<char*>(L.block) + m_first;
    L.end = L.cur + m_nodes * m_size;
    L.map = L.low = reinterpret_cast<uint64_t*>(reinterpret_cast<char*>(L.block) + kHeader);
    L.cut = 0;
    // the first block's pages come in a window at a time ahead of the cut;
    // later blocks come in whole, and a block taken back is in already. The
    // windows start at the page of the first node: the map's pages after the
    // header's come in only when frees mark them.
    L.populated = first && fresh ? reinterpret_cast<char*>(L.block) + (m_first & ~(kPage - 1)) : L.end;
    L.window = kFirstWindow;
  }
  void* p = L.cur;
  L.cur += m_size;
  ++L.cut;
  if (__builtin_expect(L.cur > L.populated, 0)) populate(L);
  return p;
}

// The index of node p in the block whose first node is first, by a
// multiplication: exact for the offsets of nodes in a block (recip is
// 2^32 / size rounded up).
static inline size_t index(const char* first, uint64_t recip, const void* p) {
  return (size_t)(((uint64_t)(static_cast<const char*>(p) - first) * recip) >> 32);
}
// Node p of the thread's block, freed: its bit set.
inline void t_termslab::keep(t_local& L, void* p) {
  const size_t i = index(L.first, m_recip, p);
  uint64_t* w = L.map + (i >> 6);
  *w |= uint64_t(1) << (i & 63);
  if (w < L.low) L.low = w;
  ++L.nfree;
}

// Only nodes of the block the thread cuts from are kept for its next
// allocations (beside the list it took from the pool): nodes of older blocks, kept, reused and freed again in about
// the order they were made, would keep each of those blocks alive by a few
// nodes for a long time, and every new result would need a fresh block.
// Every freed node of that block is kept, not a few: a product repeated, or
// one freed and made again, then takes the pages of the last one rather than
// faulting in fresh ones of the block. The thread cuts a node only when none
// is kept, so what is kept is always of the block it cuts from.
// A thread that has a block has armed its exit already.
void t_termslab::free(void* p) {
  t_local& L = local();
  if (blockof(p) == L.block) {
    keep(L, p);
    return;
  }
  free_other(L, p);
}

__attribute__((noinline)) void t_termslab::free_other(t_local& L, void* p) {
  if (!L.armed) arm(L);
  hand_back(L, p);
}

// (Eight workers freeing and making again a result of 46,000 terms, its
// lists of about nine nodes, handed back 5,000 runs a product when every
// chain closed its run.)
//
// The thread's block's map is marked as keep() does, the bits of one word
// gathered in a register while the nodes stay in it (they mostly follow each
// other), with the lowest word and the count in registers too: each node's
// bit set in memory waited on the store of the one before, and a store to
// the map might be one of the thread's fields for the compiler, which read
// them again after each node.
void t_termslab::free_chain(void* p, bool more) {
  t_local& L = local();
  if (p && !L.armed) arm(L);
  const t_blockhead* const own = L.block;
  char* const first = L.first;
  uint64_t* const map = L.map;
  uint64_t* low = L.low;
  uint64_t* word = nullptr;  // the word whose bits are gathered
  uint64_t bits = 0;
  int64_t nfree = L.nfree;
  while (p) {
    void* n = *static_cast<void**>(p);
    if (blockof(p) == own) {
      const size_t i = index(first, m_recip, p);
      uint64_t* w = map + (i >> 6);
      if (w != word) {
        if (word) *word |= bits;
        word = w, bits = 0;
        if (w < low) low = w;
      }
      bits |= uint64_t(1) << (i & 63);
      ++nfree;
    } else {
      hand_back(L, p);
    }
    p = n;
  }
  if (word) *word |= bits;
  L.low = low;
  L.nfree = nfree;
  if (!more) flush(L);
  if (m_nreturn.load(std::memory_order_relaxed) && (++L.chains & (kLookDue - 1)) == 0) return_due();
}

void t_termslab::release_thread() {
  t_local& L = local();
  int64_t kept = L.nfree;  // of the thread's block
  while (L.cache) {
    void* p = L.cache;
    L.cache = *static_cast<void**>(p);
    if (blockof(p) == L.block) ++kept;
    else hand_back(L, p);
  }
  L.nfree = 0;
  L.map = L.low = nullptr;
  L.first = nullptr;
  L.look = false;
  flush(L);
  if (L.block) retire(L.block, L.cut, kept);
  L.block = nullptr;
  L.cur = L.end = nullptr;
  L.cut = 0;
  return_due();
}

void t_termslab::settle() {
  t_local& L = local();
  flush(L);
  L.look = true;
  if (m_nreturn.load(std::memory_order_relaxed)) return_due();
}

void zlk_termslab_settle() {
  const int n = g_nslabs.load(std::memory_order_acquire);
  for (int i = 0; i < n && i < t_termslab::kMaxSlabs; ++i) g_slabs[i]->settle();
}

int64_t t_termslab::spareblocks() const {
  std::atomic_flag& f = const_cast<std::atomic_flag&>(m_lock);
  lock(f);
  const int64_t n = m_nspare + m_nreturn.load(std::memory_order_relaxed);
  unlock(f);
  return n;
}

// The thread gives up its block, of which it cut cut nodes and still keeps
// kept freed ones: those and the nodes in the block's list are gone.
void t_termslab::retire(t_blockhead* b, int64_t cut, int64_t kept) {
  lock(m_poollock);
  b->owned.store(false, std::memory_order_relaxed);
  if (b->pooled >= 0) unpool(b);
  unlock(m_poollock);
  int64_t back = 0;
  for (void* r = b->back.exchange(b, std::memory_order_acq_rel); r; r = nextrun(r))
    for (void* p = r; p; p = *static_cast<void**>(p)) ++back;
  const int64_t d = cut - kept - back - kBias;
  if (b->live.fetch_add(d, std::memory_order_acq_rel) == -d) give_back(b);
}

void t_termslab::gone(t_blockhead* b, int64_t n) {
  if (b->live.fetch_sub(n, std::memory_order_acq_rel) == n) give_back(b);
}

t_termslab::t_blockhead* t_termslab::take_block(bool first, bool& fresh) {
  t_blockhead* b = nullptr;
  lock(m_lock);
  if (m_spare) {
    b = m_spare;
    m_spare = b->next;
    --m_nspare;
  } else if (m_return) {
    // set aside to go back to the system, still mapped and faulted in: the
    // last one set aside
    b = m_return;
    m_return = b->next;
    if (m_nreturn.fetch_sub(1, std::memory_order_relaxed) == 1) m_due.store(kNever, std::memory_order_relaxed);
  }
  unlock(m_lock);
  if (!b) {
    void* blk = fresh_block();
    if (!blk) return nullptr;
    fresh = true;
    // A thread's first block is faulted in a page at a time as nodes are
    // written: a thread that builds a few terms (start-up, small scripts, the
    // process's first number made before the kernel's own thread runs) then
    // neither zeroes nor holds a whole block.
    // Where the system gives huge pages unasked, the block is kept out of
    // them; elsewhere the call would only split the mapping under the map
    // lock that starting workers wait for.
    if (first) {
#ifdef MADV_NOHUGEPAGE
      if (hugepages_unasked()) madvise(blk, kBlock, MADV_NOHUGEPAGE);
#endif
    } else {
      // Faulted in now, in one piece where the system can, rather than one page
      // at a time under the node writes.
      if (madvise(blk, kBlock, MADV_POPULATE_WRITE) != 0) {
        const long page = sysconf(_SC_PAGESIZE);
        for (size_t o = 0; o < kBlock; o += (size_t)page) static_cast<volatile char*>(blk)[o] = 0;
      }
      // Huge pages are asked for only once the block is in. Asked for before,
      // each fault waits while the system compacts memory to find 2 MB: on a
      // machine with a full page cache a first large product took 3-4 times
      // as long. Asked for now, the system merges the pages in the background
      // when it can.
#ifdef MADV_HUGEPAGE
      if (g_zlk_termslab_hugepages) madvise(blk, kBlock, MADV_HUGEPAGE);
#endif
      m_faulted.fetch_add((int64_t)kBlock, std::memory_order_relaxed);
    }
    b = static_cast<t_blockhead*>(blk);
    m_blocks.fetch_add(1, std::memory_order_relaxed);
    m_fresh.fetch_add(1, std::memory_order_relaxed);
  } else {
    // the map of its last thread, which may have kept freed nodes in it
    memset(reinterpret_cast<char*>(b) + kHeader, 0, mapbytes(m_nodes));
  }
  new (b) t_blockhead;
  b->live.store(kBias, std::memory_order_relaxed);
  b->owned.store(true, std::memory_order_relaxed);
  b->back.store(nullptr, std::memory_order_relaxed);
  b->pooled = -1;
  b->next = nullptr;
  b->slab = this;
  return b;
}

// Aligned address space for blocks is taken from the system kReserve blocks at
// a time: threads that each need a block now do not queue one by one on the
// system's lock of the address space for every 2 MB. A reserved block costs
// no memory until it is handed out.
static constexpr size_t kReserve = 32;

void* t_termslab::fresh_block() {
  std::lock_guard<std::mutex> hold(m_reservelock);
  if (m_reservecur == m_reserveend) {
    const size_t want = kReserve * kBlock;
    size_t got = want;
    // Room for the alignment, trimmed off at both ends.
    void* raw = mmap(nullptr, want + kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) {
      got = kBlock;
      raw = mmap(nullptr, 2 * kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (raw == MAP_FAILED) return nullptr;
    }
    const uintptr_t r = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t a = (r + kBlock - 1) & ~(uintptr_t)(kBlock - 1);
    if (a > r) munmap(raw, a - r);
    if (r + got + kBlock > a + got) munmap(reinterpret_cast<void*>(a + got), r + got + kBlock - (a + got));
    m_reservecur = reinterpret_cast<char*>(a);
    m_reserveend = m_reservecur + got;
  }
  void* blk = m_reservecur;
  m_reservecur += kBlock;
  return blk;
}

void t_termslab::give_back(t_blockhead* b) {
  lock(m_lock);
  if (m_nspare < kMaxSpare) {
    b->next = m_spare;
    m_spare = b;
    ++m_nspare;
    unlock(m_lock);
    return;
  }
  unlock(m_lock);
  const int64_t now = now_ms();
  lock(m_lock);
  b->since = now;
  b->next = m_return;
  m_return = b;
  const int64_t n = m_nreturn.fetch_add(1, std::memory_order_relaxed) + 1;
  if (n == 1) m_due.store(now + kWaitMs, std::memory_order_relaxed);
  unlock(m_lock);
  if (n > kMaxWaiting || now >= m_due.load(std::memory_order_relaxed)) return_blocks(now);
}

void t_termslab::return_due() {
  if (!m_nreturn.load(std::memory_order_relaxed)) return;
  const int64_t now = now_ms();
  if (now >= m_due.load(std::memory_order_relaxed)) return_blocks(now);
}

// Returns the blocks that have waited their time, and the oldest beyond the
// most that may wait.
void t_termslab::return_blocks(int64_t now) {
  // Other threads may set blocks aside meanwhile: a batch at a time until none
  // is due.
  for (;;) {
    char* at[kReturnBatch];
    int64_t k = 0, i = 0, oldest = kNever;
    lock(m_lock);
    // the list runs from the last set aside to the first
    for (t_blockhead** pp = &m_return; *pp;) {
      t_blockhead* b = *pp;
      if (k < kReturnBatch && (now - b->since >= kWaitMs || i >= kMaxWaiting)) {
        at[k++] = reinterpret_cast<char*>(b);
        *pp = b->next;
      } else {
        oldest = std::min(oldest, b->since);
        pp = &b->next;
        ++i;
      }
    }
    m_nreturn.fetch_sub(k, std::memory_order_relaxed);
    m_due.store(oldest == kNever ? kNever : oldest + kWaitMs, std::memory_order_relaxed);
    unlock(m_lock);
    if (!k) return;
    // Blocks of one reservation lie side by side: each run of neighbours goes
    // back in one call, which saves the system a split of the mapping and a
    // flush of the address translations per block.
    std::sort(at, at + k);
    for (int64_t j = 0; j < k;) {
      int64_t e = j + 1;
      while (e < k && at[e] == at[e - 1] + kBlock) ++e;
      munmap(at[j], (size_t)(e - j) * kBlock);
      j = e;
    }
    m_blocks.fetch_sub(k, std::memory_order_relaxed);
  }
}

#ifdef ZLK_TERMS_FROM_HEAP
// Small blocks start on 16 bytes, cells and rational cells 8 bytes past: the
// word at offset 16 of a cell, and those at offsets 32 and 48 of a rational
// cell, are known from their address, as they are known from their block in
// the slabs.
static constexpr size_t kSmallShift = 16, kCellShift = 8;
static void* aligned_block(size_t n) {
  void* p = zlk_failalloc() ? nullptr : aligned_alloc(16, n);
  if (!p) zlk_nomemory(n, "fballoc_alloc");
  return p;
}
void* zlk_smallblock_alloc(size_t n) {
  // the whole size of the block's slab, which callers may use
  const size_t bytes = zlk_smallblock_size(n) + kSmallShift;
  void* p = zlk_failalloc() ? nullptr : aligned_alloc(16, bytes);
  if (p) return static_cast<char*>(p) + kSmallShift;
  if (void* q = zlk_refusedblock(n, true)) return q;
  zlk_nomemory(bytes, "fballoc_alloc");
}
// A batch is whole or nothing, as the slabs give it: the blocks taken before
// one is refused go back.
template <class A, class F>
static void alloc_batch(void** out, size_t n, A&& alloc, F&& release) {
  size_t k = 0;
  try {
    for (; k < n; ++k) out[k] = alloc();
  } catch (...) {
    while (k > 0) release(out[--k]);
    throw;
  }
}
void zlk_smallblock_alloc_many(size_t n, void** out, size_t count) {
  alloc_batch(out, count, [n] { return zlk_smallblock_alloc(n); }, [n](void* p) { zlk_smallblock_free(p, n); });
}
void zlk_smallblock_free(void* p, size_t) {
  if (p) ::free(static_cast<char*>(p) - kSmallShift);
}
void zlk_smallblock_free_chain(void* p, size_t n) {
  while (p) {
    void* next = *static_cast<void**>(p);
    zlk_smallblock_free(p, n);
    p = next;
  }
}
void* zlk_cellblock_alloc() { return static_cast<char*>(aligned_block(ZLK_CELLBLOCK_SIZE + kCellShift)) + kCellShift; }
void zlk_cellblock_free(void* p) {
  if (p) ::free(static_cast<char*>(p) - kCellShift);
}
void zlk_cellblock_alloc_many(void** out, size_t n) { alloc_batch(out, n, zlk_cellblock_alloc, zlk_cellblock_free); }
void zlk_cellblock_free_chain(void* p) {
  while (p) {
    void* next = *static_cast<void**>(p);
    zlk_cellblock_free(p);
    p = next;
  }
}
bool zlk_cellblock_holds(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 15) == kCellShift; }
// Wide cells start 8 bytes past too: their limbs, at offset 16, are known as
// a cell's own limb is, and both are freed alike.
void* zlk_widecellblock_alloc() {
  // (aligned_alloc takes a multiple of the alignment)
  return static_cast<char*>(aligned_block((ZLK_WIDECELLBLOCK_SIZE + kCellShift + 15) & ~size_t(15))) + kCellShift;
}
void zlk_widecellblock_free(void* p) { zlk_cellblock_free(p); }
void zlk_widecellblock_free_chain(void* p) { zlk_cellblock_free_chain(p); }
bool zlk_widecell_holds(const void* p) { return zlk_cellblock_holds(p); }
bool zlk_cellblock_iswide(const void*) { return false; }
void zlk_anycellblock_free(void* p) { zlk_cellblock_free(p); }
void* zlk_ratcellblock_alloc() {
  return static_cast<char*>(aligned_block(ZLK_RATCELLBLOCK_SIZE + kCellShift)) + kCellShift;
}
void zlk_ratcellblock_free(void* p) { zlk_cellblock_free(p); }
void zlk_ratcellblock_alloc_many(void** out, size_t n) {
  alloc_batch(out, n, zlk_ratcellblock_alloc, zlk_ratcellblock_free);
}
void zlk_ratcellblock_free_chain(void* p) { zlk_cellblock_free_chain(p); }
void* zlk_termnode_alloc() {
  void* p = zlk_malloc(ZLK_TERMNODE_SIZE, "fballoc_alloc");
  return p;
}
void zlk_termnode_free(void* p) { ::free(p); }
void zlk_termnode_alloc_many(void** out, size_t n) { alloc_batch(out, n, zlk_termnode_alloc, zlk_termnode_free); }
void zlk_termnode_free_chain(void* p, bool) {
  while (p) {
    void* n = *static_cast<void**>(p);
    ::free(p);
    p = n;
  }
}
#else
namespace {
// Made on first use, or before anything else in the process by the first
// caller (the numbers' memory functions); never destroyed, like the nodes'.
std::atomic<t_termslab*> g_small16{nullptr};
t_termslab* g_small32 = nullptr;
t_termslab* g_cells = nullptr;
t_termslab* g_small64 = nullptr;
t_termslab* g_ratcells = nullptr;
t_termslab* g_widecells = nullptr;
std::once_flag g_smallmade;

inline void make_smallslabs() {
  std::call_once(g_smallmade, [] {
    g_ratcells = new t_termslab(ZLK_RATCELLBLOCK_SIZE);
    g_widecells = new t_termslab(ZLK_WIDECELLBLOCK_SIZE);
    g_small64 = new t_termslab(64);
    g_small32 = new t_termslab(32);
    g_cells = new t_termslab(ZLK_CELLBLOCK_SIZE);
    g_small16.store(new t_termslab(16), std::memory_order_release);
  });
}
inline t_termslab& smallslab(size_t n) {
  t_termslab* s = g_small16.load(std::memory_order_acquire);
  if (__builtin_expect(!s, 0)) {
    make_smallslabs();
    s = g_small16.load(std::memory_order_acquire);
  }
  return n <= 16 ? *s : n <= 32 ? *g_small32 : *g_small64;
}
inline t_termslab& cellslab() {
  if (__builtin_expect(!g_small16.load(std::memory_order_acquire), 0)) make_smallslabs();
  return *g_cells;
}
inline t_termslab& widecellslab() {
  if (__builtin_expect(!g_small16.load(std::memory_order_acquire), 0)) make_smallslabs();
  return *g_widecells;
}
inline t_termslab& ratcellslab() {
  if (__builtin_expect(!g_small16.load(std::memory_order_acquire), 0)) make_smallslabs();
  return *g_ratcells;
}
// A block of the slab, or error 436 (bytes asked for).
void* alloc_one(t_termslab& slab, size_t bytes) {
  void* p = slab.alloc();
  if (!p) zlk_nomemory(bytes, "fballoc_alloc");
  return p;
}
// n blocks of the slab, whole or nothing: those taken before it ran out go
// back, and error 436 (bytes asked for).
void alloc_whole(t_termslab& slab, void** out, size_t n, size_t bytes) {
  const size_t k = slab.alloc_many(out, n);
  if (k == n) return;
  for (size_t i = 0; i < k; ++i) slab.free(out[i]);
  zlk_nomemory(bytes, "fballoc_alloc");
}
}  // namespace

void* zlk_cellblock_alloc() { return alloc_one(cellslab(), ZLK_CELLBLOCK_SIZE); }
void zlk_cellblock_alloc_many(void** out, size_t n) { alloc_whole(cellslab(), out, n, ZLK_CELLBLOCK_SIZE * n); }
void zlk_cellblock_free(void* p) {
  if (p) cellslab().free(p);
}
void zlk_cellblock_free_chain(void* p) {
  if (p) cellslab().free_chain(p);
}
bool zlk_cellblock_holds(const void* p) {
  // one read of the block's header for both slabs: GMP asks at every free
  const t_termslab* cells = &cellslab();
  const t_termslab* s = blockof(p)->slab;
  return s == cells || s == g_ratcells;
}

void* zlk_widecellblock_alloc() { return alloc_one(widecellslab(), ZLK_WIDECELLBLOCK_SIZE); }
void zlk_widecellblock_free(void* p) {
  if (p) widecellslab().free(p);
}
void zlk_widecellblock_free_chain(void* p) {
  if (p) widecellslab().free_chain(p);
}
// (GMP's limbs of 16 bytes come from the slab of 16, whose blocks have the
// same header)
bool zlk_widecell_holds(const void* p) { return blockof(p)->slab == g_widecells; }
bool zlk_cellblock_iswide(const void* p) { return blockof(p)->slab == g_widecells; }
void zlk_anycellblock_free(void* p) {
  if (p) (blockof(p)->slab == g_widecells ? widecellslab() : cellslab()).free(p);
}

void* zlk_ratcellblock_alloc() { return alloc_one(ratcellslab(), ZLK_RATCELLBLOCK_SIZE); }
void zlk_ratcellblock_alloc_many(void** out, size_t n) {
  alloc_whole(ratcellslab(), out, n, ZLK_RATCELLBLOCK_SIZE * n);
}
void zlk_ratcellblock_free(void* p) {
  if (p) ratcellslab().free(p);
}
void zlk_ratcellblock_free_chain(void* p) {
  if (p) ratcellslab().free_chain(p);
}

void* zlk_smallblock_alloc(size_t n) {
  void* p = smallslab(n).alloc();
  if (!p && (p = zlk_refusedblock(n, true)) == nullptr) zlk_nomemory(n, "fballoc_alloc");
  return p;
}
void zlk_smallblock_alloc_many(size_t n, void** out, size_t count) { alloc_whole(smallslab(n), out, count, n * count); }
void zlk_smallblock_free(void* p, size_t n) {
  if (p) smallslab(n).free(p);
}
void zlk_smallblock_free_chain(void* p, size_t n) {
  if (p) smallslab(n).free_chain(p);
}

static t_termslab& termslab() {
  // Never destroyed: series may still be freed while the process ends.
  static t_termslab* slab = new t_termslab(ZLK_TERMNODE_SIZE);
  return *slab;
}
void* zlk_termnode_alloc() { return alloc_one(termslab(), ZLK_TERMNODE_SIZE); }
void zlk_termnode_alloc_many(void** out, size_t n) { alloc_whole(termslab(), out, n, ZLK_TERMNODE_SIZE * n); }
void zlk_termnode_free(void* p) { termslab().free(p); }
void zlk_termnode_free_chain(void* p, bool more) { termslab().free_chain(p, more); }
#endif
