// Complex interval primitives: their special cases, results in place, the
// rounding direction restored, and enclosures of MPC's values at 200 bits on
// random boxes.
#include <gtest/gtest.h>
#include <cfenv>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <mpc.h>
#include "numbers/intlib/bias.h"

namespace {

// Each dCBias function gets a box, a pair of intervals for the real and imaginary parts, and its
// result is judged in one of three ways. SpecialCases compares with fixed values,
// ResultMayBeAnOperand compares runs whose result overwrites an operand with runs into a separate
// cell, and the last two tests sample points of random boxes and require MPC's value to lie in the
// result. Box supplies those boxes and points from a fixed seed, so failures repeat with the same
// standard library. The fixture initialises the interval code before any test and checks the
// rounding direction after each one.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

class ComplexBias : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dBiasFuncInit();
    ldBiasFuncInit();
  }
  void TearDown() override { EXPECT_EQ(fegetround(), FE_TONEAREST); }
};

// Bounds go in the order re.inf, re.sup, im.inf, im.sup.
t_dcbiasinterval C(double a, double b, double c, double d) { return {{a, b}, {c, d}}; }
// Compares bits, not numbers: 0.0 and -0.0 differ here, while NaNs with the same bits are equal.
bool eq(const t_dcbiasinterval& x, const t_dcbiasinterval& y) { return memcmp(&x, &y, sizeof x) == 0; }

TEST_F(ComplexBias, SpecialCases) {
  t_dcbiasinterval r;
  // Exponent 0 must give exactly 1, even for an unbounded or undefined base.
  for (t_dcbiasinterval a : {C(-1, 1, -2, 2), C(-Inf, Inf, 0, 0), C(NaN, NaN, NaN, NaN)}) {
    dCBiasPowerN(&r, &a, 0);
    EXPECT_TRUE(eq(r, C(1, 1, 0, 0)));
  }
  t_dcbiasinterval a = C(1, 2, -3, 0.5);
  dCBiasPowerN(&r, &a, 1);
  EXPECT_TRUE(eq(r, a));
  // The points of this box have squares in [0, 1], but the expected result is [-1, 1], the product
  // of two independent factors. A tighter square would fail here.
  t_dcbiasinterval s = C(-1, 1, 0, 0);
  dCBiasSqr(&r, &s);
  EXPECT_EQ(r.re.inf, -1);
  EXPECT_EQ(r.re.sup, 1);
  double m, n;
  t_dcbiasinterval h = C(1, 2, 0, 0);
  dCBiasMid(&m, &n, &h);
  EXPECT_EQ(m, 1.5);
  EXPECT_EQ(n, 0);
  // equal magnitudes divide through the imaginary part: 2 / (1 - i) = 1 + i
  t_dcbiasinterval two = C(2, 2, 0, 0), b = C(1, 1, -1, -1);
  dCBiasDivCICI(&r, &two, &b);
  // The width limit keeps a needlessly wide enclosure from passing.
  EXPECT_TRUE(r.re.inf <= 1 && r.re.sup >= 1 && r.im.inf <= 1 && r.im.sup >= 1 && r.re.sup - r.re.inf < 1e-14);
  // the imaginary part is copied bit for bit
  double t = 1;
  t_dcbiasinterval nz = C(1, 2, -0.0, -0.0);
  dCBiasAddRCI(&r, &t, &nz);
  // Adding +0.0 to -0.0 would give +0.0 and lose the sign. Only signbit shows this, since -0.0 ==
  // 0.0 holds.
  EXPECT_TRUE(std::signbit(r.im.inf) && std::signbit(r.im.sup));
  // the inverse functions through their logarithms: acos 0 = pi/2, atan 0 = 0
  t_dcbiasinterval z0 = C(0, 0, 0, 0);
  dCBiasArcCos(&r, &z0);
  EXPECT_TRUE(r.re.inf <= M_PI / 2 && r.re.sup >= M_PI / 2 && r.im.inf <= 0 && r.im.sup >= 0);
  dCBiasArcTan(&r, &z0);
  EXPECT_TRUE(r.re.inf <= 0 && r.re.sup >= 0 && r.re.sup < 1e-14);
  // a rounding direction left by the caller is replaced by nearest
  fesetround(FE_UPWARD);
  dCBiasAddCICI(&r, &a, &a);
  EXPECT_EQ(fegetround(), FE_TONEAREST);
}

// The result written over an operand equals the result in a separate cell.
TEST_F(ComplexBias, ResultMayBeAnOperand) {
  typedef void (*t_f1)(t_dcbiasinterval*, const t_dcbiasinterval*);
  typedef void (*t_f2)(t_dcbiasinterval*, const t_dcbiasinterval*, const t_dcbiasinterval*);
  t_f1 f1[] = {dCBiasExp, dCBiasSin, dCBiasCos, dCBiasSinh, dCBiasCosh, dCBiasTan, dCBiasTanh, dCBiasLog, dCBiasLog10,
               dCBiasSqrt, dCBiasArcSin, dCBiasArcCos, dCBiasArcTan, dCBiasArSinh, dCBiasArCosh, dCBiasArTanh,
               dCBiasSqr, dCBiasNeg, dCBiasConj};
  t_f2 f2[] = {dCBiasAddCICI, dCBiasSubCICI, dCBiasMulCICI, dCBiasDivCICI, dCBiasMacCICI};
  // b does not contain 0, so the division gets a divisor free of zero.
  const t_dcbiasinterval a = C(0.5, 0.75, -1.25, -0.5), b = C(-2, -1.5, 0.25, 1);
  for (t_f1 f : f1) {
    t_dcbiasinterval r, x = a;
    f(&r, &a);
    f(&x, &x);
    EXPECT_TRUE(eq(r, x));
  }
  for (t_f2 f : f2) {
    // The starting values matter for dCBiasMacCICI, which reads its result cell: r starts from b
    // and x from a, so r cannot serve as the value expected of x.
    t_dcbiasinterval r = b, x = a, y = b;
    f(&r, &a, &b);
    f(&x, &x, &b);  // the accumulating form starts from x = a here
    t_dcbiasinterval want = r;
    if (f == dCBiasMacCICI) {
      want = a;
      f(&want, &a, &b);
    }
    EXPECT_TRUE(eq(want, x));
    f(&y, &a, &y);
    // The accumulating form is not compared with its result cell as second operand.
    if (f != dCBiasMacCICI) {
      EXPECT_TRUE(eq(r, y));
    }
  }
}

// ---- enclosure of MPC's values ----
struct Box {
  // Every draw advances this one generator, including the direct uses of g.gen in the tests, so
  // one added draw changes all later boxes.
  std::mt19937_64 gen;
  explicit Box(uint64_t s) : gen(s) {}
  double uni(double a, double b) { return std::uniform_real_distribution<double>(a, b)(gen); }
  // Mixes point intervals, relative widths of 1e-12, wide intervals and widths below 1e-3. The
  // centre is zeroed after the width is chosen, so an interval around 0 keeps a width drawn for
  // another centre.
  t_dbiasinterval part(double range) {
    double c = uni(-range, range), w;
    switch (gen() % 4) {
      case 0: w = 0; break;
      case 1: w = std::fabs(c) * 1e-12; break;
      case 2: w = uni(0, range / 4); break;
      default: w = uni(0, 1e-3); break;
    }
    if (gen() % 8 == 0) c = 0;
    // The upper bound is the lower bound plus w, so w = 0 gives two equal bounds and the bounds
    // are never reversed. With c = 3 and w = 2 the result is [2, 4].
    return {c - w / 2, c - w / 2 + w};
  }
  // Braces evaluate left to right, so the real part is always drawn first.
  t_dcbiasinterval box(double range) { return {part(range), part(range)}; }
  std::vector<double> pts(const t_dbiasinterval& x) {
    std::vector<double> p = {x.inf, x.sup};
    // Rounding could carry the sum past x.sup; the minimum keeps each sample inside the interval.
    for (int i = 0; i < 2; ++i) p.push_back(std::min(x.sup, x.inf + (x.sup - x.inf) * uni(0, 1)));
    return p;
  }
};
// mpfr_cmp_d compares the 200-bit value itself. Rounding it to double first could move a value
// just outside onto the bound.
bool in(mpfr_srcptr v, const t_dbiasinterval& x) {
  return mpfr_cmp_d(v, x.inf) >= 0 && mpfr_cmp_d(v, x.sup) <= 0;
}
bool undefined(const t_dbiasinterval& x) { return std::isnan(x.inf) || std::isnan(x.sup); }
// The bounds count as inside, so a box that only touches the origin qualifies.
bool hasorigin(const t_dcbiasinterval& z) {
  return z.re.inf <= 0 && 0 <= z.re.sup && z.im.inf <= 0 && 0 <= z.im.sup;
}

typedef int (*t_m1)(mpc_ptr, mpc_srcptr, mpc_rnd_t);
typedef void (*t_b1)(t_dcbiasinterval*, const t_dcbiasinterval*);

TEST_F(ComplexBias, FunctionsEncloseMpc) {
  struct Fn {
    const char* name;
    t_b1 bias;
    t_m1 ref;
    // Limits the centre, not the bounds: widths up to range / 4 let a range of 20 reach 22.5.
    double range;
    // where a part may be undefined: the box holds a point where the formulas
    // meet an undefined intermediate result
    std::function<bool(const t_dcbiasinterval&)> nan_ok;
  };
  auto never = [](const t_dcbiasinterval&) { return false; };
  auto always = [](const t_dcbiasinterval&) { return true; };
  Fn fns[] = {
      {"exp", dCBiasExp, mpc_exp, 20, never},
      {"sin", dCBiasSin, mpc_sin, 20, never},
      {"cos", dCBiasCos, mpc_cos, 20, never},
      {"sinh", dCBiasSinh, mpc_sinh, 20, never},
      {"cosh", dCBiasCosh, mpc_cosh, 20, never},
      {"log", dCBiasLog, mpc_log, 100, hasorigin},
      {"log10", dCBiasLog10, mpc_log10, 100, hasorigin},
      {"sqrt", dCBiasSqrt, mpc_sqrt, 100, hasorigin},
      {"tan", dCBiasTan, mpc_tan, 3, always},
      {"tanh", dCBiasTanh, mpc_tanh, 3, always},
      {"asin", dCBiasArcSin, mpc_asin, 3, always},
      {"acos", dCBiasArcCos, mpc_acos, 3, always},
      {"atan", dCBiasArcTan, mpc_atan, 3, always},
      {"asinh", dCBiasArSinh, mpc_asinh, 3, always},
      {"acosh", dCBiasArCosh, mpc_acosh, 3, always},
      {"atanh", dCBiasArTanh, mpc_atanh, 3, always},
  };
  Box g(2026);
  mpc_t z, v;
  mpc_init2(z, 200);
  mpc_init2(v, 200);
  for (const Fn& f : fns) {
    int bad = 0, defined = 0, total = 0;
    for (int k = 0; k < 800 && bad < 5; ++k) {
      t_dcbiasinterval a = g.box(f.range), r;
      f.bias(&r, &a);
      ASSERT_EQ(fegetround(), FE_TONEAREST);
      bool ure = undefined(r.re), uim = undefined(r.im);
      ++total;
      if (!ure && !uim) ++defined;
      // An undefined part is accepted only where nan_ok allows it. Even then the other part, if
      // defined, is still checked below.
      if ((ure || uim) && !f.nan_ok(a)) {
        ++bad, ADD_FAILURE() << f.name << " undefined on [" << a.re.inf << ", " << a.re.sup << "] + i[" << a.im.inf << ", " << a.im.sup << "]";
        continue;
      }
      for (double x : g.pts(a.re))
        for (double y : g.pts(a.im)) {
          // Doubles fit exactly in 200 bits, so only the reference function rounds.
          mpc_set_d_d(z, x, y, MPC_RNDNN);
          f.ref(v, z, MPC_RNDNN);
          if ((!ure && !in(mpc_realref(v), r.re)) || (!uim && !in(mpc_imagref(v), r.im))) {
            ++bad;
            ADD_FAILURE() << f.name << " of [" << a.re.inf << ", " << a.re.sup << "] + i[" << a.im.inf << ", "
                          << a.im.sup << "] at (" << x << ", " << y << ") gives [" << r.re.inf << ", " << r.re.sup
                          << "] + i[" << r.im.inf << ", " << r.im.sup << "]";
            // Leaves both point loops at once, so a box counts as one failure at most; a continue
            // would only move on to the next y.
            goto next;
          }
        }
    next:;
    }
    // the formulas with undefined intermediate results still answer most boxes
    EXPECT_GT(defined, total / 2) << f.name;
  }
  mpc_clear(z), mpc_clear(v);
}

TEST_F(ComplexBias, ArithmeticEnclosesMpc) {
  Box g(77);
  mpc_t z, w, v;
  mpc_init2(z, 200), mpc_init2(w, 200), mpc_init2(v, 200);
  int bad = 0;
  for (int k = 0; k < 4000 && bad < 5; ++k) {
    t_dcbiasinterval a = g.box(50), b = g.box(50), q, p, pw;
    dCBiasDivCICI(&q, &a, &b);
    dCBiasMulCICI(&p, &a, &b);
    int n = (int)(g.gen() % 6);
    // Parts from box(50) stay within 56.25, so the base stays within 1.125 and its powers remain
    // moderate.
    t_dcbiasinterval s = {{a.re.inf / 50, a.re.sup / 50}, {a.im.inf / 50, a.im.sup / 50}};
    dCBiasPowerN(&pw, &s, n);
    // the scheme divides by the divisor's larger part: a part holding 0 passes
    // undefined or unbounded bounds on
    double mu = dBiasAbs(&b.re), mv = dBiasAbs(&b.im);
    // A tie goes to the imaginary part, as in the 2 / (1 - i) case above.
    const t_dbiasinterval& larger = mv >= mu ? b.im : b.re;
    bool pass_on = larger.inf <= 0 && 0 <= larger.sup;
    for (double x : g.pts(a.re))
      for (double y : g.pts(a.im))
        for (double u : {b.re.inf, b.re.sup})
          for (double t : {b.im.inf, b.im.sup}) {
            mpc_set_d_d(z, x, y, MPC_RNDNN);
            mpc_set_d_d(w, u, t, MPC_RNDNN);
            mpc_mul(v, z, w, MPC_RNDNN);
            if (!in(mpc_realref(v), p.re) || !in(mpc_imagref(v), p.im)) ++bad, ADD_FAILURE() << "mul";
            // Skips quotients whose undefined bounds are excused, and sample divisors equal to 0,
            // which have no quotient to compare.
            if (!(pass_on && (undefined(q.re) || undefined(q.im))) && (u != 0 || t != 0)) {
              mpc_div(v, z, w, MPC_RNDNN);
              // An undefined part that gets this far has pass_on false, so it counts as a failure.
              bool ok = (undefined(q.re) ? pass_on : in(mpc_realref(v), q.re)) &&
                        (undefined(q.im) ? pass_on : in(mpc_imagref(v), q.im));
              if (!ok)
                ++bad, ADD_FAILURE() << "div [" << a.re.inf << ", " << a.re.sup << "] + i[" << a.im.inf << ", "
                                     << a.im.sup << "] by [" << b.re.inf << ", " << b.re.sup << "] + i[" << b.im.inf
                                     << ", " << b.im.sup << "]";
            }
            // Dividing the sample and the bounds of s by the same 50 under the same rounding keeps
            // their order, so this point lies in s.
            mpc_set_d_d(z, x / 50, y / 50, MPC_RNDNN);
            mpc_pow_si(v, z, n, MPC_RNDNN);
            if (!in(mpc_realref(v), pw.re) || !in(mpc_imagref(v), pw.im)) ++bad, ADD_FAILURE() << "power " << n;
          }
  }
  mpc_clear(z), mpc_clear(w), mpc_clear(v);
}

}  // namespace
