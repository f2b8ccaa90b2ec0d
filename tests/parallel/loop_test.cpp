// Blocked for-loops and range loops under both dispatchers.
#include <gtest/gtest.h>
#include <atomic>
#include <mutex>
#include <random>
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

// With only the caller available, the order of work is fixed: the caller's
// own block first, then the posted blocks newest first from its own deque.
std::vector<t_call> expected(const std::vector<std::pair<int, int> >& posted, std::pair<int, int> own,
                             bool perIndex, bool parallel) {
  std::vector<t_call> out;
  auto block = [&](std::pair<int, int> b) {
    if (!perIndex) {
      out.push_back({b.first, b.second, true, parallel});
      return;
    }
    for (long long i = b.first; i <= b.second; i++) out.push_back({i, i, true, parallel});
  };
  block(own);
  for (auto it = posted.rbegin(); it != posted.rend(); ++it) block(*it);
  return out;
}

struct t_forcase {
  int grain;  // 1 large, 100 small
  int first, last;
  std::vector<std::pair<int, int> > posted;
  bool parallel;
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

TEST(VeltaLoopFor, BlocksAsTabulated) {
  zlk_test_scheduler();
  t_test_availablecpu only_caller(1);
  const t_forcase cases[] = {
      {1, 0, 0, {}, false},
      {1, 0, 1, {}, false},
      {1, 0, 2, {{0, 0}, {1, 1}}, true},
      {1, 0, 9, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}}, true},
      {1, -3, 0, {{-3, -3}, {-2, -2}, {-1, -1}}, true},
      {100, 0, 100, {}, false},
      {100, 0, 101, {{0, 99}}, true},
      {100, 0, 199, {{0, 99}}, true},
      {100, 0, 249, {{0, 99}, {100, 199}}, true},
      {100, -50, 150, {{-50, 49}, {50, 149}}, true},
  };
  for (const auto& c : cases) {
    std::pair<int, int> own = {c.posted.empty() ? c.first : c.posted.back().second + 1, c.last};
    bool after;
    auto calls = c.grain == 1 ? run_for<VELTALargeGrain>(true, c.first, c.last, after)
                              : run_for<VELTASmallGrain>(true, c.first, c.last, after);
    EXPECT_EQ(calls, expected(c.posted, own, true, c.parallel)) << "[" << c.first << "," << c.last << "] G=" << c.grain;
    EXPECT_EQ(after, c.parallel);

    // The sequential dispatcher runs the whole range in order, flagged sequential.
    calls = c.grain == 1 ? run_for<VELTALargeGrain>(false, c.first, c.last, after)
                         : run_for<VELTASmallGrain>(false, c.first, c.last, after);
    EXPECT_EQ(calls, expected({}, {c.first, c.last}, true, false)) << "[" << c.first << "," << c.last << "]";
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
  std::vector<std::pair<int, int> > posted;
  bool parallel;
};

TEST(VeltaLoopRange, SubRangesAsTabulated) {
  zlk_test_scheduler();
  t_test_availablecpu only_caller(1);
  const t_rangecase cases[] = {
      {0, 0, 1000, {}, false},
      {0, 0, 1001, {{0, 999}}, true},
      {0, 0, 1999, {{0, 999}}, true},
      {0, 0, 2500, {{0, 999}, {1000, 1999}}, true},
      {7, 0, 7, {}, false},  // g + 1 indices
      {7, 0, 8, {{0, 6}}, true},
      {7, 0, 9, {{0, 6}}, true},
      {7, 0, 20, {{0, 6}, {7, 13}}, true},
      {7, -20, -1, {{-20, -14}, {-13, -7}}, true},
      {7, 3, 1, {}, false},  // last below first: one call with those bounds
  };
  for (const auto& c : cases) {
    std::pair<int, int> own = {c.posted.empty() ? c.first : c.posted.back().second + 1, c.last};
    for (bool local : {true, false}) {
      t_logbody<int> body;
      if (c.grain == 0 && local) VELTA_loop_for_range<VELTADispatcherLocal, VELTATinyGrain>(c.first, c.last, body);
      if (c.grain == 0 && !local)
        VELTA_loop_for_range<VELTADispatcherSequential, VELTATinyGrain>(c.first, c.last, body);
      if (c.grain && local) VELTA_loop_for_rangedyn<VELTADispatcherLocal>(c.grain, c.first, c.last, body);
      if (c.grain && !local) VELTA_loop_for_rangedyn<VELTADispatcherSequential>(c.grain, c.first, c.last, body);
      auto want = local ? expected(c.posted, own, false, c.parallel) : expected({}, {c.first, c.last}, false, false);
      EXPECT_EQ(body.calls, want) << "[" << c.first << "," << c.last << "] g=" << c.grain << " local=" << local;
      EXPECT_EQ(body.VELTA_isparallel(), local && c.parallel);
    }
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
  zlk_test_scheduler();
  {
    t_widebody body;
    VELTA_loop_for_rangedyn<VELTADispatcherSequential, int>(7, -5, -1, body);
    ASSERT_EQ(body.calls.size(), 1u);
    EXPECT_EQ(body.calls[0].first, 0xFFFFFFFFFFFFFFFBull);
    EXPECT_EQ(body.calls[0].second, 0xFFFFFFFFFFFFFFFFull);
  }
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
