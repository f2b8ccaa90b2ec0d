// Numbers divided by numeric polynomials and the division preparation, as the
// started kernel's table holds them: the series of the quotient within the
// truncation against the product check q*p = c, the single-term quotient,
// the result kinds of the grid (sparse divisors included), the error of an
// untruncated divisor, and what the preparation hands to the division. Run
// in a child: start-up is once per process.
#include <gtest/gtest.h>
#include <cstdlib>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/mp/mp.h"
#include "polynomials/polr_divcst.h"
#include "polynomials/polr_fmacc_testing.h"
#include "runtime/errors/errors.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"

namespace {

coef divide(t_cctx* ctx, coef& a, int ka, coef& b, int kb) {
  return coef_rec(a).division[(unsigned char)b.flag](ctx, &a, ka, &b, kb);
}
template <class P>
coef polcoef(t_variable* v, const t_gterms& t) {
  P p;
  if constexpr (polr_isdense<P>) dbuild(p, v, t);
  else sbuild(p, v, t, t.rbegin()->first);
  return move2coef(p);
}
#define CHECK(cond, code) \
  if (!(cond)) exit(code)

void quotients(const char* home) {
  t_cctx* ctx = child_started_cctx(home);
  t_variable x("x");
  // 1/(1 - x), budget 3: 1 + x + x^2 + x^3, doubles
  {
    t_trunc tr(*ctx, &x, 3);
    coef one = doublcoef(1), p = polcoef<t_polrddbl>(&x, {{0, {1, 0}}, {1, {-1, 0}}});
    coef q = divide(ctx, one, 1, p, 0);
    CHECK(q.flag == BH_POLRDDBL && p.flag == BH_ZERO, 10);
    CHECK(dterms(coef2type<t_polrddbl>(q)) == (t_gterms{{0, {1, 0}}, {1, {1, 0}}, {2, {1, 0}}, {3, {1, 0}}}), 11);
    annulcoef(&q);
    annulcoef(&one);
  }
  // GMP 1/(3 + x), budget 2: 1/3 - x/9 + x^2/27 of kind 34, the divisor kept
  {
    t_trunc tr(*ctx, &x, 2);
    coef one = intmp_ll2coef(1), p = polcoef<t_polrdintmp>(&x, {{0, {3, 0}}, {1, {1, 0}}});
    coef q = divide(ctx, one, 0, p, 1);
    CHECK(q.flag == BH_POLRDRATMP && p.flag == BH_POLRDINTMP && one.flag == BH_ZERO, 20);
    const t_polrdratmp& r = coef2type<t_polrdratmp>(q);
    CHECK(r.getdegreemin() == 0 && r.getdegreemax() == 2, 21);
    CHECK(mpq_cmp_si(*r.getcoef(0), 1, 3) == 0 && mpq_cmp_si(*r.getcoef(1), -1, 9) == 0 &&
              mpq_cmp_si(*r.getcoef(2), 1, 27) == 0,
          22);
    annulcoef(&q);
    // the same divisor in sparse form: the quotient comes back sparse, kind 39
    ctx->setMode(5);
    coef s = polcoef<t_polrsintmp>(&x, {{0, {3, 0}}, {1, {1, 0}}}), one2 = intmp_ll2coef(1);
    coef qs = divide(ctx, one2, 0, s, 0);
    ctx->setMode(2);
    CHECK(qs.flag == BH_POLRSRATMP && s.flag == BH_ZERO, 23);
    CHECK(coef2type<t_polrsratmp>(qs).getlen() == 3, 24);
    annulcoef(&qs);
    annulcoef(&p);
  }
  // 2/(4x^3), truncated or not: 0.5 x^-3
  for (int trunc : {0, 1}) {
    std::unique_ptr<t_trunc> tr;
    if (trunc) tr.reset(new t_trunc(*ctx, &x, 1));
    coef two = doublcoef(2), p = polcoef<t_polrddbl>(&x, {{3, {4, 0}}});
    coef q = divide(ctx, two, 0, p, 0);
    CHECK(q.flag == BH_POLRDDBL, 30);
    const t_polrddbl& r = coef2type<t_polrddbl>(q);
    CHECK(r.getdegreemin() == -3 && r.getdegreemax() == -3 && *r.getcoef(-3) == 0.5, 31);
    annulcoef(&q);
  }
  // 3/(2 + x^5), budget 3: the number 1.5; a budget below 0: zero
  {
    t_trunc tr(*ctx, &x, 3);
    coef c = doublcoef(3), p = polcoef<t_polrddbl>(&x, {{0, {2, 0}}, {5, {1, 0}}});
    coef q = divide(ctx, c, 1, p, 1);
    CHECK(q.flag == BH_DBL && coef2type<double>(q) == 1.5, 40);
    annulcoef(&q);
    t_trunc below(*ctx, &x, -1);
    coef z = divide(ctx, c, 0, p, 0);
    CHECK(z.flag == BH_ZERO && !zlk_errorflag(), 41);
  }
  // 1/(x + x^2) handed over directly, budget 2: x^-1 - 1 + x
  {
    t_trunc tr(*ctx, &x, 2);
    coef one = doublcoef(1), p = polcoef<t_polrddbl>(&x, {{1, {1, 0}}, {2, {1, 0}}});
    coef q = divide(ctx, one, 0, p, 0);
    CHECK(q.flag == BH_POLRDDBL, 50);
    CHECK(dterms(coef2type<t_polrddbl>(q)) == (t_gterms{{-1, {1, 0}}, {0, {-1, 0}}, {1, {1, 0}}}), 51);
    annulcoef(&q);
  }
  // no truncation, two terms: error 172, zero, both operands released
  {
    coef one = doublcoef(1), p = polcoef<t_polrddbl>(&x, {{0, {1, 0}}, {1, {1, 0}}});
    coef q = divide(ctx, one, 0, p, 0);
    CHECK(zlk_errorflag() && q.flag == BH_ZERO && p.flag == BH_ZERO, 60);
    zlk_seterrorflag(0);
  }
  // the two pairs the grid's rule fills: complex double over 25 gives 26,
  // a Gaussian integer over 27 gives 29
  {
    t_trunc tr(*ctx, &x, 2);
    coef z = complcoef(complexe{0, 1}), p = polcoef<t_polrddbl>(&x, {{0, {1, 0}}, {1, {1, 0}}});
    coef q = divide(ctx, z, 0, p, 1);
    CHECK(q.flag == BH_POLRDZDBL, 70);
    CHECK(dterms(coef2type<t_polrdzdbl>(q)) == (t_gterms{{0, {0, 1}}, {1, {0, -1}}, {2, {0, 1}}}), 71);
    annulcoef(&q);
    t_zintmp g;
    setnum(g, t_gi{2, 2});
    coef gz = copy2coef(g);
    clear(g);
    coef pi = polcoef<t_polrdintmp>(&x, {{0, {2, 0}}, {1, {1, 0}}});
    coef qi = divide(ctx, gz, 0, pi, 0);
    CHECK(qi.flag == BH_POLRDZRATMP, 72);
    annulcoef(&qi);
    annulcoef(&p);
  }
  // every cell divided exactly, zero cells included and kept
  {
    t_polrdintmp p;
    dbuild(p, &x, {{0, {6, 0}}, {2, {-9, 0}}});
    mpz_t three;
    mpz_init_set_si(three, 3);
    polr_divexact_polr_cst_inplace(p, three);
    mpz_clear(three);
    CHECK(p.getdegreemin() == 0 && p.getdegreemax() == 2, 80);
    CHECK(mpz_cmp_si(*p.getcoef(0), 2) == 0 && mpz_sgn(*p.getcoef(1)) == 0 && mpz_cmp_si(*p.getcoef(2), -3) == 0, 81);
    clear(p);
  }
  exit(0);
}
TEST(PolrDivcstDeathTest, NumbersOverPolynomials) { expect_child_passes(quotients); }

coef prepare(t_cctx* ctx, coef& num, int kn, coef& den, int kd, coef& nout, coef& dout) {
  coef_setzero(nout);
  coef_setzero(dout);
  const int r = coef_rec(den).prepare_division(ctx, nout, dout, num, kn, den, kd);
  if (r != 1) exit(99);
  return dout;
}

void preparation(const char* home) {
  t_cctx* ctx = child_started_cctx(home);
  t_variable x("x");
  ctx->setMode(5);  // the products stay numeric polynomials
  // x^-2 + 1, x truncated: num * x^2 and 1 + x^2; the kept divisor unchanged
  {
    t_trunc tr(*ctx, &x, 4);
    coef num = doublcoef(5), den = polcoef<t_polrddbl>(&x, {{-2, {1, 0}}, {0, {1, 0}}}), n, d;
    prepare(ctx, num, 1, den, 1, n, d);
    CHECK(n.flag == BH_POLRDDBL && dterms(coef2type<t_polrddbl>(n)) == (t_gterms{{2, {5, 0}}}), 10);
    CHECK(d.flag == BH_POLRDDBL && dterms(coef2type<t_polrddbl>(d)) == (t_gterms{{0, {1, 0}}, {2, {1, 0}}}), 11);
    CHECK(den.flag == BH_POLRDDBL && coef2type<t_polrddbl>(den).getdegreemin() == -2, 12);
    CHECK(num.flag == BH_DBL, 13);
    annulcoef(&n), annulcoef(&d), annulcoef(&den);
  }
  // a single term, untruncated: the number; a quad polynomial gives a double
  {
    coef num = polcoef<t_polrdquad>(&x, {{5, {6, 0}}}), den = polcoef<t_polrdquad>(&x, {{2, {3, 0}}}), n, d;
    prepare(ctx, num, 0, den, 0, n, d);
    CHECK(!zlk_errorflag() && d.flag == BH_DBL && coef2type<double>(d) == 3.0, 20);
    CHECK(den.flag == BH_ZERO && num.flag == BH_ZERO, 21);
    CHECK(n.flag == BH_POLRDQUAD && dterms(coef2type<t_polrdquad>(n)) == (t_gterms{{3, {6, 0}}}), 22);
    annulcoef(&n);
    ctx->setMode(6);
    coef sn = polcoef<t_polrsdbl>(&x, {{5, {6, 0}}}), sd = polcoef<t_polrsdbl>(&x, {{2, {3, 0}}, {4, {1, 0}}});
    t_trunc tr(*ctx, &x, 4);
    prepare(ctx, sn, 1, sd, 0, n, d);
    CHECK(n.flag == BH_POLRSDBL && sterms(coef2type<t_polrsdbl>(n)) == (t_gterms{{3, {6, 0}}}), 23);
    CHECK(d.flag == BH_POLRSDBL && sterms(coef2type<t_polrsdbl>(d)) == (t_gterms{{0, {3, 0}}, {2, {1, 0}}}), 24);
    CHECK(coef2type<t_polrsdbl>(d).getsafedegreemax() == 2 && sn.flag == BH_POLRSDBL && sd.flag == BH_ZERO, 25);
    annulcoef(&n), annulcoef(&d), annulcoef(&sn);
    ctx->setMode(5);
  }
  // two terms, untruncated: error 172, both outputs zero, operands released
  {
    coef num = doublcoef(1), den = polcoef<t_polrdintmp>(&x, {{1, {1, 0}}, {2, {1, 0}}}), n, d;
    prepare(ctx, num, 0, den, 0, n, d);
    CHECK(zlk_errorflag() && n.flag == BH_ZERO && d.flag == BH_ZERO && den.flag == BH_ZERO, 30);
    zlk_seterrorflag(0);
  }
  exit(0);
}
TEST(PolrDivcstDeathTest, Preparation) { expect_child_passes(preparation); }

}  // namespace
