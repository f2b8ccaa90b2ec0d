// The process's FFTW plans: threads asking at once for the same shapes, each
// shape first asked by all of them together, get one plan per shape, the
// same on every later request, and a distinct one for every shape that
// differs in one field (but a word the plan does not heed); shapes out of
// range get none.
#include <gtest/gtest.h>
#include <map>
#include <thread>
#include <vector>
#include "numbers/rows/dbl_fftmul.h"
#include "numbers/libs/fft_plans.h"

namespace {

t_fftshape shape(t_fftkind kind, std::vector<int> dims, bool inplace, int threads) {
  t_fftshape s;
  s.kind = kind;
  s.rank = (int)dims.size();
  for (size_t k = 0; k < dims.size(); ++k) s.dims[k] = dims[k];
  s.inplace = inplace;
  s.threads = threads;
  return s;
}

// Lengths no other test of the program plans, so that their first request is
// the threads' own.
std::vector<t_fftshape> shapes() {
  std::vector<t_fftshape> v;
  for (t_fftkind k : {t_fftkind::r2c, t_fftkind::c2r, t_fftkind::c2c_forward, t_fftkind::c2c_backward})
    for (bool inplace : {false, true})
      for (std::vector<int> d : {std::vector<int>{3000}, {3001}, {6, 10}, {10, 6}, {4, 5, 6}})
        v.push_back(shape(k, d, inplace, 1));
  return v;
}

TEST(FftPlans, OnePlanPerShapeUnderThreads) {
  if (!zlk_dbl_fft_available()) GTEST_SKIP() << "built without FFTW";
  const std::vector<t_fftshape> all = shapes();
  constexpr int kThreads = 8;
  std::vector<std::vector<fftw_plan_s*>> got(kThreads);
  std::vector<std::thread> ts;
  for (int t = 0; t < kThreads; ++t)
    ts.emplace_back([&, t] {
      // every thread walks the shapes from its own start, twice
      for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < all.size(); ++i) {
          const size_t j = (i + (size_t)t * 5) % all.size();
          fftw_plan_s* p = zlk_fft_plan(all[j]);
          if (round == 0) got[t].resize(all.size()), got[t][j] = p;
          else if (got[t][j] != p) got[t][j] = nullptr;  // a second plan for one shape
        }
    });
  for (auto& th : ts) th.join();
  std::map<fftw_plan_s*, size_t> owner;
  for (size_t j = 0; j < all.size(); ++j) {
    SCOPED_TRACE(j);
    ASSERT_NE(got[0][j], nullptr);
    for (int t = 1; t < kThreads; ++t) EXPECT_EQ(got[t][j], got[0][j]);
    EXPECT_TRUE(owner.emplace(got[0][j], j).second) << "shape shares the plan of shape " << owner[got[0][j]];
  }
  // the one-dimensional form finds the same plans
  for (size_t j = 0; j < all.size(); ++j)
    if (all[j].rank == 1) EXPECT_EQ(zlk_fft_plan(all[j].kind, all[j].dims[0], 1, all[j].inplace), got[0][j]);
}

// Asked without FFTW's buffered plans: a complex plan in place of one thread
// is another plan, while a shape planned so anyway (one dimension in place on
// several threads) or one the word does not change (out of place, real) keeps
// its one plan, whichever way it is asked first.
TEST(FftPlans, UnbufferedIsAPlanOfItsOwnOnlyWhereItChangesOne) {
  if (!zlk_dbl_fft_available()) GTEST_SKIP() << "built without FFTW";
  const struct {
    t_fftshape s;
    bool distinct;
  } cases[] = {{shape(t_fftkind::c2c_forward, {3002}, true, 1), true},
               {shape(t_fftkind::c2c_backward, {6, 12}, true, 1), true},
               {shape(t_fftkind::c2c_forward, {3003}, true, 2), false},
               {shape(t_fftkind::c2c_backward, {3004}, false, 1), false},
               {shape(t_fftkind::r2c, {3005}, true, 1), false},
               {shape(t_fftkind::c2r, {3006}, false, 2), false}};
  for (const auto& c : cases) {
    for (bool unbufferedfirst : {false, true}) {
      SCOPED_TRACE(testing::Message() << "dims[0] " << c.s.dims[0] << " threads " << c.s.threads
                                      << (unbufferedfirst ? ", unbuffered first" : ""));
      t_fftshape plainshape = c.s, unbuffered = c.s;
      unbuffered.unbuffered = true;
      // a second round on other lengths, so that each order makes its plans
      plainshape.dims[0] += unbufferedfirst ? 100 : 0;
      unbuffered.dims[0] = plainshape.dims[0];
      const int before = zlk_fft_plans_made();
      fftw_plan_s* u = unbufferedfirst ? zlk_fft_plan(unbuffered) : nullptr;
      fftw_plan_s* p = zlk_fft_plan(plainshape);
      if (!unbufferedfirst) u = zlk_fft_plan(unbuffered);
      ASSERT_NE(p, nullptr);
      ASSERT_NE(u, nullptr);
      EXPECT_EQ(p != u, c.distinct);
      EXPECT_EQ(zlk_fft_plans_made() - before, c.distinct ? 2 : 1);
      EXPECT_EQ(zlk_fft_plan(plainshape), p);
      EXPECT_EQ(zlk_fft_plan(unbuffered), u);
    }
  }
}

TEST(FftPlans, ShapesOutOfRangeGetNone) {
  const t_fftshape bad[] = {shape(t_fftkind::r2c, {0}, false, 1), shape(t_fftkind::c2r, {-4}, false, 1),
                            shape(t_fftkind::c2c_forward, {8, 0}, false, 1), shape(t_fftkind::r2c, {64}, false, 0),
                            shape(t_fftkind::r2c, {}, false, 1)};
  for (const t_fftshape& s : bad) EXPECT_EQ(zlk_fft_plan(s), nullptr);
  t_fftshape deep = shape(t_fftkind::c2c_backward, {2}, false, 1);
  deep.rank = kFftPlanMaxRank + 1;
  EXPECT_EQ(zlk_fft_plan(deep), nullptr);
  EXPECT_EQ(zlk_fft_plan(t_fftkind::r2c, int64_t(1) << 33), nullptr);
}

}  // namespace
