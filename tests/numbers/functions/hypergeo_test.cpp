// The hypergeometric series and the Laplace coefficients: closed forms on random
// arguments, the double form against MPFR, interval results that hold the exact
// value, and series that stop with an error instead of running for ever.
#include "numbers/functions/hypergeo.h"
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include "coef/coef_reptypes.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/machine_testing.h"
#include "numbers/mpfr/fpmpcoef.h"
#include "numbers/intervals/intdblcoef.h"
#include "runtime/standin.h"

namespace {

struct Hypergeo : ::testing::Test {
  t_test_cctx c;
  void SetUp() override {
    machine_test_tables();
    if (!coef_kind_isbuilt(BH_INTDBL)) coefintdbl_vtable_init();
    if (!coef_kind_isbuilt(BH_FPMP)) coeffpmp_vtable_init();
    if (!coef_kind_isbuilt(BH_ZFPMP)) coefzfpmp_vtable_init();
    c.ctx.setModenumPrec(40);
    c.ctx.setModenum(NUMDBL);
  }
};

bool close(double want, double got, double rel) { return std::fabs(want - got) <= rel * std::fabs(want) + 1e-300; }

}  // namespace

// Closed forms of 2F1 on random arguments inside the unit disc.
TEST_F(Hypergeo, ClosedFormsOnRandomArguments) {
  std::mt19937_64 rng(99);
  std::uniform_real_distribution<double> zd(-0.9, 0.9), ad(-3, 3);
  for (int n = 0; n < 200; ++n) {
    const double z = zd(rng), a = ad(rng), b = ad(rng) + 4;  // b not a pole
    bool ok = false;
    // -log(1 - z)/z
    EXPECT_TRUE(close(z == 0 ? 1 : -std::log1p(-z) / z, hyp2f1(1, 1, 2, z, ok), 1e-13)) << z;
    EXPECT_TRUE(ok);
    // (1 - z)^-a when b = c
    EXPECT_TRUE(close(std::pow(1 - z, -a), hyp2f1(a, b, b, z, ok), 1e-12)) << a << " " << z;
    // asin(z)/z
    EXPECT_TRUE(close(std::asin(z) / z, hyp2f1(0.5, 0.5, 1.5, z * z, ok), 1e-13)) << z;
  }
}

// The double form, the MPFR form at 40 digits and the interval form agree; the
// interval holds the MPFR value.
TEST_F(Hypergeo, ModesAgreeAndIntervalsEnclose) {
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> zd(-0.8, 0.8), ad(0.1, 3);
  for (int n = 0; n < 50; ++n) {
    const double a = ad(rng), b = ad(rng), cc = ad(rng) + 1, z = zd(rng);
    coef ca = doublcoef(a), cb = doublcoef(b), cd = doublcoef(cc), cz = doublcoef(z);
    c.ctx.setModenum(NUMDBL);
    coef d = hyp2f1_coef(&c.ctx, ca, cb, cd, cz);
    c.ctx.setModenum(NUMFPMP);
    coef f = hyp2f1_coef(&c.ctx, ca, cb, cd, cz);
    c.ctx.setModenum(NUMDBLINT);
    coef i = hyp2f1_coef(&c.ctx, ca, cb, cd, cz);
    ASSERT_EQ(f.flag, BH_FPMP);
    ASSERT_EQ(i.flag, BH_INTDBL);
    const double fv = mpfr_get_d(fpmpof(f), MPFR_RNDN);
    EXPECT_TRUE(close(fv, coef2type<double>(d), 1e-13)) << a << " " << b << " " << cc << " " << z;
    const t_dbiasinterval& v = *coef_ptr<t_dbiasinterval*>(i);
    EXPECT_LT(v.inf, v.sup);
    EXPECT_LE(mpfr_cmp_d(fpmpof(f), v.sup), 0);
    EXPECT_GE(mpfr_cmp_d(fpmpof(f), v.inf), 0);
    annulcoef(&f);
    annulcoef(&i);
  }
}

TEST_F(Hypergeo, LaplaceCoefficients) {
  bool ok;
  EXPECT_EQ(lapHyp(0.5, 0, 0, ok), 2);
  EXPECT_EQ(lapHyp(0.5, 3, 1, ok), INFINITY);
  EXPECT_EQ(lapHyp(0.5, 3, -1, ok), -INFINITY);
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> ad(-0.9, 0.9), sd(0.2, 2.5);
  for (int n = 0; n < 100; ++n) {
    const double s = sd(rng), alpha = ad(rng);
    const int j = (int)(rng() % 6);
    const double l = lapHyp(s, j, alpha, ok);
    EXPECT_EQ(l, lapHyp(s, -j, alpha, ok));
    // lapPhi with n = 0 is the coefficient without its alpha^j
    EXPECT_TRUE(close(l, lapPhi(s, j, 0, alpha, ok) * std::pow(alpha, j), 1e-12)) << s << " " << j << " " << alpha;
  }
  // MPFR against the double form
  c.ctx.setModenum(NUMFPMP);
  coef s = doublcoef(0.5), a = doublcoef(0.3);
  coef f = lapHyp_coef(&c.ctx, s, 2, a);
  ASSERT_EQ(f.flag, BH_FPMP);
  EXPECT_TRUE(close(lapHyp(0.5, 2, 0.3, ok), mpfr_get_d(fpmpof(f), MPFR_RNDN), 1e-13));
  annulcoef(&f);
  coef inf = lapHyp_coef(&c.ctx, s, 2, doublcoef(1));
  ASSERT_EQ(inf.flag, BH_FPMP);
  EXPECT_TRUE(mpfr_inf_p(fpmpof(inf)));
  annulcoef(&inf);
}

// A series too slow for the tolerance stops at the cap with error 709; a pole
// of c ends the sum on its non-number.
TEST_F(Hypergeo, NonConvergentSeriesStop) {
  bool ok = true;
  hyp2f1(1, 1, 2, 1, ok);
  EXPECT_FALSE(ok);
  const double v = hyp2f1(1, 1, 0, 0.5, ok);
  EXPECT_TRUE(ok);
  EXPECT_FALSE(std::isfinite(v));
  hyp2f1(1, 1, -2, 0.5, ok);
  EXPECT_TRUE(ok);
  for (t_eModeNum m : {NUMDBL, NUMFPMP, NUMDBLINT}) {
    c.ctx.setModenum(m);
    coef r = coef_zero();
    EXPECT_TRUE(raises(709, [&] {
      r = hyp2f1_coef(&c.ctx, doublcoef(1), doublcoef(1), doublcoef(2), doublcoef(1));
    })) << m;
    EXPECT_EQ(r.flag, BH_ZERO);
  }
  // the series converges at z = 1 when c - a - b > 0 and is summed there when fast
  EXPECT_TRUE(close(0.5, hyp2f1(-2, 1, 3, 1, ok), 1e-15));  // (c - b)_2 / (c)_2
}

// Where the series converges too slowly for its tolerance (from z = -1/2 down
// to z = -1, and at z = 1) the value still comes, in every mode, and agrees
// with the closed forms and with MPFR.
TEST_F(Hypergeo, SlowEdgesOfTheDiscAreSummed) {
  struct t_case {
    double a, b, c, z, want;
  };
  const double pi = std::acos(-1.0);
  const t_case cases[] = {
      {1, 1, 2, -1, std::log(2.0)},           // -log(1 - z)/z
      {0.5, 0.5, 1.5, 1, pi / 2},             // asin(sqrt z)/sqrt z
      {1, 1, 3, 1, 2},                        // G(3) G(1) / (G(2) G(2))
      {-3, 2, 2, -1, 8},                      // (1 - z)^3, a polynomial
      {-2, 1.5, 4, 1, (2.5 * 3.5) / (4 * 5)},  // (c - b)_2 / (c)_2
      {1, 2, 2, 0.99, 1 / (1 - 0.99)},        // (1 - z)^-1 near the edge
      {0.5, 1, 1.5, -1, pi / 4},              // atan(sqrt -z)/sqrt -z
  };
  for (const t_case& k : cases) {
    bool ok = false;
    const double v = hyp2f1(k.a, k.b, k.c, k.z, ok);
    EXPECT_TRUE(ok) << k.a << " " << k.b << " " << k.c << " " << k.z;
    EXPECT_TRUE(close(k.want, v, 1e-12)) << k.want << " " << v;
    coef ca = doublcoef(k.a), cb = doublcoef(k.b), cc = doublcoef(k.c), cz = doublcoef(k.z);
    c.ctx.setModenum(NUMFPMP);
    coef f = hyp2f1_coef(&c.ctx, ca, cb, cc, cz);
    c.ctx.setModenum(NUMDBLINT);
    coef i = hyp2f1_coef(&c.ctx, ca, cb, cc, cz);
    c.ctx.setModenum(NUMDBL);
    ASSERT_EQ(f.flag, BH_FPMP);
    ASSERT_EQ(i.flag, BH_INTDBL);
    EXPECT_TRUE(close(k.want, mpfr_get_d(fpmpof(f), MPFR_RNDN), 1e-13)) << k.z;
    const t_dbiasinterval& iv = *coef_ptr<t_dbiasinterval*>(i);
    EXPECT_LE(iv.inf, k.want);
    EXPECT_GE(iv.sup, k.want);
    annulcoef(&f);
    annulcoef(&i);
  }
  // random parameters on [-1, -1/2]: the double form against MPFR at 40 digits
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> zd(-1, -0.5), ad(0.1, 3);
  c.ctx.setModenum(NUMFPMP);
  for (int n = 0; n < 50; ++n) {
    const double a = ad(rng), b = ad(rng), cc = ad(rng) + 1, z = n == 0 ? -1 : zd(rng);
    bool ok = false;
    const double d = hyp2f1(a, b, cc, z, ok);
    coef f = hyp2f1_coef(&c.ctx, doublcoef(a), doublcoef(b), doublcoef(cc), doublcoef(z));
    if (z == -1 && !(cc - a - b > -1)) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(f.flag, BH_ZERO);
      continue;
    }
    ASSERT_TRUE(ok) << a << " " << b << " " << cc << " " << z;
    ASSERT_EQ(f.flag, BH_FPMP);
    EXPECT_TRUE(close(mpfr_get_d(fpmpof(f), MPFR_RNDN), d, 1e-12)) << a << " " << b << " " << cc << " " << z;
    annulcoef(&f);
  }
}

// Outside the unit disc, and on its edge where c - a - b is too small, a
// series that does not end on a zero term diverges: error 709 at once in every
// mode, including the second Laplace coefficient with |alpha| > 1. A series
// that ends is a polynomial and is summed anywhere.
TEST_F(Hypergeo, DivergentSeriesAreRefused) {
  struct t_case {
    double a, b, c, z;
  };
  const t_case diverging[] = {{1, 1, 2, 1.5}, {1, 1, 2, -3}, {1, 2, 1, -1}, {0.5, 0.5, 1, 1}, {2.5, 1, 3, 1}};
  for (const t_case& k : diverging) {
    bool ok = true;
    hyp2f1(k.a, k.b, k.c, k.z, ok);
    EXPECT_FALSE(ok) << k.a << " " << k.b << " " << k.c << " " << k.z;
    for (t_eModeNum m : {NUMDBL, NUMFPMP, NUMDBLINT}) {
      c.ctx.setModenum(m);
      coef r = coef_zero();
      EXPECT_TRUE(raises(709, [&] {
        r = hyp2f1_coef(&c.ctx, doublcoef(k.a), doublcoef(k.b), doublcoef(k.c), doublcoef(k.z));
      })) << m << " " << k.z;
      EXPECT_EQ(r.flag, BH_ZERO);
    }
    c.ctx.setModenum(NUMDBL);
  }
  bool ok = false;
  EXPECT_EQ(hyp2f1(-2, 1, 1, 5, ok), 16);  // (1 - z)^2
  EXPECT_TRUE(ok);
  EXPECT_EQ(hyp2f1(-2, 5, 1, -1, ok), 26);
  EXPECT_TRUE(ok);
  for (t_eModeNum m : {NUMDBL, NUMFPMP, NUMDBLINT}) {
    c.ctx.setModenum(m);
    coef r = coef_zero();
    EXPECT_TRUE(raises(709, [&] { r = lapPhi_coef(&c.ctx, doublcoef(0.5), 1, 1, doublcoef(2)); })) << m;
    EXPECT_EQ(r.flag, BH_ZERO);
  }
}
