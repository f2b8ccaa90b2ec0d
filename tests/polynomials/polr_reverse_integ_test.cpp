// Reversion and integration of numeric polynomials: the reversion of
// x + a x^2 against its closed form (Catalan numbers) in exact, double and
// sparse classes, the reversion of P/a1, the budgets that leave no term and
// the refused operands; the antiderivative's degrees, zero cells and kinds,
// and the term of degree -1.
#include <gtest/gtest.h>
#include "coef/coefutil.h"
#include "polynomials/polr_fmacc_testing.h"
#include "polynomials/polr_integ.h"
#include "polynomials/polr_reverse.h"
#include "runtime/errors/errors.h"

namespace {

class PolrRevInteg : public PolrTest {
 protected:
  ~PolrRevInteg() override { zlk_seterrorflag(0); }
};

// r_n of the reversion of x + a x^2: (-1)^(n-1) Catalan(n-1) a^(n-1).
long catalan_term(int n, long a) {
  static const long cat[] = {1, 1, 2, 5, 14, 42, 132};
  long p = 1;
  for (int i = 1; i < n; ++i) p *= -a;
  return cat[n - 1] * p;
}

TEST_F(PolrRevInteg, ReversionMatchesTheClosedForm) {
  t_trunc tr(ctx, x, 6);
  for (long a : {3L, -2L, 1L}) {
    t_gterms want;
    for (int n = 1; n <= 6; ++n) want[n] = {catalan_term(n, a), 0};
    t_gterms p{{1, {1, 0}}, {2, {a, 0}}};
    {
      t_polrdintmp q;
      dbuild(q, x, p);
      t_polrdratmp r;
      polrdimm_reverse(&ctx, r, q, y);
      EXPECT_EQ(r.getvar(), y);
      EXPECT_EQ(dterms(r), want) << a;
      clear(q), clear(r);
    }
    {
      t_polrddbl q, r;
      dbuild(q, x, p);
      polrdimm_reverse(&ctx, r, q, y);
      EXPECT_EQ(dterms(r), want) << a;
      clear(q), clear(r);
    }
    {
      t_polrsintmp q;
      sbuild(q, x, p, 2);
      coef c = coef_zero();
      polrdimm_castcoef_an(c, BH_POLRSINTMP, &q);
      coef r = polrsimm_reverse_coef<t_polrsintmp, t_polrdintmp, t_polrsratmp, t_polrdratmp>(&ctx, &c, y);
      ASSERT_EQ(r.flag, BH_POLRSINTMP);  // every coefficient is an integer
      EXPECT_EQ(sterms(coef2type<t_polrsintmp>(r)), want) << a;
      clear(coef2type<t_polrsintmp>(r));
      clear(coef2type<t_polrsintmp>(c));
    }
  }
  EXPECT_FALSE(zlk_errorflag());
}

TEST_F(PolrRevInteg, ReversionOfPOverA1) {
  t_trunc tr(ctx, x, 4);
  t_polrdintmp q;
  dbuild(q, x, {{1, {2, 0}}, {2, {3, 0}}});
  t_polrdratmp r;
  polrdimm_reverse(&ctx, r, q, y);
  ASSERT_EQ(r.getdegreemin(), 1);
  ASSERT_EQ(r.getdegreemax(), 4);
  const long num[] = {1, -3, 9, -135}, den[] = {1, 2, 2, 8};
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(mpq_cmp_si(*r.getcoef(n), num[n - 1], den[n - 1]), 0) << n;
  clear(q), clear(r);
  // a single term: y alone, the zero cells of degrees 2..4 kept
  t_polrddbl m, rm;
  dbuild(m, x, {{1, {5, 0}}});
  polrdimm_reverse(&ctx, rm, m, y);
  EXPECT_EQ(rm.getdegreemax(), 4);
  EXPECT_EQ(dterms(rm), (t_gterms{{1, {1, 0}}}));
  clear(m), clear(rm);
}

TEST_F(PolrRevInteg, ReversionRefusesOrLeavesNothing) {
  t_polrddbl p1, p0, r;
  dbuild(p1, x, {{1, {1, 0}}, {2, {1, 0}}});
  dbuild(p0, x, {{0, {1, 0}}, {1, {1, 0}}});
  // untruncated, then a lowest degree of 0: error 328, nothing built
  polrdimm_reverse(&ctx, r, p1, y);
  EXPECT_TRUE(zlk_errorflag() && zlk_iszero(r));
  zlk_seterrorflag(0);
  {
    t_trunc tr(ctx, x, 3);
    polrdimm_reverse(&ctx, r, p0, y);
    EXPECT_TRUE(zlk_errorflag() && zlk_iszero(r));
    zlk_seterrorflag(0);
  }
  // a budget of 0 keeps no term of the reversion: zero, no error
  {
    t_trunc tr(ctx, x, 0);
    polrdimm_reverse(&ctx, r, p1, y);
    EXPECT_TRUE(!zlk_errorflag() && zlk_iszero(r));
  }
  clear(p1), clear(p0);
}

TEST_F(PolrRevInteg, Antiderivatives) {
  // dense over [-3, 2], no term at -1: the zero cell stays, at degree 0
  t_polrdratmp d;
  d.init_set0(x, -3, 2);
  mpq_set_si(*d.getcoef(-3), 2, 1);
  mpq_set_si(*d.getcoef(2), 3, 1);
  ASSERT_TRUE(polr_integ_inplace(d));
  EXPECT_EQ(d.getdegreemin(), -2);
  EXPECT_EQ(d.getdegreemax(), 3);
  EXPECT_EQ(mpq_cmp_si(*d.getcoef(-2), -1, 1), 0);
  EXPECT_EQ(mpq_sgn(*d.getcoef(0)), 0);
  EXPECT_EQ(mpq_cmp_si(*d.getcoef(3), 1, 1), 0);
  clear(d);
  // sparse degrees 0 and 2: 1 and 3, highest degree 3
  t_polrsdbl s;
  sbuild(s, x, {{0, {4, 0}}, {2, {9, 0}}}, 2);
  ASSERT_TRUE(polr_integ_inplace(s));
  EXPECT_EQ(sterms(s), (t_gterms{{1, {4, 0}}, {3, {3, 0}}}));
  EXPECT_EQ(s.getdegreemax(), 3);
  clear(s);
  // a term of degree -1: error 302, the polynomial untouched
  t_polrsdbl m;
  sbuild(m, x, {{-1, {1, 0}}, {1, {1, 0}}}, 1);
  EXPECT_FALSE(polr_integ_inplace(m));
  EXPECT_TRUE(zlk_errorflag());
  EXPECT_EQ(sterms(m), (t_gterms{{-1, {1, 0}}, {1, {1, 0}}}));
  clear(m);
}

TEST_F(PolrRevInteg, IntegerPolynomialsIntegrateIntoTheNarrowestKind) {
  struct t_case {
    t_gterms p;
    int kind;
  } cases[] = {
      {{{0, {3, 0}}, {1, {4, 0}}}, BH_POLRDINTMP},  // 3x + 2x^2
      {{{0, {1, 0}}, {1, {1, 0}}}, BH_POLRDRATMP},  // x + x^2/2
  };
  for (auto& c : cases) {
    t_polrdintmp p;
    dbuild(p, x, c.p);
    coef cp = coef_zero();
    polrdimm_castcoef_an(cp, BH_POLRDINTMP, &p);
    coef r = polrimm_integcoef_explivar_coef<t_polrdintmp, t_polrdratmp>(&cp, x, 0);
    EXPECT_EQ(cp.flag, BH_ZERO);
    EXPECT_EQ(r.flag, c.kind);
    if (r.flag == BH_POLRDINTMP) clear(coef2type<t_polrdintmp>(r));
    else if (r.flag == BH_POLRDRATMP) clear(coef2type<t_polrdratmp>(r));
  }
  // the error path hands back zero and releases the operand (ASan)
  t_polrdintmp p;
  dbuild(p, x, {{-1, {1, 0}}, {0, {1, 0}}});
  coef cp = coef_zero();
  polrdimm_castcoef_an(cp, BH_POLRDINTMP, &p);
  coef r = polrimm_integcoef_explivar_coef<t_polrdintmp, t_polrdratmp>(&cp, x, 0);
  EXPECT_TRUE(zlk_errorflag());
  EXPECT_EQ(r.flag, BH_ZERO);
}

}  // namespace
