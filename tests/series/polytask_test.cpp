// Groups of ranges on the scheduler: every index run once by one piece,
// whichever job takes it.
#include "series/poly_testing.h"
#include <atomic>
#include <random>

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
