// Arithmetic of MPFR intervals: the cases of each sign pattern, the NaN results
// of divisors around zero, and random operands whose exact results (rationals)
// must lie inside at a low precision, where the outward rounding matters.
#include "numbers/mp/intfpmp_ops.h"
#include <gmp.h>
#include <gtest/gtest.h>
#include <cmath>
#include <random>

namespace {

// An interval that owns its two MPFR bounds. The lower one is rounded down and the upper one up,
// so at a low precision the stored interval still contains [lo, hi]. It must not be copied, since
// both copies would clear the same bounds.
struct t_iv {
  t_intfpmp v;
  explicit t_iv(double lo = 0, double hi = 0, mpfr_prec_t prec = 53) {
    mpfr_init2(v.inf, prec);
    mpfr_init2(v.sup, prec);
    mpfr_set_d(v.inf, lo, MPFR_RNDD);
    mpfr_set_d(v.sup, hi, MPFR_RNDU);
  }
  ~t_iv() {
    mpfr_clear(v.inf);
    mpfr_clear(v.sup);
  }
  // Exact for up to 53 bits, the widest precision used here, so the comparisons see the stored
  // bound.
  double lo() const { return mpfr_get_d(v.inf, MPFR_RNDN); }
  double hi() const { return mpfr_get_d(v.sup, MPFR_RNDN); }
  bool isnan() const { return mpfr_nan_p(v.inf) && mpfr_nan_p(v.sup); }
};

TEST(IntfpmpOps, SignPatterns) {
  enum { MUL, DIV };
  struct {
    int op;
    double a1, a2, b1, b2, lo, hi;
  } cases[] = {
      {MUL, -2, 3, -5, 4, -15, 12},  {MUL, -3, -2, -5, -4, 8, 15}, {MUL, -3, -2, -1, 4, -12, 3},
      {MUL, -3, -2, 4, 5, -15, -8},  {MUL, -1, 2, -5, -4, -10, 5}, {MUL, -1, 2, 4, 5, -5, 10},
      {MUL, 2, 3, -5, -4, -15, -8},  {MUL, 2, 3, -1, 4, -3, 12},   {MUL, 2, 3, 4, 5, 8, 15},
      {DIV, 2, 4, 1, 2, 1, 4},       {DIV, -4, -2, 1, 2, -4, -1},  {DIV, -1, 2, -4, -2, -1, 0.5},
      {DIV, -4, -2, -2, -1, 1, 4},   {DIV, -1, 2, 1, 4, -1, 2},    {DIV, 2, 4, -2, -1, -4, -1},
      {DIV, 1, 2, -1, 1, NAN, NAN},  {DIV, 1, 2, 0, 2, NAN, NAN},  {DIV, 1, 2, -2, 0, NAN, NAN},
  };
  // The expected bounds are exact at 53 bits, so plain equality holds. With both operands around
  // zero each bound has two candidates: for [-2, 3] * [-5, 4] the lower is min(-8, -15) = -15 and
  // the upper is max(10, 12) = 12.
  for (auto& c : cases) {
    t_iv a(c.a1, c.a2), b(c.b1, c.b2), r;
    c.op == MUL ? mul(r.v, a.v, b.v) : div(r.v, a.v, b.v);
    SCOPED_TRACE(testing::Message() << (c.op == MUL ? "mul " : "div ") << c.a1 << " " << c.a2 << " " << c.b1);
    if (std::isnan(c.lo)) {
      EXPECT_TRUE(r.isnan());
    } else {
      EXPECT_EQ(r.lo(), c.lo);
      EXPECT_EQ(r.hi(), c.hi);
    }
    // the destination may be an operand
    c.op == MUL ? mul(a.v, a.v, b.v) : div(b.v, a.v, b.v);
    // mul wrote over its left operand and div over its right one.
    t_iv& same = c.op == MUL ? a : b;
    if (!std::isnan(c.lo)) {
      EXPECT_EQ(same.lo(), c.lo);
      EXPECT_EQ(same.hi(), c.hi);
    }
  }
}

TEST(IntfpmpOps, IntDivisorsAbsAndSign) {
  struct {
    int k;
    double lo, hi;
  } divs[] = {{-2, -2, -1}, {2, 1, 2}, {0, NAN, NAN}};
  // A negative divisor swaps the bounds: [2, 4] / -2 gives [-2, -1]. Zero gives NaN bounds.
  for (auto& d : divs) {
    t_iv a(2, 4), r;
    div(r.v, a.v, d.k);
    if (std::isnan(d.lo)) {
      EXPECT_TRUE(r.isnan());
    } else {
      EXPECT_EQ(r.lo(), d.lo) << d.k;
      EXPECT_EQ(r.hi(), d.hi) << d.k;
    }
  }
  struct {
    double a1, a2, lo, hi;
    int s;
  } abss[] = {{-3, 2, 0, 3, INT32_MAX}, {-3, -2, 2, 3, -1}, {-0.0, 5, -0.0, 5, 1},
              {-1, 0, -0.0, 1, -1},     {0, 0, 0, 0, 0},     {0, 2, 0, 2, 1}};
  // An interval that reaches both sides of zero has no sign and yields INT32_MAX, while a single
  // bound at zero does not spoil it: [-1, 0] gives -1.
  for (auto& t : abss) {
    t_iv a(t.a1, t.a2), r;
    zlk_abs(r.v, a.v);
    EXPECT_EQ(r.lo(), t.lo) << t.a1;
    EXPECT_EQ(r.hi(), t.hi) << t.a1;
    // 0.0 and -0.0 compare equal, so the sign of a zero bound needs its own check.
    EXPECT_EQ(std::signbit(r.lo()), std::signbit(t.lo)) << t.a1;
    EXPECT_EQ(sign(a.v), t.s) << t.a1 << " " << t.a2;
  }
  t_iv a(-1, 2), n;
  neg(n.v, a.v);
  EXPECT_EQ(n.lo(), -2.0);
  EXPECT_EQ(n.hi(), 1.0);
  // the difference of 1 and 2^-200 at 53 bits: two bounds one unit apart
  mpfr_t x, y;
  mpfr_inits2(53, x, y, (mpfr_ptr) nullptr);
  mpfr_set_ui(x, 1, MPFR_RNDN);
  mpfr_set_ui_2exp(y, 1, -200, MPFR_RNDN);
  t_iv d;
  sub(d.v, x, y);
  EXPECT_LT(d.lo(), 1.0);
  EXPECT_EQ(d.hi(), 1.0);
  // 1 - 2^-200 rounds up to 1 and down to 1 - 2^-53, the double just below it.
  EXPECT_EQ(std::nextafter(d.lo(), 2.0), d.hi());
  mpfr_clears(x, y, (mpfr_ptr) nullptr);
}

// At 12 bits every product and quotient of bounds rounds: the exact results of
// points of the operands must still lie inside.
TEST(IntfpmpOps, RandomOperandsAreEnclosed) {
  std::mt19937_64 rng(99);
  std::uniform_real_distribution<double> u(-50, 50), t(0, 1);
  mpq_t pa, pb, pr, lo, hi;
  mpq_inits(pa, pb, pr, lo, hi, nullptr);
  // Compares the bounds as rationals, without rounding, with the exact result left in pr. NaN has
  // no rational value and is turned away first.
  auto inside = [&](const t_intfpmp& r) {
    if (mpfr_nan_p(r.inf)) return false;
    mpfr_get_q(lo, r.inf);
    mpfr_get_q(hi, r.sup);
    return mpq_cmp(lo, pr) <= 0 && mpq_cmp(pr, hi) <= 0;
  };
  for (int i = 0; i < 3000; ++i) {
    double a1 = u(rng), a2 = u(rng), b1 = u(rng), b2 = u(rng);
    if (a1 > a2) std::swap(a1, a2);
    if (b1 > b2) std::swap(b1, b2);
    t_iv a(a1, a2, 12), b(b1, b2, 12), r(0, 0, 12);
    // points of the 12-bit operands
    const double x = mpfr_get_d(a.v.inf, MPFR_RNDN) + t(rng) * (mpfr_get_d(a.v.sup, MPFR_RNDN) - mpfr_get_d(a.v.inf, MPFR_RNDN));
    const double y = mpfr_get_d(b.v.inf, MPFR_RNDN) + t(rng) * (mpfr_get_d(b.v.sup, MPFR_RNDN) - mpfr_get_d(b.v.inf, MPFR_RNDN));
    // The interpolation rounds in double and could step just past a bound, hence the clamp;
    // mpq_set_d then takes the point exactly.
    mpq_set_d(pa, std::clamp(x, a.lo(), a.hi()));
    mpq_set_d(pb, std::clamp(y, b.lo(), b.hi()));
    mul(r.v, a.v, b.v);
    mpq_mul(pr, pa, pb);
    EXPECT_TRUE(inside(r.v)) << i;
    add(r.v, a.v, b.v);
    mpq_add(pr, pa, pb);
    EXPECT_TRUE(inside(r.v)) << i;
    div(r.v, a.v, b.v);
    // Only a divisor strictly on one side of zero has a bounded quotient to check; a bound at zero
    // already counts as containing it.
    if (b.lo() > 0 || b.hi() < 0) {
      mpq_div(pr, pa, pb);
      EXPECT_TRUE(inside(r.v)) << i;
    } else {
      EXPECT_TRUE(r.isnan()) << i;
    }
  }
  mpq_clears(pa, pb, pr, lo, hi, nullptr);
}

}  // namespace
