// Atomic primitives, lock-free lists and the work-stealing deque.
#include <gtest/gtest.h>
#include <atomic>
#include <climits>
#include <memory>
#include <thread>
#include <vector>
#include "parallel/queue.h"
#include "parallel/topbotdeque.h"
#include "parallel/velta.h"
#include "parallel/velta_atomic.h"

namespace {

TEST(VeltaAtomic, CountersAndExchanges) {
  int32_t c = 0;
  EXPECT_EQ(atomic_inc32(&c), 0);
  EXPECT_EQ(c, 1);
  EXPECT_TRUE(atomic_dec32(&c));
  EXPECT_EQ(c, 0);
  // The result tells whether the count reached zero: 1 to 0 gave true, 2 to 1 gives false. That
  // leaves 1, so adding -5 ends at -4.
  c = 2;
  EXPECT_FALSE(atomic_dec32(&c));
  atomic_add(&c, -5);
  EXPECT_EQ(c, -4);
  int64_t w = INT64_MIN + 1;
  atomic_add(&w, int64_t(-1));
  EXPECT_EQ(w, INT64_MIN);

  int64_t s = 7;
  EXPECT_FALSE(atomic_compare_and_swap(&s, 6, 9));
  EXPECT_EQ(s, 7);
  EXPECT_TRUE(atomic_compare_and_swap(&s, 7, -9));
  EXPECT_EQ(s, -9);

  // The last argument receives what the word holds after the attempt: the unchanged 3 when the
  // expected 4 does not match, the new 5 once the exchange succeeds.
  uint64_t u = 3, out = 0;
  EXPECT_EQ(CASRETURN(&u, 4, 5, &out), 0);
  EXPECT_EQ(out, 3u);
  EXPECT_EQ(CASRETURN(&u, 3, 5, &out), 1);
  EXPECT_EQ(out, 5u);
}

TEST(VeltaAtomic, LowestSetBit) {
  // Positions count from one, and 0 means that no bit is set. 12 is binary 1100, so its lowest set
  // bit is the third; 0x00F0F000 starts at bit 12 and gives 13. INT_MIN and -1 check that the sign
  // bit is treated as an ordinary bit.
  const struct {
    int32_t v;
    int want;
  } cases[] = {{0, 0},        {1, 1},        {2, 2},           {12, 3},          {0x80, 8},
               {0x100, 9},    {0x8000, 16},  {0x10000, 17},    {0x1000000, 25},  {0x40000000, 31},
               {INT_MIN, 32}, {-1, 1},       {0x00F0F000, 13}};
  for (const auto& c : cases) EXPECT_EQ(zlk_ffs(c.v), c.want) << c.v;
  EXPECT_EQ(zlk_ffsl(1L << 40), 0);  // only the low 32 bits count
  EXPECT_EQ(zlk_ffsl((1L << 40) | 4), 3);
}

TEST(VeltaAtomic, SixteenByteExchange) {
  if (!VELTA_haveCAS2()) GTEST_SKIP() << "no 16-byte compare-and-swap";
  // The 16-byte exchange needs an operand on a 16-byte boundary. The first attempt matches only
  // the low half (10, but 21 against 20), and neither half may change then.
  alignas(16) uint64_t unit[2] = {10, 20};
  EXPECT_EQ(CAS2(unit, 10, 21, 1, 2), 0);
  EXPECT_EQ(unit[0], 10u);
  EXPECT_EQ(unit[1], 20u);
  EXPECT_EQ(CAS2(unit, 10, 20, 1, 2), 1);
  EXPECT_EQ(unit[0], 1u);
  EXPECT_EQ(unit[1], 2u);
}

// Both modes of the free list: 16-byte exchange and emulated LL/SC.
class StlifoTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (GetParam() && !VELTA_haveCAS2()) GTEST_SKIP() << "no 16-byte compare-and-swap";
    // The mode is a process-wide flag, and a list has its mode fixed once tlifo_init2 has run, so
    // the flag is set here, before a test body creates its list. TearDown puts the old value back
    // for the tests that follow.
    m_saved = g_have_runtimecas2;
    g_have_runtimecas2 = GetParam();
  }
  void TearDown() override { g_have_runtimecas2 = m_saved; }
  // Keeps this 0 when SetUp skips before saving; GoogleTest still calls TearDown then, which
  // writes the 0 to the flag.
  int m_saved = 0;
};

TEST_P(StlifoTest, LastInFirstOut) {
  stlifo l;
  // Three participants, so the indices passed as first argument to push and pop run from 0 to 2.
  // The nodes stay the test's own: the list only links them through m_next.
  tlifo_init2(3, &l);
  EXPECT_EQ(l.m_cas2, GetParam());
  // the emulation's arrays exist in the emulated mode only
  EXPECT_EQ(l.m_llsc.m_buffers == nullptr, GetParam() != 0);
  EXPECT_EQ(tlifo_pop(1, &l), nullptr);
  EXPECT_TRUE(tlifo_isempty(1, &l));
  objlist2 nodes[3];
  for (auto& n : nodes) tlifo_push(2, &l, &n);
  EXPECT_FALSE(tlifo_isempty(0, &l));
  // Participant 2 pushed all the nodes, but the pops go through 2, 1 and 0 in turn: a node may be
  // taken by another participant than the one that pushed it. The popped node must come back with
  // its link cleared.
  for (int i = 2; i >= 0; i--) {
    objlist2* p = tlifo_pop(i % 3, &l);
    ASSERT_EQ(p, &nodes[i]);
    EXPECT_EQ(p->m_next.load(), nullptr);
  }
  EXPECT_EQ(tlifo_pop(0, &l), nullptr);
  EXPECT_TRUE(tlifo_isempty(2, &l));
  tlifo_release(&l);
}

// Threads pop nodes and push them back, each with its own participant index;
// a reused node slipping past the change counter (or a lost store-conditional)
// would lose or duplicate nodes.
TEST_P(StlifoTest, ConcurrentPopPushKeepsEveryNode) {
  const int kThreads = 4, kNodes = 64, kRounds = 20000;
  stlifo l;
  // One index more than there are threads: 0 belongs to the main thread, which fills the list
  // before the others start and drains it after they are joined; 1 to 4 belong to the threads.
  tlifo_init2(kThreads + 1, &l);
  std::vector<objlist2> nodes(kNodes);
  for (auto& n : nodes) tlifo_push(0, &l, &n);
  std::vector<std::thread> threads;
  for (int t = 1; t <= kThreads; t++)
    threads.emplace_back([&, t] {
      // Each of the four slots alternates between popping a node and pushing it back four rounds
      // later. At most 4 * 4 = 16 of the 64 nodes are out at once, so the contention is on a list
      // that still has entries.
      objlist2* held[4] = {};
      for (int r = 0; r < kRounds; r++) {
        int k = r % 4;
        if (held[k]) {
          tlifo_push(t, &l, held[k]);
          held[k] = nullptr;
        } else {
          held[k] = tlifo_pop(t, &l);
        }
      }
      for (auto* h : held)
        if (h) tlifo_push(t, &l, h);
    });
  for (auto& th : threads) th.join();
  // A lost node leaves a 0 here and a duplicated one a 2. The range check comes before the count
  // so that a stray pointer cannot index outside the vector.
  std::vector<int> seen(kNodes, 0);
  while (objlist2* p = tlifo_pop(0, &l)) {
    ptrdiff_t i = p - nodes.data();
    ASSERT_TRUE(i >= 0 && i < kNodes);
    seen[i]++;
  }
  for (int i = 0; i < kNodes; i++) EXPECT_EQ(seen[i], 1) << "node " << i;
  tlifo_release(&l);
}

INSTANTIATE_TEST_SUITE_P(Modes, StlifoTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "cas2" : "llsc"; });

TEST(StlifoSingleConsumer, PopAllReversesAndEmpties) {
  stlifo_singleconsumer l;
  tlifo_singleconsumer_init2(&l);
  EXPECT_EQ(tlifo_singleconsumer_popall(&l), nullptr);
  objlist2 a, b, c;
  for (objlist2* n : {&a, &b, &c}) tlifo_singleconsumer_push(&l, n);
  // The whole chain is detached in one call and stays linked, newest first: pushed a, b, c, it
  // reads c, b, a and ends in null. The caller then owns the nodes, which is why a and b can be
  // pushed again below.
  objlist2* h = tlifo_singleconsumer_popall(&l);
  EXPECT_TRUE(tlifo_singleconsumer_isempty(&l));
  ASSERT_EQ(h, &c);
  ASSERT_EQ(h->m_next.load(), &b);
  ASSERT_EQ(h->m_next.load()->m_next.load(), &a);
  EXPECT_EQ(a.m_next.load(), nullptr);

  for (objlist2* n : {&a, &b}) tlifo_singleconsumer_push(&l, n);
  EXPECT_EQ(tlifo_singleconsumer_pop(&l), &b);
  EXPECT_EQ(b.m_next.load(), nullptr);
  EXPECT_EQ(tlifo_singleconsumer_pop(&l), &a);
  EXPECT_EQ(tlifo_singleconsumer_pop(&l), nullptr);
}

// ---------------------------------------------------------------- deque

void* task(uintptr_t i) { return (void*)(i + 1); }

struct DequeTest : ::testing::Test {
  void SetUp() override {
    d.reset(new topbotdeque);
    ttopbotdeque_init(d.get());
  }
  // Top and tag are two parts of the one atomic value m_age, while bottom is a separate word.
  uint32_t top() { return ttopbotdeque_top(d->m_age.load()); }
  uint32_t tag() { return ttopbotdeque_tag(d->m_age.load()); }
  uint32_t bottom() { return d->m_bot.load(); }
  // The deque holds TOPBOTDEQUE_SIZE - 1 tasks. A failed ASSERT in this helper leaves only the
  // helper; the calling test goes on.
  void fill() {
    for (uint32_t i = 0; i < TOPBOTDEQUE_SIZE - 1; i++) ASSERT_EQ(ttopbotdeque_push(d.get(), task(i)), 1) << i;
  }
  std::unique_ptr<topbotdeque> d;
};

TEST_F(DequeTest, OwnerIsLifoThiefIsFifo) {
  // First argument 0 pops as the owner, from the bottom; another number pops as a thief, from the
  // top. With 0 to 3 pushed, the takes alternate: thief 0, owner 3, thief 1, owner 2.
  for (uintptr_t i = 0; i < 4; i++) ttopbotdeque_push(d.get(), task(i));
  EXPECT_EQ(ttopbotdeque_pop(1, 0, d.get()), task(0));
  EXPECT_EQ(ttopbotdeque_pop(0, 0, d.get()), task(3));
  EXPECT_EQ(ttopbotdeque_pop(2, 0, d.get()), task(1));
  EXPECT_EQ(ttopbotdeque_pop(0, 0, d.get()), task(2));
  EXPECT_EQ(ttopbotdeque_pop(0, 0, d.get()), nullptr);
  EXPECT_EQ(ttopbotdeque_pop(1, 0, d.get()), nullptr);
  EXPECT_TRUE(ttopbotdeque_isempty(d.get()));
}

TEST_F(DequeTest, FullDequeRefusesAndStaysUnchanged) {
  fill();
  EXPECT_EQ(ttopbotdeque_push(d.get(), task(99999)), 0);
  EXPECT_EQ(bottom(), TOPBOTDEQUE_SIZE - 1);
  EXPECT_EQ(top(), 0u);
  EXPECT_EQ(ttopbotdeque_pop(0, 0, d.get()), task(TOPBOTDEQUE_SIZE - 2));
}

TEST_F(DequeTest, DrainedAtTheEndRestartsAtZeroWithNewTag) {
  fill();
  for (uint32_t i = 0; i < TOPBOTDEQUE_SIZE - 1; i++) ASSERT_EQ(ttopbotdeque_pop(1, 0, d.get()), task(i));
  // Steals move only top, so bottom still stands at the end and the next push has to restart at
  // slot 0. The tag must change with it: a thief that read the old age could otherwise succeed
  // with its exchange once top has the same index again.
  uint32_t before = tag();
  EXPECT_EQ(ttopbotdeque_push(d.get(), task(7)), 1);
  EXPECT_EQ(d->slot(0).load(), task(7));
  EXPECT_EQ(bottom(), 1u);
  EXPECT_EQ(top(), 0u);
  EXPECT_NE(tag(), before);
  EXPECT_EQ(ttopbotdeque_pop(3, 0, d.get()), task(7));
}

TEST_F(DequeTest, OneEntryLeftAtTheEndStillRefuses) {
  fill();
  // The slots freed at the front are not reused while an entry remains, since the indices do not
  // wrap round; only an empty deque restarts at zero.
  for (uint32_t i = 0; i < TOPBOTDEQUE_SIZE - 2; i++) ASSERT_NE(ttopbotdeque_pop(1, 0, d.get()), nullptr);
  EXPECT_EQ(ttopbotdeque_push(d.get(), task(1)), 0);
  EXPECT_EQ(ttopbotdeque_pop(1, 0, d.get()), task(TOPBOTDEQUE_SIZE - 2));
}

TEST_F(DequeTest, OwnerPopOnEmptiedDequeResets) {
  EXPECT_EQ(ttopbotdeque_pop(0, 0, d.get()), nullptr);  // bottom 0: nothing changes
  EXPECT_EQ(tag(), 0u);
  for (uintptr_t i = 0; i < 3; i++) ttopbotdeque_push(d.get(), task(i));
  for (int i = 0; i < 3; i++) ASSERT_NE(ttopbotdeque_pop(1, 0, d.get()), nullptr);
  uint32_t before = tag();
  ASSERT_EQ(top(), 3u);
  EXPECT_EQ(ttopbotdeque_pop(0, 0, d.get()), nullptr);
  EXPECT_EQ(top(), 0u);
  EXPECT_EQ(bottom(), 0u);
  EXPECT_NE(tag(), before);
  // The last entry taken by the owner also resets.
  ttopbotdeque_push(d.get(), task(5));
  // Read again because the reset above changed the tag. Here top is 0 before and after, so the tag
  // alone tells a thief that had already looked at this entry that it is gone.
  before = tag();
  EXPECT_EQ(ttopbotdeque_pop(0, 0, d.get()), task(5));
  EXPECT_EQ(top(), 0u);
  EXPECT_EQ(bottom(), 0u);
  EXPECT_NE(tag(), before);
}

// Owner and thief race for the only entry: exactly one gets it. A thread that waits for
// its turn yields: on a loaded machine of two processors, a bare spin holds the
// processor the other thread needs until its time slice ends.
TEST_F(DequeTest, LastEntryGoesToExactlyOne) {
  const int kRounds = 3000;
  std::atomic<int> round{0}, done{0};
  std::atomic<void*> stolen{nullptr};
  std::thread thief([&] {
    for (int r = 1; r <= kRounds; r++) {
      while (round.load() != r) std::this_thread::yield();
      stolen.store(ttopbotdeque_pop(1, 0, d.get()));
      // Stored after the result, so that the main thread, once it sees round r done, reads the
      // steal of that round and not an earlier one.
      done.store(r);
    }
  });
  int owner_wins = 0, thief_wins = 0;
  for (int r = 1; r <= kRounds; r++) {
    ttopbotdeque_push(d.get(), task(r));
    round.store(r);
    void* mine = ttopbotdeque_pop(0, 0, d.get());
    while (done.load() != r) std::this_thread::yield();
    void* theirs = stolen.load();
    // Exactly one side must hold this round's task; the next check also refuses a loser that comes
    // back with some other entry instead of null.
    ASSERT_NE(mine == task(r), theirs == task(r)) << "round " << r;
    ASSERT_TRUE(mine == nullptr || theirs == nullptr);
    owner_wins += mine != nullptr;
    thief_wins += theirs != nullptr;
    // Whoever won, the owner's pop has left the deque reset, so the next round's push goes to slot
    // 0 again.
    ASSERT_EQ(top(), 0u);
    ASSERT_EQ(bottom(), 0u);
  }
  thief.join();
  EXPECT_EQ(owner_wins + thief_wins, kRounds);
}

// The owner pushes and pops while three thieves steal: every task is taken
// exactly once.
TEST_F(DequeTest, OwnerAndThievesTakeEveryTaskOnce) {
  const uintptr_t kTasks = 100000;
  std::vector<std::atomic<int>> taken(kTasks);
  std::atomic<bool> stop{false};
  // task(i) is i + 1 cast to a pointer, so that task 0 differs from the null of an empty pop;
  // subtracting 1 gives the index back. The counters are atomic because the owner and the thieves
  // all count here.
  auto take = [&](void* t) {
    if (t) taken[(uintptr_t)t - 1].fetch_add(1);
  };
  std::vector<std::thread> thieves;
  for (int k = 1; k <= 3; k++)
    thieves.emplace_back([&, k] {
      while (!stop.load()) take(ttopbotdeque_pop(k, 0, d.get()));
    });
  // When a push is refused the owner takes entries itself until there is room. The extra pop after
  // every third task keeps the owner working at the bottom while the thieves take from the top.
  for (uintptr_t i = 0; i < kTasks; i++) {
    while (!ttopbotdeque_push(d.get(), task(i))) take(ttopbotdeque_pop(0, 0, d.get()));
    if (i % 3 == 0) take(ttopbotdeque_pop(0, 0, d.get()));
  }
  while (void* t = ttopbotdeque_pop(0, 0, d.get())) take(t);
  // Set only after the owner has found the deque empty. A thief may still hold a task it has not
  // counted yet, so the counts are read after the joins.
  stop.store(true);
  for (auto& t : thieves) t.join();
  for (uintptr_t i = 0; i < kTasks; i++) ASSERT_EQ(taken[i].load(), 1) << "task " << i;
}

}  // namespace
