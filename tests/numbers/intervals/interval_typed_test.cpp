// Typed members of the interval records that the generic code calls directly:
// error functions and signs as enclosures, and the scaled complex quotient of
// the machine complex types next to each other.
#include <gmp.h>
#include <gtest/gtest.h>
#include <mpfr.h>
#include <cmath>
#include <random>
#include "numbers/complex/intcomplcoef.h"
#include "numbers/mpfr/fpmpcoef.h"
#include "numbers/intervals/intdblcoef.h"
#include "numbers/intervals/intquadcoef.h"
#include "numbers/intervals/typed_assign.h"
#include "numbers/machine/zdbl_ops.h"
#include "numbers/complex/zquad_funcs.h"
#include "numbers/complex/zquadcoef.h"

namespace {

// Whether erf (or erfc) of every point of x, computed with 200 bits at the
// bounds (both functions are monotonic), lies in r.
bool erf_holds(const t_dbiasinterval& r, const t_dbiasinterval& x, bool complement) {
  mpfr_t a, b;
  mpfr_inits2(200, a, b, (mpfr_ptr) nullptr);
  mpfr_set_d(a, complement ? x.sup : x.inf, MPFR_RNDN);
  mpfr_set_d(b, complement ? x.inf : x.sup, MPFR_RNDN);
  complement ? mpfr_erfc(a, a, MPFR_RNDD) : mpfr_erf(a, a, MPFR_RNDD);
  complement ? mpfr_erfc(b, b, MPFR_RNDU) : mpfr_erf(b, b, MPFR_RNDU);
  const bool ok = mpfr_cmp_d(a, r.inf) >= 0 && mpfr_cmp_d(b, r.sup) <= 0;
  mpfr_clears(a, b, (mpfr_ptr) nullptr);
  return ok;
}

TEST(IntervalTyped, ErfAndErfcEncloseTheirRange) {
  std::mt19937_64 rng(2026);
  std::uniform_real_distribution<double> u(-6.0, 6.0);
  for (int i = 0; i < 2000; ++i) {
    double lo = u(rng), hi = i % 5 ? u(rng) : lo;
    if (lo > hi) std::swap(lo, hi);
    t_dbiasinterval x{lo, hi}, r, *pr = &r, *px = &x;
    zlk_erf(pr, px);
    EXPECT_TRUE(erf_holds(r, x, false)) << lo << " " << hi;
    EXPECT_GE(r.inf, -1.0);
    EXPECT_LE(r.sup, 1.0);
    zlk_erfc(pr, px);
    EXPECT_TRUE(erf_holds(r, x, true)) << lo << " " << hi;
    EXPECT_GE(r.inf, 0.0);
    EXPECT_LE(r.sup, 2.0);
  }
  // the destination may be the operand; a NaN bound gives NaN, infinities the limits
  struct {
    double lo, hi, elo, ehi;
  } edges[] = {{-INFINITY, INFINITY, -1, 1}, {NAN, 1, NAN, NAN}};
  for (auto& e : edges) {
    t_dbiasinterval x{e.lo, e.hi}, *px = &x;
    zlk_erf(px, px);
    if (std::isnan(e.elo)) {
      EXPECT_TRUE(std::isnan(x.inf) && std::isnan(x.sup));
    } else {
      EXPECT_EQ(x.inf, e.elo);
      EXPECT_EQ(x.sup, e.ehi);
    }
  }
  t_ldbiasinterval q{0.5, 1}, rq, *pq = &q, *prq = &rq;
  zlk_erf(prq, pq);
  EXPECT_LE(rq.inf, std::erf(0.5));
  EXPECT_GE(rq.sup, std::erf(1.0));
}

// The sign as an integer marks an undetermined sign; as an interval it is
// [-1, 1] then, never the marker itself.
TEST(IntervalTyped, SignsOfIntervals) {
  struct {
    double lo, hi;
    int s;
    double rlo, rhi;
  } cases[] = {
      {1, 2, 1, 1, 1},          {-2, -1, -1, -1, -1}, {0, 0, 0, 0, 0},          {-0.0, 0, 0, 0, 0},
      {-1, 0, INT32_MAX, -1, 1}, {0, 2, INT32_MAX, -1, 1}, {-1, 1, INT32_MAX, -1, 1}, {NAN, NAN, INT32_MAX, -1, 1},
  };
  for (auto& c : cases) {
    const t_dbiasinterval x{c.lo, c.hi};
    EXPECT_EQ(sign(x), c.s) << c.lo << " " << c.hi;
    t_dbiasinterval r;
    zlk_sign(r, x);
    EXPECT_EQ(r.inf, c.rlo) << c.lo << " " << c.hi;
    EXPECT_EQ(r.sup, c.rhi) << c.lo << " " << c.hi;
    const t_ldbiasinterval q{c.lo, c.hi};
    EXPECT_EQ(sign(q), c.s);
  }
}

// The complex double quotient scales by the larger part of the divisor, as the
// complex quad one does: both agree, also where |b|^2 overflows.
TEST(IntervalTyped, ComplexQuotientsScaleLikeTheQuadTwin) {
  struct {
    complexe x, b;
  } cases[] = {
      {{1, 2}, {1e200, 1e200}}, {{3, -4}, {-1e200, 2e199}}, {{1, 1}, {1, 1}},
      {{1e-300, 1}, {3e-310, -1e-305}}, {{5, 7}, {0, 2}}, {{1, 0}, {0, 0}},
  };
  for (auto& c : cases) {
    complexe r;
    div(r, c.x, c.b);
    zquad qx{c.x.re, c.x.im}, qb{c.b.re, c.b.im};
    zquad* pq = zquad_div(&qx, 1, &qb, 1);
    const zquad qr = *pq;
    zquad_delete(pq);
    if (c.b.re == 0 && c.b.im == 0) {
      EXPECT_TRUE(std::isnan(r.re) && std::isnan(qr.re));
      continue;
    }
    EXPECT_EQ(r.re, qr.re) << c.b.re;
    EXPECT_EQ(r.im, qr.im) << c.b.re;
    // the quotient to double accuracy: x = r * b within a few ulps of x
    long double br = c.b.re, bi = c.b.im, rr = r.re, ri = r.im;
    const long double xr = rr * br - ri * bi, xi = rr * bi + ri * br;
    const double scale = std::hypot(c.x.re, c.x.im);
    EXPECT_NEAR((double)xr, c.x.re, 1e-14 * scale) << c.b.re;
    EXPECT_NEAR((double)xi, c.x.im, 1e-14 * scale) << c.b.re;
    EXPECT_TRUE(std::isfinite(r.re) && std::isfinite(r.im)) << c.b.re;
  }
}

// Int operands enter exactly: the double and the quad twin give the same
// bounds, whether the int is scaled by or multiplied as [k, k].
TEST(IntervalTyped, IntOperandsAndValueForms) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> u(-1e6, 1e6);
  std::uniform_int_distribution<int> k(-100000, 100000);
  for (int i = 0; i < 2000; ++i) {
    double lo = u(rng), hi = u(rng);
    if (lo > hi) std::swap(lo, hi);
    const int n = k(rng);
    t_dbiasinterval a{lo, hi}, r;
    t_ldbiasinterval q{lo, hi}, rq;
    mul(r, a, n);
    mul(rq, q, n);
    EXPECT_EQ(r.inf, rq.inf) << lo << " " << n;
    EXPECT_EQ(r.sup, rq.sup) << lo << " " << n;
    t_dbiasinterval p, kk{(double)n, (double)n};
    mul(p, a, kk);
    EXPECT_EQ(p.inf, r.inf);
    EXPECT_EQ(p.sup, r.sup);
    add(r, a, n);
    EXPECT_LE(r.inf, lo + n);
    EXPECT_GE(r.sup, hi + n);
  }
  // an int divisor is the point interval [k, k], 0 included
  t_dbiasinterval a{-1, 2}, r, r0;
  for (int n : {0, 3, -7}) {
    const t_dbiasinterval kk{(double)n, (double)n};
    div(r, a, n);
    div(r0, a, kk);
    EXPECT_TRUE((r.inf == r0.inf || (std::isnan(r.inf) && std::isnan(r0.inf))) &&
                (r.sup == r0.sup || (std::isnan(r.sup) && std::isnan(r0.sup))))
        << n;
  }
  neg(r, a);
  EXPECT_EQ(r.inf, -2.0);
  EXPECT_EQ(r.sup, 1.0);
  zlk_abs(r, t_dbiasinterval{-3, 2});
  EXPECT_EQ(r.inf, 0.0);
  EXPECT_EQ(r.sup, 3.0);
  const t_dcbiasinterval z{{1, 2}, {3, 4}};
  norm2(r, z);
  EXPECT_EQ(r.inf, 10.0);
  EXPECT_EQ(r.sup, 20.0);
  t_dcbiasinterval c;
  conj(c, z);
  EXPECT_EQ(c.im.inf, -4.0);
  EXPECT_EQ(c.im.sup, -3.0);
  // 1 / (1 + i) = (1 - i) / 2
  const t_dcbiasinterval w{{1, 1}, {1, 1}};
  div(c, 1, w);
  EXPECT_TRUE(c.re.inf <= 0.5 && 0.5 <= c.re.sup && c.im.inf <= -0.5 && -0.5 <= c.im.sup)
      << c.re.inf << " " << c.re.sup << " " << c.im.inf << " " << c.im.sup;
  mul(c, z, 3);
  EXPECT_EQ(c.re.inf, 3.0);
  EXPECT_EQ(c.im.sup, 12.0);
}

TEST(IntervalTyped, AssignmentAsTheCConversionAndMidpoints) {
  unsigned int ui = 0;
  assign_generic(ui, -1.0);
  EXPECT_EQ(ui, 4294967295u);
  short sh = 0;
  assign_generic(sh, 70000.5);
  EXPECT_EQ(sh, 4464);
  unsigned long long ull = 0;
  assign_generic(ull, 9223372036854777856.0);  // 2^63 + 2048
  EXPECT_EQ(ull, (1ULL << 63) + 2048);
  long long ll = 1;
  assign_generic(ll, NAN);
  EXPECT_EQ(ll, 0);
  int i = 0;
  intdbl_assign(i, t_dbiasinterval{1.5, 2.5});
  EXPECT_EQ(i, 2);
  intdbl_assign(i, t_dbiasinterval{-2.5, -1.5});
  EXPECT_EQ(i, -2);
  double d = 0;
  intdbl_assign(d, t_dbiasinterval{1, 2});
  EXPECT_EQ(d, 1.5);
}

TEST(IntervalTyped, Factorials) {
  double d = 0;
  facll(d, 20);
  EXPECT_EQ(d, 2432902008176640000.0);
  for (long long n : {-3LL, 0LL, 1LL}) {
    facll(d, n);
    EXPECT_EQ(d, 1.0);
  }
  mpz_t f;
  mpz_init(f);
  mpq_t q;
  mpq_init(q);
  for (long long n : {1LL, 18LL, 25LL, 40LL}) {
    t_dbiasinterval r;
    facll(r, n);
    mpz_fac_ui(f, (unsigned long)n);
    mpq_set_z(q, f);
    mpq_t b;
    mpq_init(b);
    mpq_set_d(b, r.inf);
    EXPECT_LE(mpq_cmp(b, q), 0) << n;
    mpq_set_d(b, r.sup);
    EXPECT_GE(mpq_cmp(b, q), 0) << n;
    mpq_clear(b);
  }
  mpq_clear(q);
  mpz_clear(f);
}

// An MPFR NaN is neither equal to nor ordered against anything: no predicate
// holds, with another NaN, a double, 0, 1 or -1.
TEST(IntervalTyped, MpfrNaNSatisfiesNoPredicate) {
  mpfr_t n, one;
  mpfr_inits2(53, n, one, (mpfr_ptr) nullptr);
  mpfr_set_nan(n);
  mpfr_set_ui(one, 1, MPFR_RNDN);
  t_fpmpcell a = &n, b = &one;
  const double d = 0.0;
  struct {
    const char* what;
    bool value;
  } cases[] = {
      {"cmpeq NaN NaN", cmpeq(a, a)}, {"cmpeq NaN 1", cmpeq(a, b)},   {"cmpeq NaN double", cmpeq(a, d)},
      {"cmpeq double NaN", cmpeq(d, a)}, {"cmpeqneg1", cmpeqneg1(a)}, {"cmpeq0", cmpeq0(a)},
      {"cmpeq1", cmpeq1(a)},
      {"cmpge0", cmpge0(a)},          {"cmple0", cmple0(a)},          {"cmpgt0", cmpgt0(a)},
      {"cmplt0", cmplt0(a)},          {"cmp0ge", cmp0ge(a)},          {"cmp0le", cmp0le(a)},
      {"cmpge", cmpge(a, b)},         {"cmple", cmple(b, a)},
  };
  for (auto& c : cases) EXPECT_FALSE(c.value) << c.what;
  EXPECT_TRUE(cmpeq1(b));
  mpfr_clears(n, one, (mpfr_ptr) nullptr);
}

// Interval records from wide integers and long doubles take one grid step on
// the side where the value lies; pairs keep their order; complex doubles give
// point intervals; midpoints go back to the point types.
TEST(IntervalTyped, IntervalAssignmentEnclosesWideValues) {
  struct {
    const char* what;
    t_dbiasinterval got;
    double inf, sup;
  } cases[] = {
      {"2^53 + 1 unsigned", [] { t_dbiasinterval r; assign(r, (1ULL << 53) + 1); return r; }(),
       9007199254740992.0, 9007199254740994.0},
      {"2^64 - 1", [] { t_dbiasinterval r; assign(r, ~0ULL); return r; }(), 18446744073709549568.0,
       18446744073709551616.0},
      {"2^63 - 1", [] { t_dbiasinterval r; assign(r, 9223372036854775807LL); return r; }(),
       9223372036854774784.0, 9223372036854775808.0},
      {"long double 1 + 2^-60", [] { t_dbiasinterval r; assign(r, 1.0L + 0x1p-60L); return r; }(), 1.0,
       1.0000000000000002},
      {"long double 3", [] { t_dbiasinterval r; assign(r, 3.0L); return r; }(), 3, 3},
      {"pair kept in order", [] { t_dbiasinterval r; assign(r, 2.0, 1.0); return r; }(), 2, 1},
      {"int", [] { t_dbiasinterval r; assign(r, 5); return r; }(), 5, 5},
  };
  for (auto& c : cases) {
    EXPECT_EQ(c.got.inf, c.inf) << c.what;
    EXPECT_EQ(c.got.sup, c.sup) << c.what;
  }
  t_dcbiasinterval z;
  convert(z, complexe{1.5, -2.25});
  EXPECT_TRUE(z.re.inf == 1.5 && z.re.sup == 1.5 && z.im.inf == -2.25 && z.im.sup == -2.25);
  assign(z, 3, -4);
  EXPECT_TRUE(z.re.inf == 3 && z.re.sup == 3 && z.im.inf == -4 && z.im.sup == -4);
  assign(z, t_dbiasinterval{1, 2});
  EXPECT_TRUE(z.re.inf == 1 && z.re.sup == 2 && z.im.inf == 0 && z.im.sup == 0);
  double d = 0;
  convert(d, t_dbiasinterval{1, 2});
  EXPECT_EQ(d, 1.5);
  complexe c;
  convert(c, t_dbiasinterval{-3, -1});
  EXPECT_TRUE(c.re == -2 && c.im == 0);
}

}  // namespace

namespace {

// Function members in cell form write through the destination's cell (its
// address unchanged), leave the source alone, and give the value routine's
// result; with the source as destination they work in place.
TEST(IntervalTyped, CellFormsKeepTheDestinationCell) {
  {
    t_dbiasinterval xs{0.5, 1.5}, rs{9, 9}, want;
    t_dbiasinterval *x = &xs, *r = &rs;
    zlk_cos(r, x);
    dBiasCos(&want, &xs);
    EXPECT_EQ(r, &rs);
    EXPECT_TRUE(xs.inf == 0.5 && xs.sup == 1.5);
    EXPECT_TRUE(rs.inf == want.inf && rs.sup == want.sup);
    zlk_exp(x, x);
    t_dbiasinterval e;
    const t_dbiasinterval orig{0.5, 1.5};
    dBiasExp(&e, &orig);
    EXPECT_TRUE(x == &xs && xs.inf == e.inf && xs.sup == e.sup);
  }
  {
    t_dcbiasinterval xs{{0.5, 1}, {-1, 2}}, rs{}, want;
    t_dcbiasinterval *x = &xs, *r = &rs;
    zlk_cos(r, x);
    dCBiasCos(&want, &xs);
    EXPECT_EQ(r, &rs);
    EXPECT_TRUE(xs.re.inf == 0.5 && xs.im.sup == 2);
    EXPECT_TRUE(rs.re.inf == want.re.inf && rs.re.sup == want.re.sup && rs.im.inf == want.im.inf &&
                rs.im.sup == want.im.sup);
  }
  {
    zquad xs{0.5, -1}, rs{7, 7};
    zquad *x = &xs, *r = &rs;
    zlk_exp(r, x);
    const zquad want = cexplemul(xs);
    EXPECT_EQ(r, &rs);
    EXPECT_TRUE(rs.re == want.re && rs.im == want.im && xs.re == 0.5 && xs.im == -1);
  }
  {
    mpfr_t xv, rv, want;
    mpfr_inits2(80, xv, rv, want, (mpfr_ptr) nullptr);
    mpfr_set_d(xv, 0.75, MPFR_RNDN);
    t_fpmpcell x = &xv, r = &rv;
    zlk_cos(r, x);
    mpfr_cos(want, xv, MPFR_RNDN);
    EXPECT_EQ(r, &rv);
    EXPECT_TRUE(mpfr_equal_p(rv, want));
    EXPECT_EQ(mpfr_cmp_d(xv, 0.75), 0);
    mpfr_clears(xv, rv, want, (mpfr_ptr) nullptr);
  }
}

}  // namespace
