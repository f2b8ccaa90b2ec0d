// The interval library: constants, outward rounding of the arithmetic, the
// elementary functions against MPFR at 200 bits on random boxes, and the
// rounding direction restored to nearest after every routine.
#include <gtest/gtest.h>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <mpfr.h>
#include "numbers/intlib/bias.h"

namespace {

// NaN and Inf serve as expected bounds in the tables. NaN is unequal to itself, so rows that hold
// it have to be compared with same() and not with EXPECT_EQ.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// The library's double and ld halves are initialised once, before the first test of the suite,
// because the tests call routines of both and read the global constants directly.
class Bias : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dBiasInit();
    ldBiasInit();
    dBiasFuncInit();
    ldBiasFuncInit();
  }
  // Runs after each test and catches a routine that leaves a directed mode behind. The loops that
  // also check the mode inside the test do so to name the row or function responsible.
  void TearDown() override { EXPECT_EQ(fegetround(), FE_TONEAREST); }
};

t_dbiasinterval I(double a, double b) { return {a, b}; }
// x != x holds only for NaN, so two NaNs count as the same. The == part makes -0.0 and 0.0 the
// same too, so a test that cares about the sign of zero must ask signbit as well.
bool same(double x, double y) { return (x != x && y != y) || x == y; }
// r is evaluated once, into a copy named r_ so that an argument called r is not shadowed by its
// own initialiser. The bounds a and b are evaluated again for the message on failure, so they
// should have no side effects.
#define EXPECT_IV(r, a, b)                                                         \
  do {                                                                             \
    t_dbiasinterval r_ = (r);                                                      \
    EXPECT_TRUE(same(r_.inf, a) && same(r_.sup, b))                                \
        << "got [" << r_.inf << ", " << r_.sup << "], want [" << (a) << ", " << (b) << "]"; \
  } while (0)

TEST_F(Bias, ConstantsAfterInitialisation) {
  EXPECT_EQ(g_dBiasEpsilon, 0x1p-52);
  EXPECT_EQ(g_dBiasEta, 0x1p-1074);
  EXPECT_EQ(g_dBiasStdFuncOnePlusEps, 1 + 0x1p-51);
  EXPECT_EQ(g_dBiasStdFuncOneMinusEps, 1 - 0x1p-51);
  EXPECT_EQ(g_ldBiasEpsilon, 0x1p-52);
  EXPECT_EQ(g_ldBiasEta, 0x1p-1074);
  EXPECT_EQ(g_dBiasPosInf, Inf);
  EXPECT_EQ(g_dBiasNegInf, -Inf);
  // Compared as bits, since a NaN fails every == test: sign 0, all exponent bits set, and only the
  // top fraction bit set.
  uint64_t u;
  memcpy(&u, &g_dBiasNaN, 8);
  EXPECT_EQ(u, 0x7FF8000000000000ull);
  EXPECT_EQ(dBiasPi, acos(-1.0));
  EXPECT_EQ(dBiasTwoPi, 2 * acos(-1.0));
  EXPECT_EQ(dBiasLn10, 2.302585092994046);
  EXPECT_EQ(ldBiasPiHalf, asin(1.0));
}

TEST_F(Bias, OneStepMoves) {
  // The neighbours of 1 lie at unequal distances, 2^-53 below and 2^-52 above, because the spacing
  // doubles at a power of two. An infinity stays put in both directions, whereas nextafter(Inf, 0)
  // would come back to DBL_MAX.
  struct {
    double x, pred, succ;
  } rows[] = {{1.0, 1 - 0x1p-53, 1 + 0x1p-52},
              {0.0, -0x1p-1074, 0x1p-1074},
              {DBL_MAX, nextafter(DBL_MAX, 0), Inf},
              {Inf, Inf, Inf},
              {-Inf, -Inf, -Inf}};
  for (auto& r : rows) {
    EXPECT_EQ(dBiasPredR(&r.x), r.pred) << r.x;
    EXPECT_EQ(dBiasSuccR(&r.x), r.succ) << r.x;
    EXPECT_EQ(ldBiasSuccR(&r.x), r.succ) << r.x;
    EXPECT_EQ(fegetround(), FE_TONEAREST);
  }
  // dBiasPredI moves both bounds inward and returns whether an interval is left. [3, 3] would turn
  // inside out, so the result is 0; [0, 1] keeps room and gives 1. dBiasSuccI moves both bounds
  // outward.
  t_dbiasinterval p = I(3, 3), r;
  EXPECT_EQ(dBiasPredI(&r, &p), 0);
  t_dbiasinterval u = I(0, 1);
  EXPECT_EQ(dBiasPredI(&r, &u), 1);
  EXPECT_IV(r, 0x1p-1074, 1 - 0x1p-53);
  dBiasSuccI(&r, &u);
  EXPECT_IV(r, -0x1p-1074, 1 + 0x1p-52);
  // the enclosure of pi/2: the two doubles around asin(1)
  t_dbiasinterval one = I(1, 1), zero = I(0, 0);
  // The operands are y, then x: y = 1 and x = 0 is the direction of the positive imaginary axis.
  dBiasArcTan2(&r, &one, &zero);
  EXPECT_IV(r, nextafter(asin(1.0), 0), nextafter(asin(1.0), 2));
}

TEST_F(Bias, ArithmeticTable) {
  // std::function lets one table hold both the closures built by II and the plain lambdas for
  // routines with other signatures, such as those taking a real operand.
  struct Row {
    const char* what;
    std::function<t_dbiasinterval()> f;
    double lo, hi;
  };
  // Turns a binary routine and its operands into a call without arguments. The capture is by
  // value, so the closure keeps its own intervals after II has returned.
  auto II = [](void (*op)(t_dbiasinterval*, const t_dbiasinterval*, const t_dbiasinterval*),
               t_dbiasinterval x, t_dbiasinterval y) {
    return [=] {
      t_dbiasinterval r;
      op(&r, &x, &y);
      return r;
    };
  };
  // Bounds are the extremes of the corner results: [-1, 2] * [-3, 4] has the corners 3, -4, -6 and
  // 8, hence [-6, 8]. Special cases depart from plain IEEE arithmetic: [0, 0] * [1, Inf] is [0, 0]
  // although 0 * Inf is NaN. A divisor interval holding 0 gives the whole line, or NaN when the
  // dividend holds 0 too. The last row adds to its destination: 1 + [2, 3] * [-1, 1] = [-2, 4].
  Row rows[] = {
      {"mul mixed mixed", II(dBiasMulII, I(-1, 2), I(-3, 4)), -6, 8},
      {"mul pos neg", II(dBiasMulII, I(1, 2), I(-3, -1)), -6, -1},
      {"mul neg neg", II(dBiasMulII, I(-2, -1), I(-3, -1)), 1, 6},
      {"mul mixed neg", II(dBiasMulII, I(-1, 2), I(-3, -1)), -6, 3},
      {"mul zero by unbounded", II(dBiasMulII, I(0, 0), I(1, Inf)), 0, 0},
      {"mul [0,1] by whole line", II(dBiasMulII, I(0, 1), I(-Inf, Inf)), -Inf, Inf},
      {"div over zero-straddling", II(dBiasDivII, I(1, 2), I(-1, 1)), -Inf, Inf},
      {"div zero-straddling both", II(dBiasDivII, I(0, 2), I(-1, 1)), NaN, NaN},
      {"div by [0,0]", II(dBiasDivII, I(-1, 2), I(0, 0)), NaN, NaN},
      {"div [0,0] by [0,1]", II(dBiasDivII, I(0, 0), I(0, 1)), NaN, NaN},
      {"div by [0,1]", II(dBiasDivII, I(1, 2), I(0, 1)), -Inf, Inf},
      {"div mixed by negative", II(dBiasDivII, I(-2, 4), I(-4, -2)), -2, 1},
      {"div negative by positive", II(dBiasDivII, I(-4, -2), I(1, 2)), -4, -1},
      {"sub self", II(dBiasSubII, I(1, 3), I(1, 3)), -2, 2},
      {"add", II(dBiasAddII, I(1, 2), I(-5, 0.5)), -4, 2.5},
      {"hull", II(dBiasHullII, I(1, 2), I(-5, 0.5)), -5, 2},
      {"div real by [-2,0]", [] { t_dbiasinterval r, y = I(-2, 0); double t = 3; dBiasDivRI(&r, &t, &y); return r; }, -Inf, Inf},
      {"div 0 by [0,1]", [] { t_dbiasinterval r, y = I(0, 1); double t = 0; dBiasDivRI(&r, &t, &y); return r; }, NaN, NaN},
      {"div by real 0", [] { t_dbiasinterval r, x = I(1, 2); double t = 0; dBiasDivIR(&r, &x, &t); return r; }, Inf, Inf},
      {"hull of 2 and 1", [] { t_dbiasinterval r; double a = 2, b = 1; dBiasHullRR(&r, &a, &b); return r; }, 1, 2},
      {"mac", [] { t_dbiasinterval r = I(1, 1), x = I(2, 3), y = I(-1, 1); dBiasMacII(&r, &x, &y); return r; }, -2, 4},
  };
  for (const Row& r : rows) {
    t_dbiasinterval v = r.f();
    EXPECT_TRUE(same(v.inf, r.lo) && same(v.sup, r.hi))
        << r.what << ": [" << v.inf << ", " << v.sup << "]";
    EXPECT_EQ(fegetround(), FE_TONEAREST) << r.what;
  }
  // 0.1 + 0.2 brackets the exact sum of the two doubles, one unit wide
  t_dbiasinterval a = I(0.1, 0.1), b = I(0.2, 0.2), r;
  dBiasAddII(&r, &a, &b);
  // The sum of these two doubles is not itself a double, so the tightest enclosure is a pair of
  // neighbours. A wider result would still be correct as an enclosure but fails here.
  EXPECT_EQ(r.sup, nextafter(r.inf, 1));
  mpfr_t s;
  // 200 bits hold the sum of the two doubles exactly, so the nearest rounding below changes
  // nothing and the comparisons with the bounds can be strict.
  mpfr_init2(s, 200);
  mpfr_set_d(s, 0.1, MPFR_RNDN);
  mpfr_add_d(s, s, 0.2, MPFR_RNDN);
  EXPECT_GT(mpfr_cmp_d(s, r.inf), 0);
  EXPECT_LT(mpfr_cmp_d(s, r.sup), 0);
  mpfr_clear(s);
  t_dbiasinterval w = I(1, 2), m = I(-Inf, Inf);
  EXPECT_EQ(dBiasMid(&w), 1.5);
  // The midpoint of the whole line has no value, as -Inf + Inf is NaN.
  EXPECT_TRUE(std::isnan(dBiasMid(&m)));
  t_dbiasinterval p3 = I(3, 3);
  EXPECT_EQ(dBiasDiam(&p3), 0);
  t_dbiasinterval x01 = I(0, 1), x23 = I(2, 3);
  // Disjoint operands return 0, yet the destination is still written with the larger lower and the
  // smaller upper bound: max(0, 2) = 2 and min(1, 3) = 1, an inverted pair. Callers must look at
  // the return value before using r.
  EXPECT_EQ(dBiasIntersection(&r, &x01, &x23), 0);
  EXPECT_IV(r, 2, 1);
}

// Directed results: each bound is the exact result rounded outward.
TEST_F(Bias, ScalarArithmeticIsRoundedOutward) {
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> u(-1e3, 1e3);
  mpfr_t e;
  // A product of two 53-bit doubles needs at most 106 bits, so the corner products below are exact
  // and the comparison with the bounds carries no error of its own.
  mpfr_init2(e, 300);
  for (int k = 0; k < 2000; ++k) {
    // b and d come from adding a magnitude to a and c, so both intervals are ordered without a
    // swap. The divisions by 7, 3, 11 and 13 fill the low bits, so most results need rounding.
    double a = u(gen) / 7, b = a + fabs(u(gen)) / 3, c = u(gen) / 11, d = c + fabs(u(gen)) / 13;
    t_dbiasinterval X = I(a, b), Y = I(c, d), r;
    dBiasMulII(&r, &X, &Y);
    // the four corner products all lie in the result
    for (double p : {a, b})
      for (double q : {c, d}) {
        mpfr_set_d(e, p, MPFR_RNDN);
        mpfr_mul_d(e, e, q, MPFR_RNDN);
        EXPECT_TRUE(mpfr_cmp_d(e, r.inf) >= 0 && mpfr_cmp_d(e, r.sup) <= 0) << a << " " << b << " " << c << " " << d;
      }
    dBiasSubII(&r, &X, &Y);
    mpfr_set_d(e, a, MPFR_RNDN);
    mpfr_sub_d(e, e, d, MPFR_RNDN);
    // Stronger than containment: the exact a - d lies at or above r.inf but below the next double,
    // so the lower bound must be the exact difference rounded down and not merely something
    // smaller.
    EXPECT_TRUE(mpfr_cmp_d(e, r.inf) >= 0 && mpfr_cmp_d(e, nextafter(r.inf, Inf)) < 0);
    // As c <= d, this condition says that Y does not contain 0. Other divisors have no finite
    // corner quotients to compare with; their results are fixed in ArithmeticTable.
    if (c > 0 || d < 0) {
      dBiasDivII(&r, &X, &Y);
      for (double p : {a, b})
        for (double q : {c, d}) {
          mpfr_set_d(e, p, MPFR_RNDN);
          mpfr_div_d(e, e, q, MPFR_RNDN);
          EXPECT_TRUE(mpfr_cmp_d(e, r.inf) >= 0 && mpfr_cmp_d(e, r.sup) <= 0);
        }
    }
  }
  mpfr_clear(e);
}

// The array forms agree with the scalar routines, also in place.
TEST_F(Bias, ArrayFormsMatchScalarAlsoInPlace) {
  std::mt19937_64 gen(11);
  std::uniform_real_distribution<double> u(-10, 10);
  const int n = 37;
  std::vector<t_dbiasinterval> x(n), y(n), want(n), r(n);
  // Each upper bound is the lower one plus a magnitude, so the operands are ordered. They may lie
  // on either side of 0 or across it.
  for (int i = 0; i < n; ++i) {
    double a = u(gen), c = u(gen);
    x[i] = I(a, a + fabs(u(gen)));
    y[i] = I(c, c + fabs(u(gen)));
  }
  // The array form takes the scalar form's operands plus a count, so one table can pair the two
  // and run both on the same data.
  typedef void (*t_v)(t_dbiasinterval*, const t_dbiasinterval*, const t_dbiasinterval*, int);
  typedef void (*t_s)(t_dbiasinterval*, const t_dbiasinterval*, const t_dbiasinterval*);
  struct {
    const char* what;
    t_v v;
    t_s s;
  } forms[] = {{"sub", dBiasSubVIVI, dBiasSubII}, {"add", dBiasAddVIVI, dBiasAddII}, {"hull", dBiasHullVIVI, dBiasHullII}};
  for (auto& f : forms) {
    for (int i = 0; i < n; ++i) f.s(&want[i], &x[i], &y[i]);
    f.v(r.data(), x.data(), y.data(), n);
    for (int i = 0; i < n; ++i) EXPECT_TRUE(same(r[i].inf, want[i].inf) && same(r[i].sup, want[i].sup)) << f.what;
    // destination = second operand
    std::vector<t_dbiasinterval> z = y;
    // The destination overwrites the operand while it is read. For sub with x = y = [1, 3],
    // storing the lower bound 1 - 3 = -2 before reading y.inf would give 3 - (-2) = 5 as upper
    // bound instead of 2.
    f.v(z.data(), x.data(), z.data(), n);
    for (int i = 0; i < n; ++i)
      EXPECT_TRUE(same(z[i].inf, want[i].inf) && same(z[i].sup, want[i].sup)) << f.what << " in place";
    EXPECT_EQ(fegetround(), FE_TONEAREST);
  }
  // X * y[i] accumulated, and scattered
  t_dbiasinterval X = I(-1.5, 0.25);
  // Both arrays start from [1, 2] because the routines add to what the destination holds. X lies
  // across 0, so the sign of y[i] decides which corner products form the bounds.
  std::vector<t_dbiasinterval> acc(n, I(1, 2)), ref(n, I(1, 2));
  dBiasMacIVI(acc.data(), &X, y.data(), n);
  for (int i = 0; i < n; ++i) dBiasMacII(&ref[i], &X, &y[i]);
  for (int i = 0; i < n; ++i) EXPECT_IV(acc[i], ref[i].inf, ref[i].sup);
  std::vector<double> mids(n);
  dBiasMidV(mids.data(), x.data(), n);
  for (int i = 0; i < n; ++i) EXPECT_EQ(mids[i], dBiasMid(&x[i]));
}

// ---- elementary functions: random boxes against MPFR at 200 bits ----
typedef int (*t_mpfr1)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
// The shape shared by the unary interval functions, so that Fn can pair each of them with its MPFR
// reference.
typedef void (*t_bias1)(t_dbiasinterval*, const t_dbiasinterval*);

// Holds the reference side of a check: the caller puts the point into w, computes the function
// into v, then asks contains(). The object owns both MPFR numbers and clears them at the end, so
// it must not be copied.
struct Checker {
  mpfr_t v, w;
  // Counts only the comparisons really made, so a test can show at its end that it was not passed
  // by skipping points.
  long checked = 0;
  Checker() { mpfr_init2(v, 200), mpfr_init2(w, 200); }
  ~Checker() { mpfr_clear(v), mpfr_clear(w); }
  // v in r? A NaN reference (a point outside the domain) is not checked.
  bool contains(const t_dbiasinterval& r) {
    if (mpfr_nan_p(v)) return true;
    ++checked;
    // The bounds are tested for NaN first because mpfr_cmp_d returns 0 when an operand is NaN.
    // Without that test a result of [NaN, NaN] would pass both comparisons.
    return !std::isnan(r.inf) && !std::isnan(r.sup) && mpfr_cmp_d(v, r.inf) >= 0 && mpfr_cmp_d(v, r.sup) <= 0;
  }
};

// Boxes of every scale: points, narrow and wide, near 0 and far out.
struct BoxGen {
  // Every random choice draws from this one engine, so a fixed seed repeats the same boxes. Adding
  // or removing a draw changes all boxes after it.
  std::mt19937_64 gen;
  explicit BoxGen(uint64_t seed) : gen(seed) {}
  double uni(double a, double b) { return std::uniform_real_distribution<double>(a, b)(gen); }
  // Picks a centre whose magnitude is uniform in its exponent, so 1e-8 to 1e-7 is as likely as 1
  // to 10, and makes it 0 in about one box of ten. Then it picks a width and places the box at
  // random around the centre.
  t_dbiasinterval box(double maxexp, double minexp = -8) {
    double c = (gen() & 1 ? 1 : -1) * pow(10, uni(minexp, maxexp));
    if (gen() % 10 == 0) c = 0;
    double w;
    // A point, a box of relative width 1e-16 to 1e-8, one whose width ignores the size of c, or
    // one about as wide as c is large. With c = 0 the second kind has width 0 and is a point
    // again.
    switch (gen() % 4) {
      case 0: w = 0; break;
      case 1: w = fabs(c) * pow(10, uni(-16, -8)); break;
      case 2: w = pow(10, uni(-3, maxexp)); break;
      default: w = fabs(c) * uni(0, 1) + pow(10, uni(-8, 0)); break;
    }
    // The centre falls at a random place in the box. Since w is not negative, a + w is never below
    // a and the bounds are in order.
    double a = c - w * uni(0, 1);
    return I(a, a + w);
  }
  // points of the box: both bounds and a few inside
  std::vector<double> points(const t_dbiasinterval& x) {
    std::vector<double> p = {x.inf, x.sup};
    for (int i = 0; i < 3; ++i) p.push_back(x.inf + (x.sup - x.inf) * uni(0, 1));
    // Rounding in the interpolation above can carry a point just past a bound. Such a point is
    // outside the box, and a correct enclosure would then be reported as a failure.
    for (double& q : p) q = std::min(std::max(q, x.inf), x.sup);
    return p;
  }
};

struct Fn {
  const char* name;
  t_bias1 bias;
  t_mpfr1 ref;
  double maxexp;                                   // boxes up to 10^maxexp
  // Tells whether [NaN, NaN] is acceptable for this box. It permits that result but does not
  // demand it: any other answer is still checked at the points inside the domain.
  std::function<bool(const t_dbiasinterval&)> nan_ok;  // the box leaves the domain
};

TEST_F(Bias, ElementaryFunctionsEncloseMpfr) {
  // For functions defined on the whole line, and for tan, whose poles have to give an unbounded
  // interval and not NaN.
  auto never = [](const t_dbiasinterval&) { return false; };
  // The limits reach the difficult regions. 10^0.3 is about 2, so arcsin and arccos also get boxes
  // outside [-1, 1]. 10^2.9 is about 794, past the 709.8 where exp overflows a double, so there
  // the upper bound has to become Inf.
  Fn fns[] = {
      {"sin", dBiasSin, mpfr_sin, 6, never},
      {"cos", dBiasCos, mpfr_cos, 6, never},
      {"tan", dBiasTan, mpfr_tan, 6, never},
      {"arcsin", dBiasArcSin, mpfr_asin, 0.3, [](const t_dbiasinterval& x) { return x.inf < -1 || x.sup > 1; }},
      {"arccos", dBiasArcCos, mpfr_acos, 0.3, [](const t_dbiasinterval& x) { return x.inf < -1 || x.sup > 1; }},
      {"arctan", dBiasArcTan, mpfr_atan, 8, never},
      {"sinh", dBiasSinh, mpfr_sinh, 2.9, never},
      {"cosh", dBiasCosh, mpfr_cosh, 2.9, never},
      {"tanh", dBiasTanh, mpfr_tanh, 3, never},
      {"arsinh", dBiasArSinh, mpfr_asinh, 12, never},
      {"arcosh", dBiasArCosh, mpfr_acosh, 8, [](const t_dbiasinterval& x) { return x.inf < 1; }},
      {"artanh", dBiasArTanh, mpfr_atanh, 0.2, [](const t_dbiasinterval& x) { return x.inf < -1 || x.sup > 1; }},
      {"exp", dBiasExp, mpfr_exp, 2.9, never},
      {"log", dBiasLog, mpfr_log, 12, [](const t_dbiasinterval& x) { return x.inf < 0; }},
      {"log10", dBiasLog10, mpfr_log10, 12, [](const t_dbiasinterval& x) { return x.inf < 0; }},
      {"sqrt", dBiasSqrt, mpfr_sqrt, 12, [](const t_dbiasinterval& x) { return x.inf < 0; }},
      {"sqr", dBiasSqr, mpfr_sqr, 12, never},
      {"abs", dBiasIAbs, mpfr_abs, 12, never},
      {"int", dBiasInt, [](mpfr_ptr r, mpfr_srcptr x, mpfr_rnd_t) { return mpfr_floor(r, x); }, 12, never},
      {"ldsin", (t_bias1)(void*)nullptr, mpfr_sin, 6, never},
  };
  // Fills in the null entry of the "ldsin" row, which therefore has to stay the last one. The
  // lambda captures nothing, so it converts to the plain function pointer; it carries the box to
  // the ld type and the result back.
  fns[sizeof fns / sizeof *fns - 1].bias = [](t_dbiasinterval* r, const t_dbiasinterval* x) {
    t_ldbiasinterval lx = {x->inf, x->sup}, lr;
    ldBiasSin(&lr, &lx);
    *r = I(lr.inf, lr.sup);
  };
  BoxGen g(20261217);
  Checker c;
  for (const Fn& f : fns) {
    // Counted per function, so one broken function stops after five bad boxes and the remaining
    // ones are still tested.
    int failures = 0;
    for (int k = 0; k < 5000 && failures < 5; ++k) {  // 10^5 boxes in all
      t_dbiasinterval x = g.box(f.maxexp), r;
      f.bias(&r, &x);
      // Fatal, because a leftover rounding direction would distort the boxes and results that
      // follow.
      ASSERT_EQ(fegetround(), FE_TONEAREST) << f.name;
      // A NaN result for a box inside the domain is not skipped: it goes on to contains(), which
      // rejects it.
      if (std::isnan(r.inf) && std::isnan(r.sup) && f.nan_ok(x)) continue;
      for (double p : g.points(x)) {
        mpfr_set_d(c.w, p, MPFR_RNDN);
        f.ref(c.v, c.w, MPFR_RNDN);
        if (!c.contains(r)) {
          ++failures;
          ADD_FAILURE() << f.name << " [" << x.inf << ", " << x.sup << "] at " << p << " gives ["
                        << r.inf << ", " << r.sup << "]";
          break;
        }
      }
    }
  }
  // Twenty functions with 5000 boxes of five points give at most 500000 comparisons. The floor
  // shows that enough remain after the boxes and points outside a domain have dropped out.
  EXPECT_GT(c.checked, 100000);
}

// Trigonometric boxes where a reduction in double arithmetic goes wrong: huge
// points, points near 9e15, boxes a few units wide from 2^51 up, boxes just
// narrower than 2 pi.
TEST_F(Bias, TrigonometricEnclosuresOfHardBoxes) {
  BoxGen g(99);
  Checker c;
  std::vector<t_dbiasinterval> boxes = {I(1e300, 1e300), I(-1e300, -1e300), I(1.0389507561367424e16, 1.0389507561367424e16),
                                        I(0x1p53, 0x1p53), I(9.0e15, 9.0e15 + 4), I(0.1, 0.1 + 2 * M_PI - 0.01)};
  for (int k = 0; k < 3000; ++k) {
    double base = pow(2, g.uni(45, 1000 * (k % 7 == 0) + 60));
    double a = (k & 1 ? -1 : 1) * base;
    // The width is 0, up to 4 or up to 8 in turn. At 2^60 neighbouring doubles are 256 apart, so
    // there the added width rounds away and the box is a point again.
    boxes.push_back(I(a, a + (k % 3) * g.uni(0, 4)));
    double m = g.uni(-1e6, 1e6);
    // Both ends of such a box reduce to nearly the same angle although it covers almost a full
    // turn. Code that looked only at the reduced ends would take it for a narrow one.
    boxes.push_back(I(m, m + 2 * M_PI - pow(10, g.uni(-15, -1))));
    // The range lies on both sides of 2^53, about 9.007e15, from where doubles no longer represent
    // every integer.
    double q = g.uni(8.9e15, 9.1e15);
    boxes.push_back(I(q, q));
  }
  for (const t_dbiasinterval& x : boxes) {
    t_dbiasinterval s, co, t;
    dBiasSin(&s, &x);
    dBiasCos(&co, &x);
    dBiasTan(&t, &x);
    for (double p : g.points(x)) {
      mpfr_set_d(c.w, p, MPFR_RNDN);
      mpfr_sin(c.v, c.w, MPFR_RNDN);
      EXPECT_TRUE(c.contains(s)) << "sin [" << x.inf << ", " << x.sup << "] at " << p;
      mpfr_cos(c.v, c.w, MPFR_RNDN);
      EXPECT_TRUE(c.contains(co)) << "cos [" << x.inf << ", " << x.sup << "] at " << p;
      mpfr_tan(c.v, c.w, MPFR_RNDN);
      EXPECT_TRUE(c.contains(t)) << "tan [" << x.inf << ", " << x.sup << "] at " << p;
    }
  }
}

TEST_F(Bias, PowersAndAnglesEncloseMpfr) {
  BoxGen g(5);
  Checker c;
  int failures = 0;
  for (int k = 0; k < 6000 && failures < 10; ++k) {
    t_dbiasinterval x = g.box(3), y = g.box(3), r;
    // Exponents from -6 to 6. With a negative one the reference at the point 0 is infinite, so
    // only a result unbounded on that side contains it.
    int n = (int)(g.gen() % 13) - 6;
    dBiasPowerN(&r, &x, n);
    for (double p : g.points(x)) {
      mpfr_set_d(c.w, p, MPFR_RNDN);
      mpfr_pow_si(c.v, c.w, n, MPFR_RNDN);
      if (!c.contains(r)) ++failures, ADD_FAILURE() << "power " << n << " of [" << x.inf << ", " << x.sup << "] at " << p;
    }
    // the angle of the box's points; [NaN, NaN] only for a box holding the origin
    dBiasArcTan2(&r, &y, &x);
    ASSERT_EQ(fegetround(), FE_TONEAREST);
    // Touching counts: a box with a corner or an edge on the origin holds it as well, and the
    // angle has to be [NaN, NaN].
    bool origin = x.inf <= 0 && 0 <= x.sup && y.inf <= 0 && 0 <= y.sup;
    if (origin) {
      EXPECT_TRUE(std::isnan(r.inf) && std::isnan(r.sup));
      // Also leaves out the real powers further down, so those are only tested for pairs of boxes
      // that miss the origin.
      continue;
    }
    for (double px : g.points(x))
      for (double py : g.points(y)) {
        mpfr_set_d(c.w, px, MPFR_RNDN);
        // A third number is needed because the checker's w already holds the x coordinate and v
        // receives the angle.
        mpfr_t yy;
        mpfr_init2(yy, 200);
        mpfr_set_d(yy, py, MPFR_RNDN);
        mpfr_atan2(c.v, yy, c.w, MPFR_RNDN);
        mpfr_clear(yy);
        if (!c.contains(r))
          ++failures, ADD_FAILURE() << "atan2 of y [" << y.inf << ", " << y.sup << "] x [" << x.inf << ", " << x.sup
                                    << "] at (" << px << ", " << py << ")";
      }
    // real powers of positive boxes
    t_dbiasinterval px = I(fabs(x.inf) + 1e-3, fabs(x.inf) + 1e-3 + (x.sup - x.inf)), e = I(y.inf / 100, y.sup / 100);
    dBiasPowerI(&r, &px, &e);
    for (double p : g.points(px))
      for (double q : g.points(e)) {
        mpfr_t ee;
        mpfr_init2(ee, 200);
        mpfr_set_d(ee, q, MPFR_RNDN);
        mpfr_set_d(c.w, p, MPFR_RNDN);
        mpfr_pow(c.v, c.w, ee, MPFR_RNDN);
        mpfr_clear(ee);
        if (!c.contains(r)) ++failures, ADD_FAILURE() << "power [" << px.inf << ", " << px.sup << "]^[" << e.inf << ", " << e.sup << "]";
      }
  }
}

TEST_F(Bias, ElementaryFunctionTable) {
  struct Row {
    const char* what;
    t_bias1 f;
    t_dbiasinterval x;
    double lo, hi;
  };
  // Exact values at a point are still widened, so sin [0, 0] is one subnormal step to each side.
  // e^-800 is below the smallest subnormal and lies between 0 and 2^-1074. [1, 2] holds the pole
  // of tan at 1.57. "int" takes the floor, -1.5 to -2 and 2.5 to 2, while "rint" sends ties to
  // even, 0.5 to 0 and 1.5 to 2.
  Row rows[] = {
      {"sin [0,0]", dBiasSin, I(0, 0), -0x1p-1074, 0x1p-1074},
      {"sin [0,10]", dBiasSin, I(0, 10), -1, 1},
      {"sin of a huge point", dBiasSin, I(1e300, 1e300), -1, 1},
      {"sin at 2^53", dBiasSin, I(0x1p53, 0x1p53), -1, 1},
      {"tan [1,2]", dBiasTan, I(1, 2), -Inf, Inf},
      {"tan wrapping once", dBiasTan, I(0.1, 0.1 + 2 * M_PI - 0.01), -Inf, Inf},
      {"tan of a huge point", dBiasTan, I(-1e300, -1e300), -Inf, Inf},
      {"exp [-800,-800]", dBiasExp, I(-800, -800), 0, 0x1p-1074},
      {"log [0,1]", dBiasLog, I(0, 1), -Inf, 0x1p-1074},
      {"log [0,0]", dBiasLog, I(0, 0), -Inf, -Inf},
      {"log10 [0,0]", dBiasLog10, I(0, 0), -Inf, -Inf},
      {"log below 0", dBiasLog, I(-1, 1), NaN, NaN},
      {"artanh [1,1]", dBiasArTanh, I(1, 1), Inf, Inf},
      {"artanh [-1,1]", dBiasArTanh, I(-1, 1), -Inf, Inf},
      {"artanh [-1,-1]", dBiasArTanh, I(-1, -1), -Inf, -Inf},
      {"artanh past 1", dBiasArTanh, I(0, 1.0000001), NaN, NaN},
      {"arcsin past 1", dBiasArcSin, I(-1, 1.0000001), NaN, NaN},
      {"int", dBiasInt, I(-1.5, 2.5), -2, 2},
      {"rint", dBiasRint, I(0.5, 1.5), 0, 2},
  };
  for (const Row& r : rows) {
    t_dbiasinterval v;
    r.f(&v, &r.x);
    EXPECT_TRUE(same(v.inf, r.lo) && same(v.sup, r.hi)) << r.what << ": [" << v.inf << ", " << v.sup << "]";
  }
  t_dbiasinterval r, x = I(-2, 3), z = I(0, 0);
  // An even power of a box across 0 has its minimum at 0, not at a bound: the ends give 4 and 9,
  // and multiplying the box by itself would give -6 as lower bound. The power -1 meets the pole at
  // 0, and the power 0 is exactly 1.
  dBiasPowerN(&r, &x, 2);
  EXPECT_IV(r, 0, 9);
  dBiasPowerN(&r, &x, -1);
  EXPECT_IV(r, -Inf, Inf);
  dBiasPowerN(&r, &x, 0);
  EXPECT_IV(r, 1, 1);
  dBiasCos(&r, &z);
  EXPECT_EQ(r.sup, 1);
  t_dbiasinterval sq = I(0, 4);
  dBiasSqrt(&r, &sq);
  // The lower bound must not slip below 0, where the root has no value. The upper one lies above 2
  // although the root of 4 is exact, because the result is widened.
  EXPECT_EQ(r.inf, 0);
  EXPECT_GT(r.sup, 2);
  EXPECT_LT(r.sup, 2.000001);
  t_dbiasinterval half = I(0.5, 0.5), u01 = I(0, 1);
  dBiasPowerI(&r, &sq, &half);
  EXPECT_EQ(r.inf, 0);
  EXPECT_LT(r.sup, 2.000001);
  // Base and exponent both hold 0 here, which gives NaN. With the exponent 1/2 above, a base
  // reaching 0 is accepted.
  dBiasPowerI(&r, &sq, &u01);
  EXPECT_IV(r, NaN, NaN);
  // the angle: pi/2 on the imaginary axis, undefined at the origin, the whole
  // circle around the negative real axis
  t_dbiasinterval one = I(1, 1), m1 = I(-1, -1), ym = I(-1, 1), x12 = I(1, 2);
  dBiasArcTan2(&r, &z, &z);
  EXPECT_IV(r, NaN, NaN);
  // The extreme angles are at the corners (1, -1) and (1, 1), so the bounds are -pi/4 and pi/4,
  // about 0.7854; 0.786 limits the excess.
  dBiasArcTan2(&r, &ym, &x12);
  EXPECT_TRUE(r.inf <= -M_PI / 4 && r.inf > -0.786 && r.sup >= M_PI / 4 && r.sup < 0.786);
  dBiasArcTan2(&r, &one, &m1);
  EXPECT_TRUE(r.inf <= 3 * M_PI / 4 && r.sup >= 3 * M_PI / 4 && r.sup - r.inf < 1e-14);
  // Just above the negative real axis the angle is near pi and just below it near -pi, so an
  // enclosure of both has to span the whole circle.
  dBiasArcTan2(&r, &ym, &m1);
  EXPECT_TRUE(r.inf <= -M_PI && r.sup >= M_PI);
  // a box across the imaginary axis above the origin: angles from pi/4 to 3pi/4
  t_dbiasinterval xs = I(-1, 1);
  dBiasArcTan2(&r, &one, &xs);
  EXPECT_TRUE(r.inf <= M_PI / 4 && r.sup >= 3 * M_PI / 4 && r.sup < 2.36);
}

// ---- decimal text of bounds ----
TEST_F(Bias, WritingBoundsInADirection) {
  // For finite values other than zero, nd = 15 gives 16 digits, and the point belongs after the
  // first. dir is the direction of the value, so -0.1 downwards has the larger digits. Upwards
  // even the exact 1.0 gains a unit in the last digit. A carry through all the nines raises the
  // exponent: 9999999999999999E-26 becomes 1000000000000000E-25.
  struct {
    double x;
    int nd, dir;
    const char* text;
    int decpt, sign;
  } rows[] = {
      {1.0, 15, -1, "1000000000000000E0", 1, 0},
      {1.0, 15, 1, "1000000000000001E0", 1, 0},
      {0.1, 15, -1, "1000000000000000E-1", 1, 0},
      {0.1, 15, 1, "1000000000000001E-1", 1, 0},
      {-0.1, 15, -1, "1000000000000001E-1", 1, -1},
      {-0.1, 15, 1, "1000000000000000E-1", 1, -1},
      {123.456, 15, -1, "1234560000000000E2", 1, 0},
      {123.456, 15, 1, "1234560000000001E2", 1, 0},
      {9.999999999999999e-26, 15, 1, "1000000000000000E-25", 1, 0},
      {9.999999999999999e-26, 15, -1, "9999999999999999E-26", 1, 0},
      {DBL_MAX, 15, 1, "1797693134862316E308", 1, 0},
      {DBL_MAX, 15, -1, "1797693134862315E308", 1, 0},
      {0x1p-1074, 15, -1, "4940656458412465E-324", 1, 0},
      {0x1p-1074, 15, 1, "4940656458412466E-324", 1, 0},
      {0.0, 15, 1, "00000000000E+00", 1, 0},
      {-0.0, 16, -1, "000000000000E+00", 1, 0},
      {NaN, 15, 1, "NAN", 0, 0},
      {-Inf, 15, 1, "INF", 0, -1},
      {1.0 / 3, 60, 1, "3333333333333333148296162562473909929394722E-1", 1, 0},  // 42 digits at most
  };
  for (auto& r : rows) {
    // No row expects 9, so an output that the routine leaves unset shows up as a failure.
    int decpt = 9, sign = 9;
    const char* t = dBiasEcvt(r.x, r.nd, &decpt, &sign, r.dir);
    EXPECT_STREQ(t, r.text) << r.x << " " << r.dir;
    EXPECT_EQ(decpt, r.decpt) << r.x;
    EXPECT_EQ(sign, r.sign) << r.x;
  }
}

TEST_F(Bias, ReadingBoundsInADirection) {
  // lo is the text read downwards and hi the text read upwards. They are equal only where the text
  // is exactly a double, as 0.5 is. Overflow and underflow end at the neighbours of the true
  // value: 1e400 lies between DBL_MAX and Inf, 1e-400 between 0 and 2^-1074.
  struct {
    const char* text;
    double lo, hi;
  } rows[] = {
      {"0.1", 0.09999999999999999167332731531132594682276248931884765625, 0.1000000000000000055511151231257827021181583404541015625},
      {"-0.1", -0.1000000000000000055511151231257827021181583404541015625, -0.09999999999999999167332731531132594682276248931884765625},
      {"0.5", 0.5, 0.5},
      {"+1.000000000000000E0", 1, 1},
      {"1e-400", 0, 0x1p-1074},
      {"-1e-400", -0x1p-1074, -0.0},
      {"1e400", DBL_MAX, Inf},
      {"  2.5E+3 ", 2500, 2500},
      {"+INF", Inf, Inf},
      {"-INF", -Inf, -Inf},
      {"+NAN", NaN, NaN},
      {"-NAN", NaN, NaN},
      // all of a long text counts, its exponent included
      {"1.00000000000000000000000000000000000000000000000000000000000000000000000000000000000001e5", 100000, nextafter(100000.0, Inf)},
  };
  for (auto& r : rows) {
    double lo = 7, hi = 7;
    // Cleared first because a successful call need not reset it. The check after the call demands
    // that out-of-range text such as 1e400 leaves no ERANGE behind.
    errno = 0;
    EXPECT_EQ(dBiasReadSRR(r.text, &lo, &hi), 0) << r.text;
    EXPECT_EQ(errno, 0) << r.text;
    EXPECT_TRUE(same(lo, r.lo) && same(hi, r.hi)) << r.text << ": " << lo << " " << hi;
    // same() does not tell -0.0 from 0.0, but "-1e-400" read upwards has to keep its minus sign.
    EXPECT_EQ(std::signbit(hi), std::signbit(r.hi)) << r.text;
  }
  double x;
  // Direction 0 takes the nearest double, which for 1e-400 is 0, while reading upwards gives
  // 2^-1074.
  EXPECT_EQ(dBiasReadSR("1e-400", &x, 0), 0);
  EXPECT_EQ(x, 0);
  // The whole text has to be one number: trailing characters, a second point or sign, a missing
  // exponent and a lone point are all refused, with a nonzero result and EINVAL.
  for (const char* bad : {"abc", "1.2.3", "1--2", "", "1e", "--1", "NANA", "1.5x", "."}) {
    errno = 0;
    double lo, hi;
    EXPECT_NE(dBiasReadSRR(bad, &lo, &hi), 0) << bad;
    EXPECT_EQ(errno, EINVAL) << bad;
  }
}

// Writing a bound and reading the text back in the same direction never moves
// it inward.
TEST_F(Bias, WriteThenReadNeverMovesABoundInward) {
  std::mt19937_64 gen(3);
  for (int k = 0; k < 20000; ++k) {
    // Random bit patterns spread evenly over the exponents, so very large, very small and
    // subnormal values are all met. Patterns that are NaN or infinite are passed over.
    uint64_t bits = gen();
    double x;
    memcpy(&x, &bits, 8);
    if (!std::isfinite(x)) continue;
    for (int nd : {3, 15, 16}) {
      for (int dir : {-1, 1}) {
        int decpt, sign;
        // Copied into a string at once, since the next call on this thread may overwrite the
        // returned text.
        std::string t = dBiasEcvt(x, nd, &decpt, &sign, dir);
        // Puts back the sign and the point, which the writer reports separately:
        // "1234560000000001E2" becomes "1.234560000000001E2". The exponent is already part of the
        // tail.
        std::string text = (sign ? "-" : "") + t.substr(0, 1) + "." + t.substr(1);
        // The writer's text for zero has another form, without a leading digit to place the point
        // after.
        if (x == 0) text = "0";
        double y;
        ASSERT_EQ(dBiasReadSR(text.c_str(), &y, dir), 0) << text;
        if (dir < 0)
          EXPECT_LE(y, x) << text;
        else
          EXPECT_GE(y, x) << text;
      }
    }
  }
}

// The bounds of a file give the interval back whole: random intervals, thin
// ones and ones a few units wide, at every magnitude (subnormals included).
// Each text reads back to its bound in its direction, lies in the interval
// and fits the readers' 255 characters.
TEST_F(Bias, FileBoundsReadBackToThemselves) {
  std::mt19937_64 gen(11);
  for (int k = 0; k < 20000; ++k) {
    uint64_t bits = gen();
    double a;
    memcpy(&a, &bits, 8);
    // every other one at an ordinary magnitude
    if (k % 2) a = std::ldexp(1.0 + (double)(bits >> 12) * 0x1p-52, (int)(gen() % 400) - 200) * (gen() % 2 ? 1 : -1);
    if (!std::isfinite(a) || a == 0) continue;
    double b = a;
    // Moves the upper end up by 0 to 3 doubles, so about a quarter of the intervals are thin. If
    // that passes DBL_MAX, the next line makes the interval thin again.
    for (int w = (int)(gen() % 4); w > 0; --w) b = std::nextafter(b, INFINITY);
    if (!std::isfinite(b)) b = a;
    const double lo = std::min(a, b), hi = std::max(a, b);
    const double bound[2] = {lo, hi};
    for (int side = 0; side < 2; ++side) {
      const int dir = side ? 1 : -1;
      // The opposite bound goes along so that the text can be kept inside the interval: it has to
      // round to its own bound without passing the other one.
      const char* t = dBiasBoundText(bound[side], dir, bound[1 - side]);
      ASSERT_NE(t, nullptr);
      const std::string text = t;
      ASSERT_LE(text.size(), 255u);
      double back, down, up;
      ASSERT_EQ(dBiasReadSR(text.c_str(), &back, dir), 0) << text;
      // Equality, where the test before this one only demanded that the bound does not move
      // inward.
      EXPECT_EQ(back, bound[side]) << text;
      // the value of the text: between its two directed readings
      dBiasReadSRR(text.c_str(), &down, &up);
      // A thin interval contains a single number, so its text has to be that double's exact
      // decimal expansion. At extreme magnitudes this exceeds 255 characters (2^-1074 has 751
      // significant digits), so there only the reading back is required.
      if (lo != hi || (std::fabs(lo) > 1e-60 && std::fabs(lo) < 1e200)) {
        EXPECT_GE(down, lo) << text;
        EXPECT_LE(up, hi) << text;
      }
    }
  }
  // zero, infinities and NaN are left to the exact writers
  for (double x : {0.0, -0.0, (double)INFINITY, -(double)INFINITY, (double)NAN}) EXPECT_EQ(dBiasBoundText(x, -1, x), nullptr);
}

// Each thread writes into a buffer of its own.
TEST_F(Bias, WritingKeepsOneBufferPerThread) {
  int decpt, sign;
  // The pointer is kept across the other thread's call on purpose: with a shared buffer the text
  // behind it would change to that of 2.0.
  const char* mine = dBiasEcvt(1.0, 15, &decpt, &sign, 1);
  std::string other;
  const char* theirs = nullptr;
  std::thread t([&] {
    int d, s;
    theirs = dBiasEcvt(2.0, 15, &d, &s, -1);
    // Copied inside the thread, because its buffer need not outlive it. After the join, theirs is
    // only compared as an address.
    other = theirs;
  });
  t.join();
  EXPECT_NE(mine, theirs);
  EXPECT_STREQ(mine, "1000000000000001E0");
  EXPECT_EQ(other, "2000000000000000E0");
}

}  // namespace
