// Groups of ranges on the scheduler: every index run once by one piece,
// whichever job takes it.
#include "series/poly_testing.h"
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

namespace {

struct t_countbody {
  std::vector<std::atomic<int>>* runs;
  std::atomic<int>* pieces;
  void run(t_cctx* c, int k0, int k1) const {
    EXPECT_NE(c, nullptr);
    EXPECT_LT(k0, k1);
    for (int k = k0; k < k1; ++k) (*runs)[k].fetch_add(1);
    pieces->fetch_add(1);
  }
};

class PolyTask : public PolyTest {};

}  // namespace

// Weights random or all in one index, more pieces than workers or fewer, one
// worker (no group: the caller runs it all) to every worker; the sleeping
// workers are woken once for all the jobs of a group, not once a job.
TEST_F(PolyTask, RangesRunEveryIndexOnceWhateverTakesThem) {
  t_par_always always;  // helpers for every split, however small the work
  std::mt19937 g(44);
  const int most = VELTA_getmaxavailablecpu();
  const struct {
    int K, R, workers;
    bool lopsided;  // the weight all in one index
  } cases[] = {
      {1, 1, most, false}, {10, 4, 1, false},  {97, 12, 3, false},  {97, 12, most, false},
      {5, 40, most, false}, {200, 60, 2, true}, {64, 64, most, true},
  };
  for (auto& k : cases) {
    t_test_workers w(k.workers);
    std::vector<uint64_t> cum(1, 0);
    for (int i = 0; i < k.K; ++i) cum.push_back(cum.back() + (k.lopsided ? (i == k.K / 2 ? 1000 : 1) : 1 + g() % 50));
    std::vector<std::atomic<int>> runs(k.K);
    std::atomic<int> pieces{0};
    const t_countbody body{&runs, &pieces};
    const long before = g_zlk_polygroup_parallel.load();
    const long wakes = VELTA_LocalThreadManager::getlocalmanager()->wakes();
    zlk_run_ranges(&ctx, body, k.K, cum.data(), k.R);
    EXPECT_LE(VELTA_LocalThreadManager::getlocalmanager()->wakes() - wakes, 1) << k.K << " " << k.R;
    for (int i = 0; i < k.K; ++i) EXPECT_EQ(runs[i].load(), 1) << k.K << " " << k.R << " at " << i;
    EXPECT_LE(pieces.load(), std::max(1, std::min(k.K, k.R))) << k.K << " " << k.R;
    const bool posted = g_zlk_polygroup_parallel.load() > before;
    EXPECT_EQ(posted, k.workers > 1 && pieces.load() > 1) << k.K << " " << k.R << " " << k.workers;
  }
}

// The grain: helpers only when the rest, at the pace seen, gives each
// participant (the caller one of them) a grain; at most the workers there are.
TEST(Grain, HelpersFromThePaceSeen) {
  const int64_t g = VELTA_GRAIN_DEFAULT;
  const struct {
    int64_t elapsed;
    double done, left;
    int most, want;
  } cases[] = {
      {g, 1, 1, 14, 0},           // one grain left: the caller alone
      {g, 1, 2, 14, 1},           // two grains: one helper
      {g, 1, 10, 4, 4},           // ten grains, four helpers at most
      {g, 1, 10, 14, 9},          // ten grains: the caller and nine helpers
      {g / 1000, 1, 1000, 14, 0}, // a thousand pieces as quick as these: one grain
      {g, 0, 5, 14, 0},           // nothing measured yet
      {g, 1, 0, 14, 0},           // nothing left
      {g, 1, 100, 0, 0},          // no worker to help
  };
  for (const auto& c : cases)
    EXPECT_EQ(VELTA_grain_helpers(c.elapsed, c.done, c.left, c.most), c.want) << c.elapsed << " " << c.left;
  VELTA_setgrain(0);
  EXPECT_EQ(VELTA_grain_helpers(1, 1, 1e-9, 6), 6);
  VELTA_setgrain(VELTA_GRAIN_DEFAULT);
}

// A work known to take two grains a participant posts its helpers before the
// caller runs any of it; one known to take less, or of no known time, is
// timed on a prefix first (quick pieces: the caller then runs them all).
TEST(Grain, WorkKnownLongTakesHelpersBeforeAnyPrefix) {
  VELTA_setloadaware(false);  // whatever else the machine runs
  const int64_t g = VELTA_GRAIN_DEFAULT;
  const struct {
    int64_t leastns;
    int n, most;
    int want;  // helpers posted at once; 0: a prefix timed first
  } cases[] = {
      {0, 100, 7, 0},               // no known time
      {16 * g, 100, 7, 7},          // two grains for the caller and seven helpers
      {16 * g - 8, 100, 7, 0},      // short of it by a nanosecond each
      {16 * g, 100, 15, 0},         // not two grains each for fifteen helpers
      {1000 * g, 4, 7, 3},          // no more helpers than pieces left
      {1000 * g, 100, 0, 0},        // no worker to help: the caller runs it all
  };
  for (const auto& c : cases) {
    int ran = 0, helpers = -1;
    const int k0 = VELTA_grain_prefix(
        c.n, 10, c.most, [](int k) { return (uint64_t)k; }, [&](int a, int e) { ran += e - a; }, &helpers, c.leastns);
    if (c.want) {
      EXPECT_EQ(k0, 0) << c.leastns << " " << c.most;
      EXPECT_EQ(ran, 0) << c.leastns << " " << c.most;
      EXPECT_EQ(helpers, c.want) << c.leastns << " " << c.most;
    } else {
      // (how many helpers the pace seen asks for is the clock's business)
      EXPECT_GT(ran, 0) << c.leastns << " " << c.most;
      EXPECT_EQ(k0, ran) << c.leastns << " " << c.most;
    }
  }
  VELTA_setloadaware(true);
}

// At the usual grain, work too small for a worker stays on the caller and
// work that shows its size takes the workers: pieces of a millisecond each.
struct t_slowbody {
  std::vector<std::atomic<int>>* runs;
  void run(t_cctx*, int k0, int k1) const {
    for (int k = k0; k < k1; ++k) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      (*runs)[k].fetch_add(1);
    }
  }
};
TEST_F(PolyTask, RangesOfRealWorkTakeTheWorkersAtTheUsualGrain) {
  const int most = VELTA_getmaxavailablecpu();
  if (most < 2) GTEST_SKIP() << "one processor: no worker to help";
  t_test_workers w(most);
  VELTA_setloadaware(false);  // whatever else the machine runs
  const int K = 64;
  std::vector<std::atomic<int>> runs(K);
  std::vector<uint64_t> cum(K + 1);
  for (int k = 0; k <= K; ++k) cum[k] = k;
  const long before = g_zlk_polygroup_parallel.load();
  zlk_run_ranges(&ctx, t_slowbody{&runs}, K, cum.data(), 4 * most);
  EXPECT_GT(g_zlk_polygroup_parallel.load(), before);
  for (int k = 0; k < K; ++k) EXPECT_EQ(runs[k].load(), 1) << k;
  VELTA_setloadaware(true);
}
