// The questions a block series answers for the coefficient table, asked of
// random kind-5 series, of their d'Alembert form and of their recursive form:
// the exponent range of each variable, the count of numbers, the element kinds.
#include <gtest/gtest.h>
#include <random>
#if defined(ZELK_ASAN)
#include <sanitizer/lsan_interface.h>
#endif
#include "blocks/homog/homog_queries.h"
#include "blocks/kinds/kinds.h"
#include "blocks/core/hcoef_storage.h"
#include "blocks/cells/hcoef_minmax.h"
#include "blocks/dalembert/hdal_arith.h"
#include "coef/coefarithm.h"
#include "coef/coef_cctxsettings.h"
#include "coef/coefvtable.h"
#include "blocks/hcoef_kernels_testing.h"
#include "blocks/hdal_testing.h"

namespace {

class HomogQueries : public HdalState {
 protected:
  using t_terms = std::map<std::vector<unsigned>, double>;
  void SetUp() override {
    static bool done = [] {
#if defined(ZELK_ASAN)
      __lsan::ScopedDisabler keep;  // the mode it registers lives as long as the process
#endif
      hcoef_test_tables();  // the defaults and the number kinds first
      poly_test_tables();  // the defaults first: they would overwrite the block cells
      polp_test_tables();
      coefhomog_vtable_init();
      coefhdal_vtable_init();
      hcoef_minmax_numbercells(BH_DBL);  // the blocks' degree bounds
      return true;
    }();
    (void)done;
    HdalState::SetUp();
    HDALinit(4, 8);
    declare({v[0], v[1], v[2], v[3]});
    ASSERT_FALSE(zlk_errorflag());
    ctx()->setMode(ZLK_MODE_POLH);
  }
  t_cctx* ctx() { return &st->tc.ctx; }
  // Random monomials of the class of z1·z1b (alternating sum 0) up to degree 6.
  t_terms random_series(std::mt19937& rng) {
    t_terms m;
    for (int d = 0; d <= 6; d += 2)
      for (const auto& e : homog_test_monomials(4, d))
        if ((int)e[1] + (int)e[3] == (int)e[0] + (int)e[2] && rng() % 3 == 0) m[e] = (double)(rng() % 7) + 1;
    if (m.empty()) m[{1, 1, 0, 0}] = 2;
    return m;
  }
};

TEST_F(HomogQueries, RandomSeriesAnswerAsTheirRecursiveForm) {
  std::mt19937 rng(48);
  for (int round = 0; round < 20; ++round) {
    const auto m = random_series(rng);
    coef h = blocks(m);
    coef r = homogenetocr(h);
    coef d = copycoef(h);
    homog2HDAL(ctx(), &d);
    ASSERT_EQ(d.flag, BH_HDAL);
    for (int k = 0; k < 4; ++k) {
      int lo[3] = {1000, 1000, 1000}, hi[3] = {-1, -1, -1};
      const bool fh = coef_rec(h).puisminmax(ctx(), &h, v[k], lo[0], hi[0]);
      const bool fr = coef_rec(r).puisminmax(ctx(), &r, v[k], lo[1], hi[1]);
      const bool fd = coef_rec(d).puisminmax(ctx(), &d, v[k], lo[2], hi[2]);
      int elo = 1000, ehi = -1;
      for (auto& [e, x] : m) elo = std::min(elo, (int)e[k]), ehi = std::max(ehi, (int)e[k]);
      EXPECT_TRUE(fh && fr && fd);
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lo[i], elo) << "form " << i << " variable " << k;
        EXPECT_EQ(hi[i], ehi) << "form " << i << " variable " << k;
      }
    }
    bool reached = true;
    EXPECT_EQ(coef_rec(h).Pmultrmon_count(&h, nullptr, reached), (unsigned long long)m.size());
    EXPECT_FALSE(reached);
    reached = true;
    EXPECT_EQ(coef_rec(d).Pmultrmon_count(&d, nullptr, reached), (unsigned long long)m.size());
    EXPECT_FALSE(reached);
    EXPECT_EQ(coeffs_count(&r), m.size());
    for (const coef* c : {&h, &d}) {
      bool rings[128] = {}, ringr[128] = {};
      coef_rec(*c).getring(c, rings);
      coef_rec(r).getring(&r, ringr);
      for (int k = 1; k < 128; ++k) EXPECT_EQ(rings[k], ringr[k]) << "kind " << k;
      EXPECT_EQ(coef_rec(*c).containcplx(c), 0);
    }
    // real and imaginary parts against those of the recursive form
    coef re = coef_rec(h).real(ctx(), &h, 1), rre = coef_rec(r).real(ctx(), &r, 1);
    coef im = coef_rec(h).imag(ctx(), &h, 1), rim = coef_rec(r).imag(ctx(), &r, 1);
    ASSERT_FALSE(zlk_errorflag());
    ASSERT_EQ(re.flag, BH_HOMOG);
    coef rec = homogenetocr(re);
    coef diff = zlk_addcoef(ctx(), rec, 0, zlk_mulcoef(ctx(), rre, 0, coef_cctx_getneg1(ctx()), 1), 0);
    EXPECT_TRUE(zlk_iszero(diff)) << "real part, round " << round;
    coef imc = zlk_iszero(im) ? im : homogenetocr(im);
    if (!zlk_iszero(im)) annulcoef(&im);
    coef dim = zlk_addcoef(ctx(), imc, 0, zlk_mulcoef(ctx(), rim, 0, coef_cctx_getneg1(ctx()), 1), 0);
    EXPECT_TRUE(zlk_iszero(dim)) << "imaginary part, round " << round;
    for (coef* x : {&h, &r, &d, &re, &diff, &dim}) annulcoef(x);
  }
}

TEST_F(HomogQueries, ComplexElementsAndOtherVariables) {
  coef h = blocks({{{1, 1, 0, 0}, 3.0}, {{0, 0, 1, 1}, 1.0}});
  // one block of complex elements
  Hterme* s = coef_hpoly(h).serie;
  Hcoef& b = Hterme_at(s, 2);
  Hcoef z = Hcoef_cree(b.count, BH_ZDBL, eBHTypeCompact_NO);
  for (int i = 0; i < b.count; ++i) hcoef_elem<complexe*>(z.data, i) = complexe{hcoef_elem<double*>(b.data, i), 1.0};
  Hcoef_free(&b);
  b = z;
  EXPECT_EQ(coef_rec(h).containcplx(&h), 1);
  bool rings[128] = {};
  coef_rec(h).getring(&h, rings);
  EXPECT_TRUE(rings[BH_ZDBL]);
  EXPECT_FALSE(rings[BH_DBL]);
  // a variable outside the blocks leaves the range as it was
  t_variable w("w");
  int lo = 7, hi = 9;
  EXPECT_FALSE(coef_rec(h).puisminmax(ctx(), &h, &w, lo, hi));
  EXPECT_EQ(lo, 7);
  EXPECT_EQ(hi, 9);
  EXPECT_FALSE(zlk_errorflag());
  annulcoef(&h);
}

}  // namespace
