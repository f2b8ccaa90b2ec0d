// Typed members of the interval records that the generic code calls directly:
// error functions and signs as enclosures, and the scaled complex quotient of
// the machine complex types next to each other.
#include <gmp.h>
#include <gtest/gtest.h>
#include <mpfr.h>
#include <cmath>
#include <random>
#include "numbers/intdblcoef.h"
#include "numbers/intquadcoef.h"
#include "numbers/zdbl_ops.h"
#include "numbers/zquadcoef.h"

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

}  // namespace
