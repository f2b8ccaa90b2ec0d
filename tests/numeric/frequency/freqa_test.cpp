// Frequency and resonance searches: the enumeration of the combinations of one
// order against a brute-force list, the first match and its opposite, the
// parallel search against the one-frequency search, and every resonance.
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <cmath>
#include <random>
#include <vector>
#include "numeric/frequency/freqa.h"
#include "numeric/arrays/tableau.h"
#include "numeric/vectors/vecnum_testing.h"
#include "parallel/sched_fixture.h"

namespace {

typedef std::vector<int32_t> combo;

std::vector<combo> enumerate(unsigned m, int32_t order) {
  std::vector<combo> r;
  combo k(m, 0);
  k[m - 1] = order;
  do r.push_back(k);
  while (s_freqareson_nextfreq(m, k.data()));
  return r;
}

// All vectors of length m and order i with a positive first non-zero
// coefficient (the zero vector for order 0), in lexicographic order.
std::vector<combo> brute(unsigned m, int32_t order) {
  std::vector<combo> all;
  combo k(m);
  std::function<void(unsigned, int32_t)> rec = [&](unsigned j, int32_t left) {
    if (j == m) {
      if (left != 0) return;
      auto first = std::find_if(k.begin(), k.end(), [](int32_t v) { return v != 0; });
      if (first == k.end() ? order == 0 : *first > 0) all.push_back(k);
      return;
    }
    for (int32_t v = -left; v <= left; ++v) {
      k[j] = v;
      rec(j + 1, left - std::abs(v));
    }
  };
  rec(0, order);
  std::sort(all.begin(), all.end());
  return all;
}

TEST(Freqa, OrderThreeOfThreeFrequencies) {
  const std::vector<combo> want = {{0, 0, 3},  {0, 1, -2}, {0, 1, 2},  {0, 2, -1}, {0, 2, 1}, {0, 3, 0}, {1, -2, 0},
                                   {1, -1, -1}, {1, -1, 1}, {1, 0, -2}, {1, 0, 2},  {1, 1, -1}, {1, 1, 1}, {1, 2, 0},
                                   {2, -1, 0}, {2, 0, -1}, {2, 0, 1},  {2, 1, 0},  {3, 0, 0}};
  EXPECT_EQ(enumerate(3, 3), want);
}

TEST(Freqa, EnumerationIsEveryCombinationOnceInOrder) {
  for (unsigned m = 1; m <= 4; ++m)
    for (int32_t order = 0; order <= 6; ++order) EXPECT_EQ(enumerate(m, order), brute(m, order)) << m << " " << order;
}

// The count that bounds freqareson before it starts is the number of
// combinations its search tries, orders 0 .. maxorder; a negative order tries
// none, and a count past the bound stays past it.
TEST(Freqa, CombinationCountIsTheSearchedOne) {
  for (unsigned m = 1; m <= 5; ++m) {
    double tried = 0;
    for (int32_t order = 0; order <= 8; ++order) {
      tried += (double)enumerate(m, order).size();
      EXPECT_EQ(freqareson_combinations(m, order), tried) << m << " " << order;
    }
  }
  EXPECT_EQ(freqareson_combinations(3, -1), 0);
  EXPECT_GT(freqareson_combinations(2, INT32_MAX), (double)FREQARESON_MAXTRIES);
  EXPECT_GT(freqareson_combinations(4000000, 2), (double)FREQARESON_MAXTRIES);
  EXPECT_LT(freqareson_combinations(2, 1000), (double)FREQARESON_MAXTRIES);
}

TEST(Freqa, FirstMatchOfLowestOrder) {
  struct {
    std::vector<double> w;
    double f, tol;
    int maxorder;
    int found;
    combo k;
    double diff;
  } const cases[] = {
      {{1}, 3, 1e-9, 5, 1, {3}, 0},
      {{1}, -3, 1e-9, 5, 1, {-3}, 0},                // the opposite combination
      {{1, 0.3}, 0.7, 1e-9, 5, 1, {1, -1}, 0},       // none at order 1, 1 - 0.3 at order 2
      {{1, 0.3}, 0.7, 1e-9, 1, 0, {}, 0},            // beyond the maximum order
      {{1}, 0, 1e-9, 0, 0, {}, 0},                   // order 0 is never tried
      {{1}, 1.5, 0.5, 3, 1, {1}, 0.5},               // a match at exactly the tolerance
      {{1, 0.3}, 3, 1e-9, 5, 1, {3, 0}, 0},
      {{1}, NAN, 1, 5, 0, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "f=" << c.f << " m=" << c.w.size());
    combo k(c.w.size(), 99);
    double diff = -1;
    const int found = s_freqa_find(c.f, (unsigned)c.w.size(), c.w.data(), c.tol, c.maxorder, diff, k.data());
    EXPECT_EQ(found, c.found);
    if (found) {
      EXPECT_EQ(k, c.k);
      EXPECT_NEAR(diff, c.diff, 1e-15);
    }
  }
}

class FreqaWorld : public VecnumWorld {
 protected:
  void TearDown() override {
    zlk_seterrorflag(0);
    VecnumWorld::TearDown();
  }
};

// The frequencies searched in parallel give what the one-frequency search
// gives for each of them, including frequencies with no match.
TEST_F(FreqaWorld, ParallelSearchMatchesTheSingleSearch) {
  zlk_test_scheduler();
  t_test_gcpu cpus(4);
  t_cctx::setcouldbeparallel();
  const std::vector<double> wv = {1.0, std::sqrt(2.0), std::sqrt(3.0)};
  std::mt19937_64 g(85);
  std::uniform_int_distribution<int> coef(-3, 3);
  std::uniform_real_distribution<double> u(-10, 10);
  const uint32_t n = 3000;
  std::vector<double> fv(n);
  for (uint32_t i = 0; i < n; ++i)
    fv[i] = i % 3 == 0 ? u(g) : coef(g) * wv[0] + coef(g) * wv[1] + coef(g) * wv[2] + 1e-12 * u(g);
  fv[7] = NAN;
  t_vecnumdbl* freqs = vec(fv);
  t_vecnumdbl* w = vec(wv);
  t_tableau* k = creeinit_tab(3);
  for (int32_t j = 0; j < 3; ++j) init_elt_tab_idc(k, new t_vecnumdbl(nullptr, 5), j);
  auto* flags = new t_vecnumdbl(nullptr, 0);
  auto* diffs = new t_vecnumdbl(nullptr, 0);
  freqa(&ctx, freqs, w, 1e-9, 9, k, flags, diffs);
  ASSERT_EQ(flags->getSize(), n);
  ASSERT_EQ(diffs->getSize(), n);
  int matched = 0;
  for (uint32_t i = 0; i < n; ++i) {
    combo want(3);
    double d = 0;
    const int found = s_freqa_find(fv[i], 3, wv.data(), 1e-9, 9, d, want.data());
    matched += found;
    ASSERT_EQ(flags->get(i), found) << i;
    EXPECT_EQ(diffs->get(i), found ? d : 0.0) << i;
    for (int32_t j = 0; j < 3; ++j) {
      const auto* c = static_cast<const t_vecnumdbl*>(k->getid(j));
      ASSERT_EQ(c->getSize(), n);
      EXPECT_EQ(c->get(i), found ? want[j] : 0) << i << " " << j;
    }
  }
  EXPECT_GT(matched, (int)n / 2);  // most frequencies are combinations
  for (t_idcommon* o : {static_cast<t_idcommon*>(freqs), static_cast<t_idcommon*>(w), static_cast<t_idcommon*>(k),
                        static_cast<t_idcommon*>(flags), static_cast<t_idcommon*>(diffs)})
    o->Vdelete();
}

struct t_resonances {
  std::vector<combo> k;
  std::vector<double> d;
  bool ok = false;
};
t_resonances resonances(t_cctx& ctx, double f, const std::vector<double>& wv, double tol, int maxorder) {
  t_resonances r;
  t_vecnumdbl* w = vec(wv);
  t_tableau* a = nullptr;
  t_vecnumdbl* d = nullptr;
  r.ok = freqareson_is(&ctx, f, w, tol, maxorder, a, d);
  w->Vdelete();
  if (!r.ok) {
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(d, nullptr);
    return r;
  }
  for (uint32_t i = 0; i < d->getSize(); ++i) {
    r.d.push_back(d->get(i));
    combo k;
    for (int32_t j = 0; j < (int32_t)wv.size(); ++j) {
      const auto* c = static_cast<const t_vecnumdbl*>(a->getid(j));
      EXPECT_EQ(c->getSize(), d->getSize());
      k.push_back((int32_t)c->get(i));
    }
    r.k.push_back(k);
  }
  a->Vdelete();
  d->Vdelete();
  return r;
}

TEST_F(FreqaWorld, EveryResonanceInTheOrderFound) {
  t_resonances r = resonances(ctx, 2, {1}, 0.5, 3);
  EXPECT_EQ(r.k, (std::vector<combo>{{2}}));
  EXPECT_EQ(r.d, (std::vector<double>{0}));
  r = resonances(ctx, 2, {1}, 1.5, 3);
  EXPECT_EQ(r.k, (std::vector<combo>{{1}, {2}, {3}}));
  EXPECT_EQ(r.d, (std::vector<double>{1, 0, -1}));
  // the zero combination comes first, once; opposites follow their combination
  r = resonances(ctx, 0.1, {1, 2}, 1.2, 2);
  EXPECT_EQ(r.k, (std::vector<combo>{{0, 0}, {1, 0}, {-1, 0}, {1, -1}, {-1, 1}}));
  ASSERT_EQ(r.d.size(), 5u);
  EXPECT_NEAR(r.d[0], 0.1, 1e-15);
  EXPECT_NEAR(r.d[1], -0.9, 1e-15);
  EXPECT_NEAR(r.d[2], 1.1, 1e-15);
  // more than one block of ten matches
  r = resonances(ctx, 0, {1}, 100, 30);
  EXPECT_EQ(r.k.size(), 61u);
  // no match is no error; an empty w is error 463
  r = resonances(ctx, 0.5, {1}, 0.1, 5);
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.k.empty());
  EXPECT_FALSE(zlk_errorflag());
  r = resonances(ctx, 0.5, {}, 0.1, 5);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(zlk_errorflag());
}

}  // namespace
