// The usual functions of coefficients: values at zero by numeric mode, the
// machine kinds computed directly, refusals that leave the session alive,
// interval enclosures, remainders, factorials and random numbers.
#include "numbers/common/coef_funcmath.h"
#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include "coef/coef_reptypes.h"
#include "coef/coefvalue.h"
#include "coef/coefvtable.h"
#include "numbers/machine_testing.h"
#include "numbers/mpfr/fpmpcoef.h"
#include "numbers/intervals/intdblcoef.h"
#include "numbers/mp/intmpcoef.h"
#include "numbers/mp/ratmpcoef.h"
#include "numbers/complex/zratcoef.h"
#include "runtime/standin.h"
#include "runtime/errors/errors.h"


namespace {

void tables() {
  number_test_tables();
}

struct Funcmath : ::testing::Test {
  t_test_cctx c;
  void SetUp() override {
    tables();
    c.ctx.setModenumPrec(64);
    c.ctx.setModenum(NUMDBL);
    zlk_seterrorflag(0);
  }
  void TearDown() override { zlk_seterrorflag(0); }
};

const t_dbiasinterval& ivl(const coef& c) { return *coef_ptr<t_dbiasinterval*>(c); }
coef ivc(double a, double b) { return intdbl2coef(intdbl_cree(a, b)); }

}  // namespace

// f(0) is made in the numeric mode of the context: a double in the point
// modes, an MPFR in NUMFPMP, an interval in NUMDBLINT.
TEST_F(Funcmath, ValueAtZeroFollowsTheMode) {
  typedef coef (*t_f)(t_cctx*, coef, int);
  struct {
    const char* name;
    t_f f;
    double value;
  } cases[] = {{"tan", coef_tan, 0},   {"acos", coef_acos, M_PI / 2}, {"asin", coef_asin, 0},
               {"atan", coef_atan, 0}, {"cosh", coef_cosh, 1},        {"sinh", coef_sinh, 0},
               {"tanh", coef_tanh, 0}, {"log", coef_log, -INFINITY},  {"log10", coef_log10, -INFINITY},
               {"erf", coef_erf, 0},   {"erfc", coef_erfc, 1},        {"sign", coef_sign, 0}};
  for (auto& k : cases) {
    for (t_eModeNum m : {NUMDBL, NUMRAT, NUMRATMP}) {
      c.ctx.setModenum(m);
      coef r = k.f(nullptr, coef_zero(), 1);
      if (k.value == 0) {
        EXPECT_EQ(r.flag, BH_ZERO) << k.name;
      } else {
        ASSERT_EQ(r.flag, BH_DBL) << k.name;
        EXPECT_EQ(dblv(r), k.value) << k.name;
      }
    }
    c.ctx.setModenum(NUMFPMP);
    coef r = k.f(nullptr, coef_zero(), 1);
    if (k.value == 0) {
      EXPECT_EQ(r.flag, BH_ZERO) << k.name;
    } else {
      ASSERT_EQ(r.flag, BH_FPMP) << k.name;
      EXPECT_EQ(mpfr_get_d(fpmpof(r), MPFR_RNDN), k.value) << k.name;
      EXPECT_EQ(mpfr_get_prec(fpmpof(r)), 212) << k.name;
    }
    annulcoef(&r);
  }
}

TEST_F(Funcmath, MachineKindsAndRefusals) {
  // sqrt of a negative double is complex
  coef r = coef_sqrt(nullptr, dblc(-4), 1);
  ASSERT_EQ(r.flag, BH_ZDBL);
  EXPECT_EQ(coef2type<complexe>(r).re, 0);
  EXPECT_EQ(coef2type<complexe>(r).im, 2);
  // parts of a complex double
  coef z = doublcomplcoef(3, -4);
  EXPECT_EQ(dblv(coef_abs(nullptr, z, 0)), 5);
  EXPECT_EQ(dblv(coef_real(nullptr, z, 0)), 3);
  EXPECT_EQ(dblv(coef_imag(nullptr, z, 0)), -4);
  coef cj = coef_conj(nullptr, z, 0);
  EXPECT_EQ(coef2type<complexe>(cj).im, 4);
  // the arc functions refuse complex numbers, leaving zero
  EXPECT_TRUE(raises(134, [&] { r = coef_acos(nullptr, z, 0); }));
  EXPECT_EQ(r.flag, BH_ZERO);
  // the arc functions take a machine rational through its double
  coef half = ratc(1, 2);
  r = coef_acos(nullptr, half, 1);
  EXPECT_EQ(dblv(r), std::acos(0.5));
  // interval with another kind: an error, not the end of the session
  EXPECT_TRUE(raises(473, [&] { r = coef_atan2(ivc(1, 2), 1, dblc(1), 1); }));
  EXPECT_EQ(r.flag, BH_ZERO);
  EXPECT_TRUE(raises(473, [&] { r = coef_mod(ratc(1, 2), 1, ivc(1, 2), 1); }));
  EXPECT_EQ(r.flag, BH_ZERO);
  EXPECT_TRUE(raises(473, [&] { r = coef_mod(ivc(1, 2), 1, dblc(1), 1); }));
  EXPECT_EQ(r.flag, BH_ZERO);
}

// The typed conjugate of a coefficient works in place for the complex kinds
// and leaves a real number as it is.
TEST_F(Funcmath, TypedConjugateInPlace) {
  coef z = doublcomplcoef(3, -4);
  conj(z, z);
  ASSERT_EQ(z.flag, BH_ZDBL);
  EXPECT_EQ(coef2type<complexe>(z).re, 3);
  EXPECT_EQ(coef2type<complexe>(z).im, 4);
  coef q;
  ASSERT_TRUE(zrat_checked2coef(1, 2, -2, 3, q));
  conj(q, q);
  ASSERT_EQ(q.flag, BH_ZRAT);
  EXPECT_EQ(coef_ptr<zrat*>(q)->re.num, 1);
  EXPECT_EQ(coef_ptr<zrat*>(q)->im.num, 2);
  EXPECT_EQ(coef_ptr<zrat*>(q)->im.den, 3);
  annulcoef(&q);
  coef d = dblc(-2.5);
  conj(d, d);
  EXPECT_EQ(dblv(d), -2.5);
}

TEST_F(Funcmath, RemainderAndAtan2ByKinds) {
  struct {
    coef a, b;
    double want;
  } cases[] = {{dblc(7.5), dblc(2), 1.5},   {dblc(-7.5), dblc(2), -1.5}, {ratc(15, 2), dblc(2), 1.5},
               {dblc(7.5), ratc(2, 1), 1.5}, {dblc(7.5), coef_zero(), NAN}, {ratc(7, 2), coef_zero(), NAN},
               {coef_zero(), coef_zero(), NAN}};
  for (auto& k : cases) {
    coef r = coef_mod(k.a, 1, k.b, 1);
    if (std::isnan(k.want)) {
      // a zero divisor is the division by zero, never a NaN
      EXPECT_EQ(r.flag, BH_ZERO);
      EXPECT_NE(zlk_errorflag(), 0);
      zlk_seterrorflag(0);
    } else {
      EXPECT_EQ(dblv(r), k.want);
    }
  }
  coef q = coef_mod(ratc(7, 2), 1, ratc(3, 2), 1);
  ASSERT_EQ(q.flag, BH_RAT);
  EXPECT_EQ(ratv(q).num, 1);
  EXPECT_EQ(ratv(q).den, 2);
  EXPECT_EQ(dblv(coef_atan2(dblc(1), 1, dblc(1), 1)), std::atan2(1.0, 1.0));
  EXPECT_EQ(dblv(coef_atan2(coef_zero(), 1, dblc(-1), 1)), M_PI);
  EXPECT_EQ(coef_atan2(coef_zero(), 1, coef_zero(), 1).flag, BH_ZERO);
}

// Floor and nearest integer of a double take the exact kind of the mode.
TEST_F(Funcmath, IntegerPartsTakeTheModesKind) {
  struct {
    t_eModeNum mode;
    double in;
    bool floor;
    int kind;
    long long value;
  } cases[] = {{NUMRAT, 2.5, true, BH_RAT, 2},      {NUMRATMP, 2.5, true, BH_INTMP, 2},
               {NUMDBL, 2.5, true, BH_DBL, 2},      {NUMDBL, -2.5, true, BH_DBL, -3},
               {NUMDBL, 0.5, true, BH_ZERO, 0},     {NUMDBL, 2.5, false, BH_DBL, 2},
               {NUMDBL, 3.5, false, BH_DBL, 4},     {NUMRAT, 1e300, false, BH_DBL, 0}};
  for (auto& k : cases) {
    c.ctx.setModenum(k.mode);
    coef r = k.floor ? coef_pent(&c.ctx, dblc(k.in), 1) : coef_nint(&c.ctx, dblc(k.in), 1);
    ASSERT_EQ(r.flag, k.kind) << k.in;
    if (k.kind == BH_RAT) {
      EXPECT_EQ(ratv(r).num, k.value);
    }
    if (k.kind == BH_INTMP) {
      EXPECT_EQ(mpz_get_si(intmpof(r)), k.value);
    }
    if (k.kind == BH_DBL && k.value) {
      EXPECT_EQ(dblv(r), (double)k.value);
    }
    annulcoef(&r);
  }
}

// erf, erfc and sign of an interval hold the function at every point of it.
TEST_F(Funcmath, IntervalFunctionsEncloseTheirValues) {
  typedef coef (*t_f)(t_cctx*, coef, int);
  struct {
    t_f f;
    double (*g)(double);
  } cases[] = {{coef_erf, ::erf}, {coef_erfc, ::erfc}, {coef_sign, [](double v) { return v == 0 ? 0.0 : std::copysign(1.0, v); }}};
  std::mt19937_64 rng(17);
  std::uniform_real_distribution<double> u(-4, 4);
  for (auto& k : cases) {
    for (int n = 0; n < 200; ++n) {
      double a = u(rng), b = u(rng);
      if (a > b) std::swap(a, b);
      coef r = k.f(nullptr, ivc(a, b), 1);
      ASSERT_EQ(r.flag, BH_INTDBL);
      const t_dbiasinterval v = ivl(r);
      for (double x : {a, b, (a + b) / 2, a + (b - a) / 3}) {
        EXPECT_LE(v.inf, k.g(x)) << a << " " << b;
        EXPECT_GE(v.sup, k.g(x)) << a << " " << b;
      }
      annulcoef(&r);
    }
  }
  // sign([-1, 3]) is [-1, 1], not the value at the midpoint
  coef s = coef_sign(nullptr, ivc(-1, 3), 1);
  EXPECT_EQ(ivl(s).inf, -1);
  EXPECT_EQ(ivl(s).sup, 1);
  annulcoef(&s);
}

TEST_F(Funcmath, FactorialInEveryMode) {
  c.ctx.setModenum(NUMDBL);
  EXPECT_EQ(dblv(coef_fac(&c.ctx, 5)), 120);
  EXPECT_EQ(dblv(coef_fac(&c.ctx, 0)), 1);
  c.ctx.setModenum(NUMDBLINT);
  coef i = coef_fac(&c.ctx, 5);
  ASSERT_EQ(i.flag, BH_INTDBL);
  EXPECT_EQ(ivl(i).inf, 120);
  EXPECT_EQ(ivl(i).sup, 120);
  annulcoef(&i);
  // the multiprecision float of 40! against the exact integer
  c.ctx.setModenum(NUMRATMP);
  coef e = coef_fac(&c.ctx, 40);
  ASSERT_EQ(e.flag, BH_INTMP);
  c.ctx.setModenum(NUMFPMP);
  coef f = coef_fac(&c.ctx, 40);
  ASSERT_EQ(f.flag, BH_FPMP);
  EXPECT_EQ(mpfr_cmp_z(fpmpof(f), intmpof(e)), 0);
  annulcoef(&e);
  annulcoef(&f);
}

// Each value of a small range is drawn about equally often, both ends
// included; a GMP bound gives GMP integers below it.
TEST_F(Funcmath, RandomNumbersAreUniformOverTheWholeRange) {
  for (int n : {3, -3}) {
    std::map<int, int> seen;
    for (int k = 0; k < 4000; ++k) ++seen[zlk_random(n)];
    ASSERT_EQ(seen.size(), 4u) << n;
    for (auto& [v, count] : seen) {
      EXPECT_GE(v * (n < 0 ? -1 : 1), 0);
      EXPECT_LE(std::abs(v), 3);
      EXPECT_GT(count, 800) << v;
      EXPECT_LT(count, 1200) << v;
    }
  }
  EXPECT_EQ(zlk_random(0), 0);
  c.ctx.setModenum(NUMRATMP);
  coef bound = intmp_ll2coef(1LL << 40);
  bool big = false;
  for (int k = 0; k < 20; ++k) {
    coef r = zlk_random_coef(bound, 0);
    if (r.flag == BH_ZERO) continue;
    ASSERT_EQ(r.flag, BH_INTMP);
    EXPECT_LT(mpz_cmp(intmpof(r), intmpof(bound)), 0);
    EXPECT_GE(mpz_sgn(intmpof(r)), 0);
    big = big || mpz_sizeinbase(intmpof(r), 2) > 31;
    annulcoef(&r);
  }
  EXPECT_TRUE(big);
  annulcoef(&bound);
  coef r;
  EXPECT_TRUE(raises(3, [&] { r = zlk_random_coef(dblc(2.5), 1); }));
  EXPECT_EQ(r.flag, BH_ZERO);
}
