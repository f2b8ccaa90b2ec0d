#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <set>
#include <thread>
#include <vector>
#include "runtime/containers/zlk_termslab.h"

namespace {

// One slab for the whole test program: a process has at most a few.
t_termslab& slab() {
  static t_termslab* s = new t_termslab(48);
  return *s;
}

// Every node of a fresh block of the calling thread, in the order taken; fewer
// when the slab refuses one.
std::vector<void*> whole_block(t_termslab& s) {
  std::vector<void*> nodes;
  for (size_t i = 0; i < s.nodesperblock(); ++i) {
    void* p = s.alloc();
    if (!p) break;
    nodes.push_back(p);
  }
  return nodes;
}

// Takes nodes.size() nodes again: each above the one before, together the
// nodes made first.
void expect_made_again_in_order(t_termslab& s, std::vector<void*>& nodes, const std::set<void*>& made, int round) {
  for (size_t i = 0; i < nodes.size(); ++i) {
    nodes[i] = s.alloc();
    ASSERT_NE(nodes[i], nullptr);
    if (i) {
      ASSERT_GT(nodes[i], nodes[i - 1]) << round << " " << i;
    }
  }
  EXPECT_TRUE(std::set<void*>(nodes.begin(), nodes.end()) == made) << round;
}

// Nodes are distinct, aligned, writable over their whole size, inside a block
// past its header; more nodes than one block holds take a second block; once
// all are freed, singly or as a chain, no block holds a live node.
TEST(TermSlab, NodesAreDistinctAndInsideBlocks) {
  t_termslab& s = slab();
  const size_t n = s.nodesperblock() + 100;
  std::vector<void*> nodes;
  std::set<uintptr_t> seen;
  for (size_t i = 0; i < n; ++i) {
    void* p = s.alloc();
    ASSERT_NE(p, nullptr);
    const uintptr_t a = reinterpret_cast<uintptr_t>(p);
    EXPECT_EQ(a % 16, 0u);
    EXPECT_GE(a % t_termslab::kBlock, t_termslab::kHeader);
    EXPECT_LE(a % t_termslab::kBlock + 48, t_termslab::kBlock);
    EXPECT_TRUE(seen.insert(a).second);
    memset(p, (int)(i & 0xff), 48);
    nodes.push_back(p);
  }
  for (size_t i = 0; i < n; ++i) EXPECT_EQ(static_cast<unsigned char*>(nodes[i])[47], (unsigned char)(i & 0xff));
  // half one by one, half as one chain linked through the first word
  for (size_t i = 0; i < n / 2; ++i) s.free(nodes[i]);
  for (size_t i = n / 2; i < n; ++i) *static_cast<void**>(nodes[i]) = i + 1 < n ? nodes[i + 1] : nullptr;
  s.free_chain(nodes[n / 2]);
  s.release_thread();
  EXPECT_EQ(s.blocks(), s.spareblocks());
}

// Blocks whose nodes are all freed come back whole: after many rounds of
// allocating and freeing a few blocks' worth of nodes (freed in another order
// and by other threads), the slab holds no more blocks than one round needs.
TEST(TermSlab, FreedBlocksAreReusedOrReturned) {
  t_termslab& s = slab();
  const size_t per = s.nodesperblock();
  std::mt19937 g(5);
  int64_t after_first = -1;
  for (int round = 0; round < 12; ++round) {
    std::vector<void*> nodes(3 * per);
    for (void*& p : nodes) {
      p = s.alloc();
      ASSERT_NE(p, nullptr);
    }
    std::shuffle(nodes.begin(), nodes.end(), g);
    const int threads = 1 + round % 4;
    std::vector<std::thread> th;
    for (int k = 0; k < threads; ++k)
      th.emplace_back([&, k] {
        for (size_t i = (size_t)k; i < nodes.size(); i += (size_t)threads) s.free(nodes[i]);
        s.release_thread();
      });
    for (auto& t : th) t.join();
    s.release_thread();
    if (round == 0) after_first = s.blocks();
    EXPECT_LE(s.blocks(), after_first + 1) << round;
  }
  // Every block is empty: all of them are kept as spares or gone.
  EXPECT_EQ(s.blocks(), s.spareblocks());
}

// A thread that makes and frees a result of a third of a block again and
// again, freeing its nodes in another order than it made them and never
// handing back its state, keeps a few blocks: the nodes its list of freed
// nodes keeps from older blocks do not hold those blocks for long, and the
// empty ones are taken again instead of fresh ones.
TEST(TermSlab, RepeatedResultsKeepAFewBlocks) {
  static t_termslab* own = new t_termslab(48);
  t_termslab& s = *own;
  const size_t n = s.nodesperblock() / 3;
  std::vector<void*> nodes(n);
  for (int round = 0; round < 300; ++round) {
    for (void*& p : nodes) {
      p = s.alloc();
      ASSERT_NE(p, nullptr);
    }
    // as a product's result: mostly in the order they were made, every 25th
    // (the nodes of the outer list) last
    for (size_t i = 0; i < n; ++i)
      if (i % 25) s.free(nodes[i]);
    for (size_t i = 0; i < n; i += 25) s.free(nodes[i]);
  }
  EXPECT_LE(s.blocks() - s.spareblocks(), 3);
  EXPECT_LE(s.freshblocks(), 4);
  s.release_thread();
}

// A result freed and made again by the same thread takes the very nodes of
// the last one, whatever their number, so its pages are not faulted in anew:
// after a round that settles the thread in a block, every round gets the
// previous round's nodes back.
TEST(TermSlab, ResultMadeAgainTakesTheSameNodes) {
  t_termslab& s = slab();
  const size_t n = s.nodesperblock() / 2;
  std::vector<void*> nodes(n);
  std::set<void*> last;
  for (int round = 0; round < 4; ++round) {
    for (void*& p : nodes) {
      p = s.alloc();
      ASSERT_NE(p, nullptr);
    }
    std::set<void*> now(nodes.begin(), nodes.end());
    if (round >= 2) {
      EXPECT_TRUE(now == last) << round;
    }
    last.swap(now);
    for (size_t i = 0; i < n; ++i)
      if (i % 25) s.free(nodes[i]);
    for (size_t i = 0; i < n; i += 25) s.free(nodes[i]);
  }
  s.release_thread();
}

// The freed nodes of a thread's block come back lowest address first, so
// that a result made again is laid out as the first one was and a walk
// through it reads memory in order: a whole block freed in a random order,
// singly and as chains, is taken again node by node in rising order, every
// node once, the last node of the block among them.
TEST(TermSlab, FreedNodesOfTheBlockComeBackInOrderOfAddress) {
  t_termslab& s = slab();
  s.release_thread();
  const size_t n = s.nodesperblock();
  std::vector<void*> nodes = whole_block(s);
  ASSERT_EQ(nodes.size(), n);
  const uintptr_t block = reinterpret_cast<uintptr_t>(nodes[0]) & ~(uintptr_t)(t_termslab::kBlock - 1);
  for (void* p : nodes) ASSERT_EQ(reinterpret_cast<uintptr_t>(p) & ~(uintptr_t)(t_termslab::kBlock - 1), block);
  const std::set<void*> made(nodes.begin(), nodes.end());
  std::mt19937 g(12);
  for (int round = 0; round < 3; ++round) {
    std::shuffle(nodes.begin(), nodes.end(), g);
    for (size_t i = 0; i < n;) {
      const size_t k = std::min(n - i, (size_t)(1 + g() % 9));
      if (g() % 2) {
        for (size_t j = i; j < i + k; ++j) s.free(nodes[j]);
      } else {
        for (size_t j = i; j < i + k; ++j) *static_cast<void**>(nodes[j]) = j + 1 < i + k ? nodes[j + 1] : nullptr;
        s.free_chain(nodes[i]);
      }
      i += k;
    }
    expect_made_again_in_order(s, nodes, made, round);
    if (HasFatalFailure()) return;
  }
  for (void* p : nodes) s.free(p);
  s.release_thread();
  EXPECT_EQ(s.blocks(), s.spareblocks());
}

// Chains of neighbours, as the lists of a result made in order are: runs of
// nodes that share a word of the block's map, cross into the next word, or
// come back to a word left before (two runs side by side, their nodes taken
// in turn), with a stranger among them, a node of a thread that has ended,
// and nodes held here and there between them. The nodes freed come back
// once each, in rising order, none held among them, and the stranger's
// block is freed too.
TEST(TermSlab, ChainsOfNeighboursComeBackInOrderOfAddress) {
  t_termslab& s = slab();
  s.release_thread();
  const size_t n = s.nodesperblock();
  std::vector<void*> nodes = whole_block(s);
  ASSERT_EQ(nodes.size(), n);
  std::sort(nodes.begin(), nodes.end());
  std::mt19937 g(21);
  auto link = [](const std::vector<void*>& c) {
    for (size_t j = 0; j < c.size(); ++j) *static_cast<void**>(c[j]) = j + 1 < c.size() ? c[j + 1] : nullptr;
  };
  for (int round = 0; round < 3; ++round) {
    std::vector<std::vector<void*>> chains;
    std::vector<void*> freed;
    for (size_t i = 0; i < n;) {
      const size_t k = std::min(n - i, (size_t)(1 + g() % 150));
      std::vector<void*> run;
      for (size_t j = i; j < i + k; ++j)
        if (g() % 8) run.push_back(nodes[j]);
      i += k;
      if (run.empty()) continue;
      freed.insert(freed.end(), run.begin(), run.end());
      std::vector<void*> c;
      if (g() % 3 == 0) {
        // two runs side by side, in turn: back and forth between words
        const size_t h = run.size() / 2;
        for (size_t j = 0; j < h; ++j) c.push_back(run[j]), c.push_back(run[h + j]);
        if (run.size() % 2) c.push_back(run.back());
      } else {
        c = run;
        if (g() % 2) std::reverse(c.begin(), c.end());
      }
      chains.push_back(c);
    }
    std::shuffle(chains.begin(), chains.end(), g);
    void* other = nullptr;
    std::thread([&] { other = s.alloc(); }).join();
    ASSERT_NE(other, nullptr);
    ASSERT_FALSE(std::binary_search(nodes.begin(), nodes.end(), other));
    chains[0].insert(chains[0].begin() + (ptrdiff_t)(chains[0].size() / 2), other);
    for (const std::vector<void*>& c : chains) {
      link(c);
      s.free_chain(c[0]);
    }
    std::vector<void*> got(freed.size());
    for (void*& p : got) {
      p = s.alloc();
      ASSERT_NE(p, nullptr);
    }
    ASSERT_TRUE(got == freed) << round;  // (freed in rising order)
  }
  // the block holds no node freed: the next is another block's
  void* next = s.alloc();
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(std::binary_search(nodes.begin(), nodes.end(), next));
  s.free(next);
  for (void* p : nodes) s.free(p);
  s.release_thread();
  EXPECT_EQ(s.blocks(), s.spareblocks());
}

// A result made by one thread and freed by another list by list, as the
// lists of a series are freed (chains of a few nodes each, all but the last
// with more to come), goes back as a few long runs, not as a run a list that
// the next maker would take under the pool's lock one at a time, in the
// reverse order of the lists: a third thread that makes the next result takes
// the nodes in the order of the frees.
TEST(TermSlab, ShortChainsFreedByAnotherThreadComeBackInTheirOrder) {
  static t_termslab* own = new t_termslab(48);
  t_termslab& s = *own;
  for (const size_t chain : {size_t(1), size_t(3), size_t(10)}) {
    s.release_thread();
    // a block this thread keeps cutting from while others free and take
    // the first nodes it cut there
    std::vector<void*> nodes(600);
    for (void*& p : nodes) {
      p = s.alloc();
      ASSERT_NE(p, nullptr);
    }
    std::thread freer([&] {
      for (size_t i = 0; i < nodes.size(); i += chain) {
        const size_t e = std::min(nodes.size(), i + chain);
        for (size_t j = i; j < e; ++j) *static_cast<void**>(nodes[j]) = j + 1 < e ? nodes[j + 1] : nullptr;
        s.free_chain(nodes[i], e < nodes.size());
      }
    });
    freer.join();
    std::thread maker([&] {
      std::vector<void*> again;
      for (size_t i = 0; i < nodes.size(); ++i) {
        again.push_back(s.alloc());
        EXPECT_EQ(again.back(), nodes[i]) << "chains of " << chain << ", node " << i;
        if (again.back() != nodes[i]) break;
      }
      for (void* p : again) s.free(p);
    });
    maker.join();
  }
  s.release_thread();
  EXPECT_EQ(s.blocks(), s.spareblocks());
}

// Nodes of a thread's block that other threads freed, in any order, singly
// and as chains, come back to it lowest address first, as its own frees do:
// a result made by the workers and freed by others is made again in the
// layout of the first one, not a little more scattered each time.
TEST(TermSlab, NodesOthersFreedComeBackToTheirBlocksThreadInOrderOfAddress) {
  static t_termslab* own = new t_termslab(48);
  t_termslab& s = *own;
  std::mt19937 g(8);
  for (int round = 0; round < 3; ++round) {
    std::vector<void*> nodes(900);
    for (void*& p : nodes) {
      p = s.alloc();
      ASSERT_NE(p, nullptr);
    }
    const std::set<void*> made(nodes.begin(), nodes.end());
    std::shuffle(nodes.begin(), nodes.end(), g);
    // each freeing thread's half in pieces of 1 to 9 nodes, freed singly
    // when odd, as a chain when even
    std::vector<size_t> piece(nodes.size());
    for (size_t& n : piece) n = 1 + g() % 9;
    std::vector<std::thread> th;
    for (int k = 0; k < 2; ++k)
      th.emplace_back([&, k] {
        for (size_t i = (size_t)k * 450, e = i + 450; i < e;) {
          const size_t n = std::min(e - i, piece[i]);
          if (n % 2) {
            for (size_t j = i; j < i + n; ++j) s.free(nodes[j]);
          } else {
            for (size_t j = i; j < i + n; ++j) *static_cast<void**>(nodes[j]) = j + 1 < i + n ? nodes[j + 1] : nullptr;
            s.free_chain(nodes[i]);
          }
          i += n;
        }
        s.settle();
      });
    for (auto& t : th) t.join();
    s.settle();
    expect_made_again_in_order(s, nodes, made, round);
    if (HasFatalFailure()) return;
    for (void* p : nodes) s.free(p);
  }
  s.release_thread();
  EXPECT_EQ(s.blocks(), s.spareblocks());
}

// Nodes taken in batches are the ones taken singly: after the nodes of a
// block are freed in any order, batches of every size give them back lowest
// first, the same order as single allocations give; a batch past the freed
// ones cuts fresh nodes, distinct from them, across a block's end.
TEST(TermSlab, BatchesGiveTheNodesOfSingleAllocations) {
  t_termslab& s = slab();
  s.release_thread();
  const size_t n = s.nodesperblock();
  std::vector<void*> nodes = whole_block(s);
  ASSERT_EQ(nodes.size(), n);
  std::vector<void*> sorted = nodes;
  std::sort(sorted.begin(), sorted.end());
  std::mt19937 g(31);
  for (size_t batch : {size_t(1), size_t(7), size_t(64), n}) {
    std::shuffle(nodes.begin(), nodes.end(), g);
    for (void* p : nodes) s.free(p);
    std::vector<void*> got;
    while (got.size() < n) {
      const size_t k = std::min(batch, n - got.size());
      got.resize(got.size() + k);
      ASSERT_EQ(s.alloc_many(got.data() + got.size() - k, k), k) << batch;
    }
    EXPECT_TRUE(got == sorted) << batch;
    nodes = got;
  }
  // a scattered few freed, fewer than the batch: those lowest first, then
  // fresh nodes, none of them held
  {
    std::vector<void*> few;
    for (void* p : nodes)
      if (g() % 5 == 0) few.push_back(p);
    for (void* p : few) s.free(p);
    std::sort(few.begin(), few.end());
    std::vector<void*> got(few.size() + 9);
    ASSERT_EQ(s.alloc_many(got.data(), got.size()), got.size());
    EXPECT_TRUE(std::equal(few.begin(), few.end(), got.begin()));
    std::set<void*> all(nodes.begin(), nodes.end());
    for (size_t i = few.size(); i < got.size(); ++i) {
      EXPECT_TRUE(all.insert(got[i]).second) << i;
      memset(got[i], 0x5a, 48);
    }
    nodes.insert(nodes.end(), got.begin() + (ptrdiff_t)few.size(), got.end());
  }
  // fresh nodes past the freed ones, into a second block
  std::vector<void*> more(n / 2 + 3);
  for (size_t round = 0; round < 3; ++round) {
    ASSERT_EQ(s.alloc_many(more.data(), more.size()), more.size());
    std::set<void*> all(nodes.begin(), nodes.end());
    for (void* p : more) {
      EXPECT_TRUE(all.insert(p).second) << round;
      memset(p, 0x5a, 48);
    }
    nodes.insert(nodes.end(), more.begin(), more.end());
  }
  for (void* p : nodes) s.free(p);
  s.release_thread();
  EXPECT_EQ(s.blocks(), s.spareblocks());
}

// Nodes made and freed in any interleaving, singly or as short chains, come
// back distinct and are left untouched while they are held: the slab reads
// the links of freed nodes ahead of their turn, and a walk that went on into
// a node handed out would follow the words written there.
TEST(TermSlab, HeldNodesStayUntouchedWhateverTheOrderOfFrees) {
  t_termslab& s = slab();
  std::mt19937_64 g(44);
  std::vector<std::pair<void*, uint64_t>> held;
  std::set<void*> live;
  auto check = [](void* p, uint64_t tag) {
    for (int w = 0; w < 6; ++w)
      if (static_cast<uint64_t*>(p)[w] != tag) return false;
    return true;
  };
  auto take = [&](size_t i) {
    auto [p, tag] = held[i];
    EXPECT_TRUE(check(p, tag));
    held[i] = held.back();
    held.pop_back();
    live.erase(p);
    return p;
  };
  for (int step = 0; step < 100000; ++step) {
    const unsigned r = (unsigned)(g() % 16);
    if (held.empty() || r < (held.size() < 2000 ? 9u : 7u)) {
      void* p = s.alloc();
      ASSERT_NE(p, nullptr);
      ASSERT_TRUE(live.insert(p).second) << step;
      const uint64_t tag = g() | 1;  // odd: no node's address
      for (int w = 0; w < 6; ++w) static_cast<uint64_t*>(p)[w] = tag;
      held.push_back({p, tag});
    } else if (r < 15 || held.size() < 8) {
      s.free(take((size_t)(g() % held.size())));
    } else {
      void* chain = nullptr;
      for (int k = 0; k < 8; ++k) {
        void* p = take((size_t)(g() % held.size()));
        *static_cast<void**>(p) = chain;
        chain = p;
      }
      s.free_chain(chain);
    }
  }
  while (!held.empty()) s.free(take(held.size() - 1));
  s.release_thread();
  EXPECT_EQ(s.blocks(), s.spareblocks());
}

// Threads allocating and freeing at once never receive a node twice.
TEST(TermSlab, ConcurrentThreadsGetDistinctNodes) {
  t_termslab& s = slab();
  constexpr int kThreads = 6, kNodes = 40000;
  std::vector<std::vector<void*>> got(kThreads);
  std::atomic<int> clash{0};
  std::vector<std::thread> th;
  for (int k = 0; k < kThreads; ++k)
    th.emplace_back([&, k] {
      std::vector<void*>& mine = got[k];
      for (int i = 0; i < kNodes; ++i) {
        void* p = s.alloc();
        *static_cast<uint64_t*>(p) = (uint64_t)k << 32 | (uint64_t)i;
        mine.push_back(p);
        if (i % 3 == 2) {  // give some back at once, reused by later allocations
          s.free(mine.back());
          mine.pop_back();
        }
      }
      for (size_t i = 0; i < mine.size(); ++i)
        if (*static_cast<uint64_t*>(mine[i]) >> 32 != (uint64_t)k) ++clash;
    });
  for (auto& t : th) t.join();
  EXPECT_EQ(clash.load(), 0);
  std::set<void*> all;
  size_t total = 0;
  for (auto& v : got) {
    total += v.size();
    all.insert(v.begin(), v.end());
  }
  EXPECT_EQ(all.size(), total);
  for (auto& v : got)
    for (void* p : v) s.free(p);
  s.release_thread();
}

// Shares of a result made by several threads and freed by another one, round
// after round, the shares uneven and changing (a power whose rows the
// workers take as they come, freed by the caller): the freed nodes are taken
// again by whichever thread makes the next share, so the memory the slab
// faults in stays within twice a round's nodes, and what the makers fault
// ahead of their cuts, however many rounds there are, and every block comes
// back at the end.
TEST(TermSlab, NodesFreedByAnotherThreadAreTakenAgain) {
  static t_termslab* own = new t_termslab(48);
  t_termslab& s = *own;
  constexpr int kMakers = 4, kRounds = 150;
  constexpr size_t kRound = 12000;  // nodes a round, 576 KB
  std::vector<size_t> share(kMakers);
  std::vector<std::vector<void*>> made(kMakers);
  std::barrier sync(kMakers + 1);
  std::atomic<int> clash{0};
  std::vector<std::thread> th;
  for (int k = 0; k < kMakers; ++k)
    th.emplace_back([&, k] {
      for (int round = 0; round < kRounds; ++round) {
        sync.arrive_and_wait();  // shares set
        for (size_t i = 0; i < share[k]; ++i) {
          void* p = s.alloc();
          if (!p) break;
          static_cast<uint64_t*>(p)[1] = (uint64_t)k << 32 | i;
          made[k].push_back(p);
        }
        sync.arrive_and_wait();  // made
      }
      s.release_thread();
    });
  std::mt19937 g(31);
  int64_t most = 0;
  for (int round = 0; round < kRounds; ++round) {
    // from a tenth of an even share to nearly all of the round
    std::vector<double> w(kMakers);
    double sum = 0;
    for (double& x : w) sum += x = 0.1 + std::uniform_real_distribution<double>(0, 1)(g) * (round % 3 ? 1 : 12);
    size_t given = 0;
    for (int k = 0; k < kMakers; ++k) given += share[k] = k + 1 < kMakers ? (size_t)(kRound * w[k] / sum) : kRound - given;
    sync.arrive_and_wait();
    sync.arrive_and_wait();
    std::set<void*> all;
    for (int k = 0; k < kMakers; ++k) {
      ASSERT_EQ(made[k].size(), share[k]) << round;
      for (size_t i = 0; i < made[k].size(); ++i)
        if (static_cast<uint64_t*>(made[k][i])[1] != ((uint64_t)k << 32 | i)) ++clash;
      all.insert(made[k].begin(), made[k].end());
    }
    ASSERT_EQ(all.size(), kRound) << round;
    // as the terms of a result: the makers' shares in turns of 64 nodes,
    // every other turn singly, the others as a chain
    std::vector<size_t> at(kMakers, 0);
    for (bool left = true; left;) {
      left = false;
      for (int k = 0; k < kMakers; ++k) {
        const size_t a = at[k], b = std::min(made[k].size(), a + 64);
        if (a == b) continue;
        left = true;
        if ((a / 64 + k) % 2) {
          for (size_t i = a; i < b; ++i) s.free(made[k][i]);
        } else {
          for (size_t i = a; i < b; ++i) *static_cast<void**>(made[k][i]) = i + 1 < b ? made[k][i + 1] : nullptr;
          s.free_chain(made[k][a]);
        }
        at[k] = b;
      }
    }
    for (auto& v : made) v.clear();
    most = std::max(most, s.blocks() - s.spareblocks());
  }
  for (auto& t : th) t.join();
  EXPECT_EQ(clash.load(), 0);
  // Each maker faults its first block a window (up to 16 KB) ahead of its
  // cut, and cuts up to 64 fresh nodes between looks at the pool: how far
  // ahead it is when the others free depends on how the threads were run
  // (under load a maker was seen two windows past this). Nodes never taken
  // again would fault every round's: 150 rounds of 576 KB.
  constexpr int64_t kAhead = kMakers * ((16 << 10) + 64 * 48);
  EXPECT_LE(s.faultedbytes(), (int64_t)(3 * kRound * 48) + kAhead);
  EXPECT_LE(most, kMakers + 1);
  s.release_thread();
  EXPECT_EQ(s.blocks(), s.spareblocks());
}

// Blocks come from address space reserved many at a time: threads that take
// more blocks at once than one reservation holds each get whole blocks of
// their own, aligned, and all of them come back.
TEST(TermSlab, ManyBlocksAtOnceAreDistinct) {
  t_termslab& s = slab();
  constexpr int kThreads = 4, kBlocksEach = 10;
  const size_t per = s.nodesperblock();
  std::vector<std::vector<void*>> got(kThreads);
  std::vector<std::thread> th;
  for (int k = 0; k < kThreads; ++k)
    th.emplace_back([&, k] {
      for (size_t i = 0; i < kBlocksEach * per; ++i) got[k].push_back(s.alloc());
    });
  for (auto& t : th) t.join();
  std::set<uintptr_t> blocks;
  for (int k = 0; k < kThreads; ++k) {
    std::set<uintptr_t> mine;
    for (void* p : got[k]) {
      ASSERT_NE(p, nullptr);
      mine.insert(reinterpret_cast<uintptr_t>(p) & ~(uintptr_t)(t_termslab::kBlock - 1));
    }
    // a thread's nodes fill its blocks one after the other
    EXPECT_EQ(mine.size(), (size_t)kBlocksEach) << k;
    for (uintptr_t b : mine) EXPECT_TRUE(blocks.insert(b).second) << "block shared by two threads";
  }
  for (auto& v : got)
    for (void* p : v) s.free(p);
  s.release_thread();
  EXPECT_EQ(s.blocks(), s.spareblocks());
}

// Threads freeing many blocks' worth of nodes at once, so that blocks are set
// aside for the system while another thread returns a batch: every block
// comes back. The threads that wait yield, so that on a loaded machine a
// spinning thread does not hold the processor another one needs.
TEST(TermSlab, ConcurrentFreesReturnEveryBlock) {
  t_termslab& s = slab();
  constexpr int kThreads = 6;
  const size_t each = 2 * t_termslab::kReturnBatch * s.nodesperblock();
  std::vector<std::vector<void*>> got(kThreads);
  for (auto& v : got)
    for (size_t i = 0; i < each; ++i) v.push_back(s.alloc());
  s.release_thread();
  std::atomic<int> ready{0};
  std::vector<std::thread> th;
  for (int k = 0; k < kThreads; ++k)
    th.emplace_back([&, k] {
      ++ready;
      while (ready.load() < kThreads) std::this_thread::yield();
      for (void* p : got[k]) s.free(p);
      s.release_thread();
    });
  for (auto& t : th) t.join();
  EXPECT_EQ(s.blocks(), s.spareblocks());
}

// A chain of many blocks' worth of nodes freed at once gives its empty blocks
// back by the end of the call: beyond the kept spares, only the thread's own
// block and the block whose frees are still being counted may remain.
// Empty blocks beyond the few spares wait a while before they go back to the
// system: a result of two batches of blocks beyond the spares, freed node by
// node and made again at once, takes those blocks again, faulted in already,
// rather than fresh ones; once they have waited their time, a thread that
// settles gives them back.
TEST(TermSlab, BlocksSetAsideForTheSystemAreTakenAgain) {
  static t_termslab* own = new t_termslab(48);
  t_termslab& s = *own;
  const size_t n = (size_t)(t_termslab::kMaxSpare + 2 * t_termslab::kReturnBatch) * s.nodesperblock();
  std::vector<void*> nodes(n);
  for (void*& p : nodes) {
    p = s.alloc();
    ASSERT_NE(p, nullptr);
  }
  const int64_t fresh = s.freshblocks();
  const auto start = std::chrono::steady_clock::now();
  for (void* p : nodes) s.free(p);
  for (void*& p : nodes) {
    p = s.alloc();
    ASSERT_NE(p, nullptr);
  }
  // No block emptied by the frees can have waited its time before the last
  // allocation unless the whole took that long (a loaded machine, a thread
  // sanitizer): then blocks may rightly have gone back, and fresh ones come.
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  if (took.count() < t_termslab::kWaitMs - 50) {
    // the block whose frees are not yet counted, at most, is fresh
    EXPECT_LE(s.freshblocks() - fresh, 2);
  } else {
    std::printf("the frees and allocations took %lld ms: the reuse is not checked\n", (long long)took.count());
  }
  for (void* p : nodes) s.free(p);
  // the emptied blocks are all still set aside, unless the first of them
  // has waited its time already
  const auto all = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  if (all.count() < t_termslab::kWaitMs - 50)
    EXPECT_GE(s.blocks(), t_termslab::kMaxSpare + 2 * t_termslab::kReturnBatch - 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(t_termslab::kWaitMs + 200));
  s.settle();
  // the spares, the thread's own block, and the block whose frees the
  // settling counted (set aside only now)
  EXPECT_LE(s.blocks(), t_termslab::kMaxSpare + 2);
  s.release_thread();
  EXPECT_EQ(s.blocks(), s.spareblocks());
}

TEST(TermSlab, FreedChainReturnsItsBlocks) {
  t_termslab& s = slab();
  s.release_thread();
  const int64_t before = s.blocks() - s.spareblocks();
  const size_t n = 3 * t_termslab::kReturnBatch * s.nodesperblock();
  void* head = nullptr;
  for (size_t i = 0; i < n; ++i) {
    void* p = s.alloc();
    ASSERT_NE(p, nullptr);
    *static_cast<void**>(p) = head;
    head = p;
  }
  EXPECT_GE(s.blocks() - before, 3 * t_termslab::kReturnBatch);
  s.free_chain(head);
  EXPECT_LE(s.blocks() - s.spareblocks(), before + 2);
  s.release_thread();
  EXPECT_EQ(s.blocks(), s.spareblocks());
}

// A result that one thread made and other threads freed: once the freeing
// threads settle, the blocks they emptied go back at once, while they live
// on; once the making thread settles, it cuts its block again from the first
// node, and takes the very nodes of the result again. A node still held
// keeps the block as it is.
TEST(TermSlab, SettledThreadsTakeNodesOthersFreedAgain) {
  static t_termslab* own = new t_termslab(48);
  t_termslab& s = *own;
  const size_t per = s.nodesperblock();
  for (const bool keep : {false, true}) {
    s.release_thread();
    const int64_t before = s.blocks() - s.spareblocks();
    // a block and a half: the first retired, the second the thread's own
    std::vector<void*> nodes(per + per / 2);
    for (void*& p : nodes) {
      p = s.alloc();
      ASSERT_NE(p, nullptr);
    }
    void* kept = keep ? nodes[per + 7] : nullptr;
    std::atomic<int> settled{0};
    std::atomic<bool> checked{false};
    std::vector<std::thread> th;
    for (int k = 0; k < 2; ++k)
      th.emplace_back([&, k] {
        // the last nodes first: the frees still to count are the first block's
        for (size_t i = (size_t)k; i < nodes.size(); i += 2)
          if (void* p = nodes[nodes.size() - 1 - i]; p != kept) s.free(p);
        s.settle();
        ++settled;
        while (!checked.load()) std::this_thread::yield();
      });
    while (settled.load() < 2) std::this_thread::yield();
    // the first block is empty whatever the order of the frees; only the
    // thread's own block is held
    EXPECT_EQ(s.blocks() - s.spareblocks(), before + 1) << keep;
    checked = true;
    for (auto& t : th) t.join();
    if (kept) *static_cast<uint64_t*>(kept) = 0x5eed;
    s.settle();
    std::set<void*> last(nodes.begin() + per, nodes.end()), again;
    for (size_t i = 0; i < per / 2; ++i) {
      void* p = s.alloc();
      ASSERT_NE(p, nullptr);
      ASSERT_NE(p, kept);
      *static_cast<uint64_t*>(p) = 0;
      again.insert(p);
    }
    EXPECT_EQ(again == last, !keep);
    if (kept) {
      EXPECT_EQ(*static_cast<uint64_t*>(kept), 0x5eedu);
      s.free(kept);
    }
    for (void* p : again) s.free(p);
    s.release_thread();
    EXPECT_EQ(s.blocks(), s.spareblocks()) << keep;
  }
}

// Resident pages of the block that holds node p.
size_t resident_pages(void* p) {
  const size_t page = (size_t)sysconf(_SC_PAGESIZE);
  void* b = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(p) & ~(uintptr_t)(t_termslab::kBlock - 1));
  std::vector<unsigned char> in(t_termslab::kBlock / page);
  if (mincore(b, t_termslab::kBlock, in.data()) != 0) return SIZE_MAX;
  size_t n = 0;
  for (unsigned char c : in) n += c & 1;
  return n;
}

// A thread that makes a few nodes holds a few pages, whichever thread took the
// slab's first block (the process makes its first numbers before the kernel's
// own thread runs), and more nodes fault in windows that keep within twice
// what they use; a thread's later blocks are faulted in whole when taken.
TEST(TermSlab, OnlyLaterBlocksOfAThreadAreFaultedInAhead) {
  // a slab of its own each run: a slab lives as long as the process, and
  // the spare blocks of an earlier run (--gtest_repeat) are faulted in
  static std::vector<t_termslab*> runs;
  runs.push_back(new t_termslab(64));
  t_termslab& s = *runs.back();
  const size_t page = (size_t)sysconf(_SC_PAGESIZE);
  void* here = s.alloc();
  ASSERT_NE(here, nullptr);
  EXPECT_LE(resident_pages(here), 2u);
  std::vector<void*> more;
  for (size_t used : {size_t(20) << 10, size_t(100) << 10, size_t(300) << 10}) {
    while (more.size() * 64 < used) more.push_back(s.alloc());
    const size_t held = resident_pages(here);
    EXPECT_GE(held, used / page) << used;
    EXPECT_LE(held, 2 * (used / page) + 2) << used;
  }
  for (void* p : more) s.free(p);
  std::vector<void*> mine;
  size_t first = 0, second = 0;
  std::thread([&] {
    mine.push_back(s.alloc());
    first = resident_pages(mine[0]);
    for (size_t i = 0; i < s.nodesperblock(); ++i) mine.push_back(s.alloc());
    second = resident_pages(mine.back());
    for (void* p : mine) s.free(p);
    s.release_thread();
  }).join();
  EXPECT_LE(first, 2u) << "a thread's first block was faulted in whole";
  EXPECT_EQ(second, t_termslab::kBlock / (size_t)sysconf(_SC_PAGESIZE)) << "a later block was not faulted in";
  s.free(here);
  s.release_thread();
}

}  // namespace
