// Blocked for-loops and range loops under both dispatchers.
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <type_traits>
#include <thread>
#include <utility>
#include <vector>
#include "parallel/sched_fixture.h"

namespace {

struct t_call {
  long long first, last;
  bool onCaller;
  bool parallel;
  bool operator==(const t_call& o) const {
    return first == o.first && last == o.last && onCaller == o.onCaller && parallel == o.parallel;
  }
};
std::ostream& operator<<(std::ostream& os, const t_call& c) {
  return os << "(" << c.first << "," << c.last << (c.onCaller ? ",caller" : ",worker")
            << (c.parallel ? ",par)" : ",seq)");
}

// Records every call with its thread and the body's mode flag.
template <class I>
struct t_logbody : VELTA_info {
  std::thread::id caller = std::this_thread::get_id();
  std::mutex mu;
  std::vector<t_call> calls;
  void log(long long a, long long b) {
    std::lock_guard<std::mutex> lock(mu);
    calls.push_back({a, b, std::this_thread::get_id() == caller, VELTA_isparallel()});
  }
  void run(I i) { log(i, i); }
  void run(I a, I b) { log(a, b); }
};

// The calls a loop makes, sorted by their first index.
std::vector<t_call> sorted(std::vector<t_call> calls) {
  std::sort(calls.begin(), calls.end(), [](const t_call& x, const t_call& y) { return x.first < y.first; });
  return calls;
}

// Blocks of g indices over [first, last], the last one cut: the calls of a
// loop split into them, every one flagged parallel (perIndex: one call per
// index, else one per block).
std::vector<t_call> blocks(int first, int last, int g, bool perIndex) {
  std::vector<t_call> out;
  for (long long lo = first; lo <= last; lo += g) {
    const long long hi = std::min<long long>(last, lo + g - 1);
    if (!perIndex) out.push_back({lo, hi, false, true});
    for (long long i = lo; perIndex && i <= hi; i++) out.push_back({i, i, false, true});
  }
  return out;
}

// Drops which thread made each call (the split ones go to any).
std::vector<t_call> anythread(std::vector<t_call> calls) {
  for (t_call& c : calls) c.onCaller = false;
  return calls;
}

// The calls of the whole range in order on the caller, sequential.
std::vector<t_call> inorder(int first, int last, bool perIndex) {
  if (!perIndex) return {{first, last, true, false}};
  std::vector<t_call> out;
  for (long long i = first; i <= last; i++) out.push_back({i, i, true, false});
  return out;
}

struct t_forcase {
  int grain;  // 1 large, 100 small
  int first, last;
};

template <class G>
std::vector<t_call> run_for(bool local, int first, int last, bool& parallelAfter) {
  t_logbody<int> body;
  if (local)
    VELTA_loop_for<VELTADispatcherLocal, G>(first, last, body);
  else
    VELTA_loop_for<VELTADispatcherSequential, G>(first, last, body);
  parallelAfter = body.VELTA_isparallel();
  return body.calls;
}

// With only the caller available nothing is posted: the indices run in
// order on it. With helpers for every split, the loop is cut in blocks of
// its grain, each index once, on private copies (the parallel flag); a
// range of one block is not cut. The sequential dispatcher runs the whole
// range in order, flagged sequential.
TEST(VeltaLoopFor, BlocksAsTabulated) {
  zlk_test_scheduler();
  const t_forcase cases[] = {
      {1, 0, 0}, {1, 0, 1}, {1, 0, 2}, {1, 0, 9}, {1, -3, 0},
      {100, 0, 99}, {100, 0, 100}, {100, 0, 199}, {100, 0, 249}, {100, -50, 150},
  };
  for (const auto& c : cases) {
    const std::string where = "[" + std::to_string(c.first) + "," + std::to_string(c.last) + "] G=" +
                              std::to_string(c.grain);
    bool after;
    auto run = [&](bool local) {
      return c.grain == 1 ? run_for<VELTALargeGrain>(local, c.first, c.last, after)
                          : run_for<VELTASmallGrain>(local, c.first, c.last, after);
    };
    {
      t_test_availablecpu only_caller(1);
      EXPECT_EQ(run(true), inorder(c.first, c.last, true)) << where;
      EXPECT_FALSE(after);
    }
    {
      t_test_grain always(0);
      const bool cut = c.last - c.first + 1 > c.grain;
      auto calls = run(true);
      if (cut) {
        EXPECT_EQ(anythread(sorted(calls)), blocks(c.first, c.last, c.grain, true)) << where;
      } else {
        EXPECT_EQ(calls, inorder(c.first, c.last, true)) << where;
      }
      EXPECT_EQ(after, cut) << where;
    }
    EXPECT_EQ(run(false), inorder(c.first, c.last, true)) << where;
    EXPECT_FALSE(after);
  }
}

TEST(VeltaLoopFor, EmptyRangeRunsNothingAndReadsSequential) {
  zlk_test_scheduler();
  for (bool local : {true, false}) {
    bool after = true;
    EXPECT_TRUE(run_for<VELTALargeGrain>(local, 5, 4, after).empty());
    EXPECT_FALSE(after);
    EXPECT_TRUE(run_for<VELTASmallGrain>(local, 0, -1000, after).empty());
    EXPECT_FALSE(after);
  }
}

// Counts how often each index ran.
struct t_countbody : VELTA_info {
  int base;
  std::vector<std::atomic<int> >* hits;
  std::vector<int>* order;  // the sequential dispatcher's order
  void run(int i) {
    (*hits)[i - base]++;
    if (order) order->push_back(i);
  }
  void run(int a, int b) {
    for (int i = a; i <= b; i++) run(i);
  }
};

TEST(VeltaLoopFor, RandomRangesRunEveryIndexOnce) {
  zlk_test_scheduler();
  std::mt19937 rng(12345);
  for (int trial = 0; trial < 200; trial++) {
    int first = (int)(rng() % 101) - 50;
    int len = (int)(rng() % 700);
    int last = first + len - 1;
    for (int d = 0; d < 2; d++) {
      std::vector<std::atomic<int> > hits(len + 1);
      std::vector<int> order;
      t_countbody body{{}, first, &hits, d == 1 ? &order : nullptr};
      switch ((trial + d) % 3 + 3 * d) {
        case 0: VELTA_loop_for<VELTADispatcherLocal, VELTALargeGrain>(first, last, body); break;
        case 1: VELTA_loop_for<VELTADispatcherLocal, VELTASmallGrain>(first, last, body); break;
        case 2: VELTA_loop_for_rangedyn<VELTADispatcherLocal, int>(1 + (int)(rng() % 40), first, last, body); break;
        case 3: VELTA_loop_for<VELTADispatcherSequential, VELTALargeGrain>(first, last, body); break;
        case 4: VELTA_loop_for<VELTADispatcherSequential, VELTASmallGrain>(first, last, body); break;
        default: VELTA_loop_for_range<VELTADispatcherSequential, VELTATinyGrain>(first, last, body); break;
      }
      for (int k = 0; k < len; k++) ASSERT_EQ(hits[k].load(), 1) << "trial " << trial << " index " << first + k;
      if (d == 1) {
        ASSERT_EQ((int)order.size(), len);
        for (int k = 0; k < len; k++) ASSERT_EQ(order[k], first + k);
      }
    }
  }
}

// ---------------------------------------------------------------- range loops

struct t_rangecase {
  int grain;  // 0: the fixed tiny grain
  int first, last;
};

// As the for-loops, a range body taking each block in one call; with only the
// caller, one call for the whole range.
TEST(VeltaLoopRange, SubRangesAsTabulated) {
  zlk_test_scheduler();
  const t_rangecase cases[] = {
      {0, 0, 999}, {0, 0, 1000}, {0, 0, 1999}, {0, 0, 2500}, {7, 0, 6}, {7, 0, 7},
      {7, 0, 9},   {7, 0, 20},   {7, -20, -1},
      {7, 3, 1},  // last below first: one call with those bounds
  };
  for (const auto& c : cases) {
    const int g = c.grain ? c.grain : VELTATinyGrain::grain;
    const std::string where = "[" + std::to_string(c.first) + "," + std::to_string(c.last) + "] g=" +
                              std::to_string(c.grain);
    auto run = [&](bool local) {
      t_logbody<int> body;
      if (c.grain == 0 && local) VELTA_loop_for_range<VELTADispatcherLocal, VELTATinyGrain>(c.first, c.last, body);
      if (c.grain == 0 && !local)
        VELTA_loop_for_range<VELTADispatcherSequential, VELTATinyGrain>(c.first, c.last, body);
      if (c.grain && local) VELTA_loop_for_rangedyn<VELTADispatcherLocal>(c.grain, c.first, c.last, body);
      if (c.grain && !local) VELTA_loop_for_rangedyn<VELTADispatcherSequential>(c.grain, c.first, c.last, body);
      return std::make_pair(body.calls, body.VELTA_isparallel());
    };
    {
      t_test_availablecpu only_caller(1);
      auto [calls, par] = run(true);
      EXPECT_EQ(calls, inorder(c.first, c.last, false)) << where;
      EXPECT_FALSE(par);
    }
    {
      t_test_grain always(0);
      const bool cut = c.last - c.first + 1 > g;
      auto [calls, par] = run(true);
      if (cut) {
        EXPECT_EQ(anythread(sorted(calls)), blocks(c.first, c.last, g, false)) << where;
      } else {
        EXPECT_EQ(calls, inorder(c.first, c.last, false)) << where;
      }
      EXPECT_EQ(par, cut) << where;
    }
    auto [calls, par] = run(false);
    EXPECT_EQ(calls, inorder(c.first, c.last, false)) << where;
    EXPECT_FALSE(par);
  }
}

// A body whose range operation takes 64-bit unsigned bounds.
struct t_widebody : VELTA_info {
  std::mutex mu;
  std::vector<std::pair<unsigned long long, unsigned long long> > calls;
  void run(unsigned long long a, unsigned long long b) {
    std::lock_guard<std::mutex> lock(mu);
    calls.push_back({a, b});
  }
};

TEST(VeltaLoopRange, BoundsWidenWithTheIndexSignedness) {
  const int n = zlk_test_scheduler();
  t_test_grain always(0);
  {
    t_widebody body;
    VELTA_loop_for_rangedyn<VELTADispatcherSequential, int>(7, -5, -1, body);
    ASSERT_EQ(body.calls.size(), 1u);
    EXPECT_EQ(body.calls[0].first, 0xFFFFFFFFFFFFFFFBull);
    EXPECT_EQ(body.calls[0].second, 0xFFFFFFFFFFFFFFFFull);
  }
  if (n < 2) GTEST_SKIP() << "one worker: a loop is never cut";
  {
    // Unsigned comparisons: indices above 2^31 still cut and reach the body
    // zero-extended.
    const unsigned first = 0xFFFFFE00u, last = 0xFFFFFF80u;  // last + grain still fits
    t_widebody body;
    VELTA_loop_for_rangedyn<VELTADispatcherLocal, unsigned>(100u, first, last, body);
    EXPECT_TRUE(body.VELTA_isparallel());
    ASSERT_EQ(body.calls.size(), 4u);
    std::sort(body.calls.begin(), body.calls.end());
    unsigned long long next = first;
    for (auto& c : body.calls) {
      EXPECT_EQ(c.first, next);
      next = c.second + 1;
    }
    EXPECT_EQ(next, (unsigned long long)last + 1);
  }
  {
    t_widebody body;
    VELTA_loop_for_rangedyn<VELTADispatcherLocal, int>(3, -10, -1, body);
    std::sort(body.calls.begin(), body.calls.end());
    ASSERT_EQ(body.calls.size(), 4u);
    EXPECT_EQ(body.calls.front().first, (unsigned long long)(long long)-10);
    EXPECT_EQ(body.calls.back().second, 0xFFFFFFFFFFFFFFFFull);
  }
}

}  // namespace

namespace {

// ---------------------------------------------------------------- while loops

struct t_listnode {
  t_listnode* next;
  int value;
};

// Items of three pointers, all derived from one list node.
struct t_whilebody : VELTA_info {
  struct type_next {
    t_listnode* node;
    const int* value;
    t_listnode* const* link;
  };
  t_listnode* cur;
  std::atomic<int>* hits;
  std::atomic<int>* bad;
  std::thread::id caller = std::this_thread::get_id();  // walks the sequence alone
  bool condition() const {
    if (std::this_thread::get_id() != caller) (*bad)++;
    return cur != nullptr;
  }
  type_next next() {
    if (std::this_thread::get_id() != caller) (*bad)++;
    type_next item{cur, &cur->value, &cur->next};
    cur = cur->next;
    return item;
  }
  void run(type_next item) {
    if (item.value != &item.node->value || item.link != &item.node->next || VELTA_issequential()) (*bad)++;
    hits[item.node->value]++;
  }
};

TEST(VeltaLoopWhile, EveryItemOnceAsATask) {
  zlk_test_scheduler();
  std::mt19937 rng(7);
  for (int n : {0, 1, 2, 50, 1500, (int)(rng() % 3000)}) {
    for (int available : {1, zlk_test_scheduler()}) {
      t_test_availablecpu cores(available);
      std::vector<t_listnode> list(n);
      for (int i = 0; i < n; i++) list[i] = {i + 1 < n ? &list[i + 1] : nullptr, i};
      std::vector<std::atomic<int> > hits(n);
      std::atomic<int> bad{0};
      t_whilebody body;
      body.cur = n ? &list[0] : nullptr;
      body.hits = hits.data();
      body.bad = &bad;
      if (n % 2)
        VELTA_loop_while<VELTADispatcherLocal, VELTATinyGrain>(body);
      else
        VELTA_loop_while<VELTADispatcherLocal, VELTALargeGrain>(body);
      EXPECT_TRUE(body.VELTA_isparallel());
      EXPECT_EQ(bad.load(), 0);
      for (int i = 0; i < n; i++) ASSERT_EQ(hits[i].load(), 1) << "n=" << n << " item " << i;
    }
  }
}

// ---------------------------------------------------------------- reductions

// An order-sensitive fold: any other order or grouping gives another value.
struct t_foldtask : VELTA_info {
  typedef uint64_t TypeReturn;
  std::atomic<int> children{0}, reductions{0};
  TypeReturn getdefaultresult() { return 77; }
  TypeReturn run_child(int item) {
    children++;
    uint64_t x = (uint64_t)item * 2654435761u + 1;
    for (int k = 0; k < 50; k++) x = x * 6364136223846793005ull + 1442695040888963407ull;
    return x;
  }
  TypeReturn reduce(TypeReturn earlier, TypeReturn later) {
    reductions++;
    return (earlier * 1000003u) ^ later;
  }
};

struct t_intseq {
  typedef int type_next;
  int cur, end;
  bool condition() const { return cur < end; }
  int next() { return cur++; }
};

template <class D>
uint64_t fold(int first, int n, int& children, int& reductions) {
  t_foldtask task;
  t_intseq seq{first, first + n};
  uint64_t r = VELTA_loop_while_reduce<D>(task, seq);
  children = task.children;
  reductions = task.reductions;
  EXPECT_EQ(task.VELTA_isparallel(), (std::is_same<D, VELTADispatcherLocal>::value));
  return r;
}

TEST(VeltaReduce, LocalChainFoldsLikeThePlainLoop) {
  zlk_test_scheduler();
  std::mt19937 rng(99);
  std::vector<int> sizes = {0, 1, 2, 3, 1100};
  for (int k = 0; k < 30; k++) sizes.push_back((int)(rng() % 400));
  for (int n : sizes) {
    int first = (int)(rng() % 1000) - 500;
    int c1, r1, c2, r2;
    uint64_t plain = fold<VELTADispatcherSequential>(first, n, c1, r1);
    uint64_t chain = fold<VELTADispatcherLocal>(first, n, c2, r2);
    ASSERT_EQ(chain, plain) << "n=" << n;
    EXPECT_EQ(c1, n);
    EXPECT_EQ(c2, n);
    EXPECT_EQ(r1, n > 0 ? n - 1 : 0);
    EXPECT_EQ(r2, n > 0 ? n - 1 : 0);
    if (n == 0) {
      EXPECT_EQ(chain, 77u);
    }
  }
}

// A chain of a million items is built without deep recursion and folds like
// the plain loop; its nodes are all freed (the leak checker sees the rest).
TEST(VeltaReduce, MillionItemsFoldLikeThePlainLoop) {
  zlk_test_scheduler();
  int c1, r1, c2, r2;
  const int n = 1000000;
  uint64_t plain = fold<VELTADispatcherSequential>(-7, n, c1, r1);
  EXPECT_EQ(fold<VELTADispatcherLocal>(-7, n, c2, r2), plain);
  EXPECT_EQ(c2, n);
  EXPECT_EQ(r2, n - 1);
}

TEST(VeltaReduce, PostsThatRunAtOnceGiveTheSameValue) {
  zlk_test_scheduler();
  t_test_availablecpu only_caller(1);
  int c, r;
  for (int n : {2, 1024, 1025, 1026, 3000}) {
    uint64_t plain = fold<VELTADispatcherSequential>(3, n, c, r);
    EXPECT_EQ(fold<VELTADispatcherLocal>(3, n, c, r), plain) << n;
  }
}

}  // namespace

namespace {

// ---------------------------------------------------------------- shared-counter loops

TEST(VeltaLoopFast, BlocksOfTheGrainEachOnce) {
  zlk_test_scheduler();
  const struct {
    long long first, last;
    std::vector<std::pair<int, int> > blocks;
  } cases[] = {
      {0, 100, {{0, 100}}},  // 0 + 100 < 100 fails: one call
      {0, 249, {{0, 99}, {100, 199}, {200, 249}}},
      {0, 101, {{0, 99}, {100, 101}}},
      {5, 3, {{5, 3}}},
      {-150, 49, {{-150, -51}, {-50, 49}}},
  };
  for (const auto& c : cases) {
    for (bool local : {true, false}) {
      t_logbody<int> body;
      body.VELTA_setparallel();  // the fast loop leaves the flag alone
      if (local)
        VELTA_loop_for_fast<VELTADispatcherLocal, VELTASmallGrain>(c.first, c.last, body);
      else
        VELTA_loop_for_fast<VELTADispatcherSequential, VELTASmallGrain>(c.first, c.last, body);
      EXPECT_TRUE(body.VELTA_isparallel());
      std::vector<std::pair<int, int> > got;
      for (auto& call : body.calls) got.push_back({(int)call.first, (int)call.last});
      std::sort(got.begin(), got.end());
      auto want = local ? c.blocks : std::vector<std::pair<int, int> >{{(int)c.first, (int)c.last}};
      EXPECT_EQ(got, want) << "[" << c.first << "," << c.last << "] local=" << local;
      // a single block is run by the caller itself, never posted
      if (want.size() == 1) {
        for (auto& call : body.calls) EXPECT_TRUE(call.onCaller) << c.first << " local=" << local;
      }
    }
  }
}

// Another thread joins the open loop through the record: the caller's first
// block waits until a block has run elsewhere.
struct t_waitbody : VELTA_info {
  std::thread::id caller = std::this_thread::get_id();
  std::atomic<int> elsewhere{0};
  std::atomic<bool> timedout{false};
  std::vector<std::atomic<int> >* hits;
  void run(int a, int b) {
    for (int i = a; i <= b; i++) (*hits)[i]++;
    if (std::this_thread::get_id() != caller) {
      elsewhere++;
    } else if (a == 0) {
      auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (elsewhere.load() == 0 && !timedout)
        if (std::chrono::steady_clock::now() > until) timedout = true;
    }
  }
};

TEST(VeltaLoopFast, OtherThreadsJoinThroughTheRecord) {
  zlk_test_scheduler();
  VELTA_workerthread_data* rec = VELTA_LocalThreadManager::getlocalmanager()->getworkerthreaddata(0);
  EXPECT_FALSE(rec->have_loop_forfast());
  std::vector<std::atomic<int> > hits(5000);
  t_waitbody body;
  body.hits = &hits;
  std::atomic<bool> done{false};
  std::atomic<int> joined{0};
  std::thread joiner([&] {
    while (!done.load())
      if (rec->steal_loop_forfast()) joined++;
  });
  VELTA_loop_for_fast<VELTADispatcherLocal, VELTASmallGrain>(0, 4999, body);
  done = true;
  joiner.join();
  EXPECT_FALSE(body.timedout.load());
  EXPECT_GT(body.elsewhere.load(), 0);
  for (int i = 0; i < 5000; i++) ASSERT_EQ(hits[i].load(), 1) << i;
  // The range is used up and the loop closed: nobody can join any more.
  EXPECT_FALSE(rec->have_loop_forfast());
  int before = body.elsewhere;
  EXPECT_FALSE(rec->steal_loop_forfast());
  EXPECT_EQ(body.elsewhere.load(), before);
}

TEST(VeltaLoopFast, RandomRangesRunEveryIndexOnce) {
  zlk_test_scheduler();
  std::mt19937 rng(5);
  for (int trial = 0; trial < 100; trial++) {
    int first = (int)(rng() % 1001) - 500;
    int len = (int)(rng() % 3000);
    std::vector<std::atomic<int> > hits(len + 1);
    t_countbody body{{}, first, &hits, nullptr};
    VELTA_loop_for_fast<VELTADispatcherLocal, VELTASmallGrain>(first, first + len - 1, body);
    for (int k = 0; k < len; k++) ASSERT_EQ(hits[k].load(), 1) << "trial " << trial;
  }
}

// ---------------------------------------------------------------- the count of posted work

struct t_job : VELTA_task<t_job> {
  void run() {}
};

// What each loop hands the scheduler, as the count of posted work sees it:
// a helper task per helper of a split loop, one publication per shared-counter
// loop of more than one block, nothing from the sequential dispatcher or from
// a loop its caller runs whole.
TEST(VeltaPostedCount, CountsWhatEachLoopHandsTheScheduler) {
  const int n = zlk_test_scheduler();
  if (n < 2) GTEST_SKIP() << "one processor: nothing is ever posted";
  // every worker, whatever the process is allowed by default or an earlier
  // test left
  t_test_availablecpu all(n);
  t_test_grain always(0);
  std::vector<std::atomic<int> > hits(5000);
  t_countbody body{{}, 0, &hits, nullptr};
  const struct {
    const char* what;
    std::function<void()> run;
    long posted;
  } cases[] = {
      {"split for-loop", [&] { VELTA_loop_for<VELTADispatcherLocal, VELTALargeGrain, int>(0, 99, body); }, n - 1},
      {"sequential for-loop",
       [&] { VELTA_loop_for<VELTADispatcherSequential, VELTALargeGrain, int>(0, 99, body); }, 0},
      {"one-index for-loop", [&] { VELTA_loop_for<VELTADispatcherLocal, VELTALargeGrain, int>(7, 7, body); }, 0},
      {"shared-counter loop",
       [&] { VELTA_loop_for_fast<VELTADispatcherLocal, VELTASmallGrain>(0, 4999, body); }, 1},
      {"one-block shared-counter loop",
       [&] { VELTA_loop_for_fast<VELTADispatcherLocal, VELTASmallGrain>(0, 99, body); }, 0},
      {"group of three", [&] {
         VELTA_independant_task<VELTADispatcherLocal> group;
         t_job job;
         for (int k = 0; k < 3; k++) group.add(job);
         group.finish();
       }, 3},
  };
  for (const auto& c : cases) {
    VELTA_resetpostedtasks();
    c.run();
    EXPECT_EQ(VELTA_postedtasks(), c.posted) << c.what;
  }
  VELTA_resetpostedtasks();
  EXPECT_EQ(VELTA_postedtasks(), 0);
}

}  // namespace
