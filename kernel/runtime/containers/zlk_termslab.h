// Storage of the term nodes of sparse polynomials: fixed-size nodes cut from
// 2 MB blocks (transparent huge pages where the system has them, faulted in
// when the block is taken), each thread cutting from a block of its own.
//
// A freed node of the block the freeing thread cuts from is marked in that
// block's map, from which the thread's next allocations take it again. Nodes
// of a block another thread cuts from go back to a list of the block, and the
// block to a pool of the slab, where any thread takes such a list before it
// cuts fresh nodes; other nodes are counted as gone in their block. A block
// whose every node is gone is kept for reuse, a few of them, or returned to
// the system whole, neighbouring blocks together, once it has waited a while
// unused. Any thread may free any node.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

// Whether new blocks ask for huge pages (on by default; the benchmark compares).
extern bool g_zlk_termslab_hugepages;

class t_termslab {
 public:
  static constexpr size_t kBlock = size_t(1) << 21;  // bytes of a block, and its alignment
  static constexpr size_t kHeader = 64;              // block header, before the first node

  explicit t_termslab(size_t nodesize);
  t_termslab(const t_termslab&) = delete;
  t_termslab& operator=(const t_termslab&) = delete;

  // A node of the slab's size, or null when the system has no memory left.
  void* alloc();
  // Up to n nodes into out, the ones alloc() would give one by one; how many
  // (fewer only when the system has no memory left).
  size_t alloc_many(void** out, size_t n);
  void free(void* p);
  // Frees a chain of nodes linked through their first word. more: the caller
  // frees more chains of the same series right after, so the run of another
  // block's nodes handed back stays open past this one, to be closed by the
  // last chain (a run a list, lists of a few nodes each, would be taken again
  // a list at a time under the pool's lock, in the reverse order of the lists).
  void free_chain(void* first, bool more = false);

  size_t nodesize() const { return m_size; }
  // Whether p, an address inside a block of any slab, lies in one of this one.
  bool holds(const void* p) const;
  size_t nodesperblock() const { return m_nodes; }
  // Blocks taken from the system and not returned; blocks kept empty for
  // reuse (spares, and those waiting to go back to the system).
  int64_t blocks() const { return m_blocks.load(std::memory_order_relaxed); }
  int64_t spareblocks() const;
  // Blocks ever taken from the system (each faulted in, that is zeroed, once).
  int64_t freshblocks() const { return m_fresh.load(std::memory_order_relaxed); }
  // Bytes of those blocks ever faulted in ahead of the nodes: a thread's first
  // block window by window, its later fresh ones whole.
  int64_t faultedbytes() const { return m_faulted.load(std::memory_order_relaxed); }
  // The calling thread gives back its block and its list of freed nodes, so
  // that blocks whose nodes are all gone can go (threads do it when they end).
  void release_thread();
  // The calling thread hands back the frees it has not handed back yet, and
  // looks in the pool as soon as it next has no freed nodes: the nodes of a
  // freed result are then taken again, not only those the thread freed
  // itself.
  void settle();

  // Per-thread state of one slab (at most kMaxSlabs slabs in a process: the
  // kernel's seven, and the eight the slab tests make of their own when one
  // process runs them all).
  struct t_local;
  struct t_blockhead;
  static constexpr int kMaxSlabs = 16;
  // Empty blocks kept, faulted in, for the next products (32 MB).
  static constexpr int64_t kMaxSpare = 16;
  // Empty blocks set aside before they go back to the system together.
  static constexpr int64_t kReturnBatch = 16;
  // How long (ms) empty blocks beyond the spares wait before they go back.
  static constexpr int64_t kWaitMs = 1000;
  // Blocks the pool holds at most (those past it keep their freed nodes until
  // they are given up).
  static constexpr int kPoolBlocks = 256;

 private:
  t_local& local();
  // A spare block, or a fresh one; the thread's first is not faulted in ahead.
  t_blockhead* take_block(bool first, bool& fresh);
  void* fresh_block();
  void* alloc_more(t_local& L);
  void free_other(t_local& L, void* p);
  void keep(t_local& L, void* p);
  static void arm(t_local& L);
  void retire(t_blockhead* b, int64_t cut, int64_t kept);
  void gone(t_blockhead* b, int64_t n);
  void hand_back(t_local& L, void* p);
  void flush(t_local& L);
  bool pool_run(t_blockhead* b, void* head);
  void unpool(t_blockhead* b);
  void take_pooled(t_local& L);
  void populate(t_local& L);
  void give_back(t_blockhead* b);
  // Returns to the system the empty blocks set aside for it that are due.
  void return_blocks(int64_t now);
  void return_due();

  const size_t m_size;
  const size_t m_first;  // offset of the first node in a block
  const size_t m_nodes;  // nodes a block holds
  const uint64_t m_recip;
  const int m_index;
  std::atomic<int64_t> m_blocks{0};
  std::atomic<int64_t> m_fresh{0};
  std::atomic<int64_t> m_faulted{0};
  std::atomic_flag m_lock = ATOMIC_FLAG_INIT;  // guards the spare blocks
  t_blockhead* m_spare = nullptr;
  int64_t m_nspare = 0;
  // Empty blocks beyond the spares, returned to the system once they have
  // waited kWaitMs (looked at when blocks empty, jobs settle, and now and
  // then as chains are freed), the oldest at once beyond kMaxWaiting. The
  // count and the time the oldest is due are read without the lock.
  t_blockhead* m_return = nullptr;
  std::atomic<int64_t> m_nreturn{0};
  std::atomic<int64_t> m_due{INT64_MAX};
  // Blocks that threads cut from with freed nodes in their lists; the count
  // is read without the lock to skip an empty pool.
  std::atomic_flag m_poollock = ATOMIC_FLAG_INIT;
  int m_npool = 0;
  std::atomic<int> m_pooled{0};
  t_blockhead* m_pool[kPoolBlocks];
  std::mutex m_reservelock;  // guards the reserved address space
  char* m_reservecur = nullptr;
  char* m_reserveend = nullptr;
};

// The 48-byte term nodes of sparse polynomials, for every layer that makes,
// copies or frees them. Builds that check memory accesses take one heap
// block per node, so that the checker sees every node.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZLK_TERMS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZLK_TERMS_FROM_HEAP 1
#endif
#endif
constexpr size_t ZLK_TERMNODE_SIZE = 48;
// A node, or error 436 when memory is exhausted (zlk_nomemory: fatal outside
// a recoverable scope).
void* zlk_termnode_alloc();
// n nodes into out (a builder of many terms takes them in batches), or error
// 436 as above.
void zlk_termnode_alloc_many(void** out, size_t n);
void zlk_termnode_free(void* p);
// Frees a chain of nodes linked through their first word (a term list);
// more as for t_termslab::free_chain: the chains of one series but its last.
void zlk_termnode_free_chain(void* first, bool more = false);
// t_termslab::settle on every slab of the process for the calling thread:
// jobs do it when they start and end, so that what one job freed is taken
// again by the next.
void zlk_termslab_settle();

// Links the blocks p[0] .. p[n - 1] of one slab through their first words,
// in that order, for the frees of chains above and below: what a maker took
// ahead in a batch and did not use goes back in one call, not one a block.
// The first block, null when n is 0.
inline void* zlk_slabchain(void* const* p, size_t n) {
  if (!n) return nullptr;
  for (size_t i = 0; i + 1 < n; ++i) *static_cast<void**>(p[i]) = p[i + 1];
  *static_cast<void**>(p[n - 1]) = nullptr;
  return p[0];
}

// Small blocks of up to 64 bytes (the limbs of numbers, rational cells), cut
// from slabs of 16, 32 and 64 bytes (numbers of up to eight words: the C
// library's heap costs more, and a thread freeing blocks another one made
// contends for its arena); the size given back must be the size asked for.
// Builds that check memory accesses take them from the heap, shifted so that a
// block freed by the C library's free is reported rather than taken.
constexpr size_t ZLK_SMALLBLOCK_MAX = 64;
// The whole size of the block given for n bytes (its slab's), which callers
// may use.
constexpr size_t zlk_smallblock_size(size_t n) { return n <= 16 ? 16 : n <= 32 ? 32 : 64; }
// A block of n <= ZLK_SMALLBLOCK_MAX bytes, or error 436 as above.
void* zlk_smallblock_alloc(size_t n);
// count blocks of n bytes each into out (for many numbers made at once), or
// error 436 as above.
void zlk_smallblock_alloc_many(size_t n, void** out, size_t count);
void zlk_smallblock_free(void* p, size_t n);
// Frees a chain of blocks of n bytes each linked through their first word.
void zlk_smallblock_free_chain(void* first, size_t n);

// Blocks of 24 bytes for the cells of integers, from a slab of their own.
constexpr size_t ZLK_CELLBLOCK_SIZE = 24;
// A block, or error 436 as above.
void* zlk_cellblock_alloc();
// n blocks into out (for many integers made at once), or error 436 as above.
void zlk_cellblock_alloc_many(void** out, size_t n);
void zlk_cellblock_free(void* p);
// Frees a chain of blocks linked through their first word.
void zlk_cellblock_free_chain(void* first);
// Whether p, a small block of at most 16 bytes or a word inside a cell block
// or a rational cell block (the own limbs of numbers' cells), is one of the
// latter.
bool zlk_cellblock_holds(const void* p);

// Blocks of 32 bytes for the cells of integers of two words held in their own
// limbs (a record and two limbs), from a slab of their own. A block of 16
// bytes of GMP's limbs is a small block of 16 bytes or those limbs.
constexpr size_t ZLK_WIDECELLBLOCK_SIZE = 32;
// A block, or error 436 as above.
void* zlk_widecellblock_alloc();
void zlk_widecellblock_free(void* p);
// Frees a chain of blocks linked through their first word.
void zlk_widecellblock_free_chain(void* first);
// Whether p, two limbs of a number (16 bytes), are the own limbs of a wide
// cell rather than a small block.
bool zlk_widecell_holds(const void* p);
// Whether p, a cell of either size, is a wide one where the two are freed
// differently (builds that check memory accesses free both alike: false).
bool zlk_cellblock_iswide(const void* p);
// Frees a cell of either size.
void zlk_anycellblock_free(void* p);

// Blocks of 56 bytes for the cells of GMP rationals (a record and two own
// limbs, at offsets 32 and 48), from a slab of their own.
constexpr size_t ZLK_RATCELLBLOCK_SIZE = 56;
// A block, or error 436 as above.
void* zlk_ratcellblock_alloc();
// n blocks into out (for many fractions made at once), or error 436 as above.
void zlk_ratcellblock_alloc_many(void** out, size_t n);
void zlk_ratcellblock_free(void* p);
// Frees a chain of blocks linked through their first word.
void zlk_ratcellblock_free_chain(void* first);
