// Complex double functions: the special values they are written to give, and
// every function against MPC at 200 bits on random points.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <random>
#include <mpc.h>
#include "numbers/machine/compl.h"

namespace {

// Complex double functions are first held to exact results at zeros, infinities, NaNs and extreme
// exponents, then compared with MPC at random points. The second test walks a table pairing each
// function with its MPC counterpart, then checks quotients, products and powers in a loop of their
// own. One seeded generator feeds both parts, so the table's order and the number of draws decide
// which points the later checks see.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

TEST(ComplexDouble, SpecialValues) {
  // The sign of a zero imaginary part selects the side of the cut along the negative real axis.
  EXPECT_EQ(i_compl_angle({-1, -0.0}), -M_PI);
  EXPECT_EQ(i_compl_angle({-1, 0.0}), M_PI);
  // Plain atan2 would give pi or -pi for a real part of -0.0. Here all four zeros must give +0,
  // and signbit is needed because -0.0 compares equal to 0.
  for (complexe z : {complexe{0, 0}, complexe{-0.0, 0}, complexe{0, -0.0}, complexe{-0.0, -0.0}}) {
    double a = i_compl_angle(z);
    EXPECT_EQ(a, 0);
    EXPECT_FALSE(std::signbit(a));
  }
  complexe l = i_compl_log({0, 0});
  EXPECT_EQ(l.re, -Inf);
  EXPECT_EQ(l.im, 0);
  for (complexe z : {complexe{0, 0}, complexe{NaN, NaN}, complexe{Inf, 2}}) {
    complexe p = i_compl_pow2d(z.re, z.im, 0);
    EXPECT_EQ(p.re, 1);
    EXPECT_EQ(p.im, 0);
    complexe q = i_compl_powreel(z, 0);
    // With a NaN base only i_compl_pow2d is held to 1; the result of i_compl_powreel is left open.
    if (!std::isnan(z.re)) {
      EXPECT_TRUE(q.re == 1 && q.im == 0);
    }
  }
  // The real part is Inf * 0 - 0 * 1, which is NaN. The product is expected to keep it rather than
  // recover an infinity, as C's Annex G does.
  EXPECT_TRUE(std::isnan(i_compl_mul({Inf, 0}, {0, 1}).re));
  // Division by zero must give NaN in both parts, not infinities, and so must the in-place form
  // below.
  complexe d = i_compl_div({1, 2}, {0, 0});
  EXPECT_TRUE(std::isnan(d.re) && std::isnan(d.im));
  complexe a = {3, 4}, b = {0, 0};
  i_compl_pdiv(&a, &b);
  EXPECT_TRUE(std::isnan(a.re) && std::isnan(a.im));
  // equal magnitudes divide through the imaginary part: exact here
  complexe e = i_compl_div({2, 0}, {1, -1});
  EXPECT_EQ(e.re, 1);
  EXPECT_EQ(e.im, 1);
  // 2^31 squarings' worth of the reciprocal of 1: still 1
  complexe big = i_compl_pow2d(1, 0, INT32_MIN);
  // INT32_MIN has no positive counterpart in 32 bits, so the exponent cannot simply be negated as
  // an int.
  EXPECT_EQ(big.re, 1);
  EXPECT_EQ(big.im, 0);
  // 1 / (2i) = -i / 2, which doubles hold exactly.
  complexe half = i_compl_pow2d(0, 2, -1);
  EXPECT_EQ(half.re, 0);
  EXPECT_EQ(half.im, -0.5);
}

// f in double against MPC at 200 bits: within 1e-12 of max(1, |value|).
TEST(ComplexDouble, FunctionsAgreeWithMpc) {
  typedef complexe (*t_f)(complexe);
  typedef int (*t_m)(mpc_ptr, mpc_srcptr, mpc_rnd_t);
  struct {
    const char* name;
    t_f f;
    t_m m;
    double range;
  } fns[] = {
      {"exp", i_compl_exp, mpc_exp, 5},    {"log", i_compl_log, mpc_log, 100},    {"log10", i_compl_log10, mpc_log10, 100},
      {"sin", i_compl_sin, mpc_sin, 5},    {"cos", i_compl_cos, mpc_cos, 5},      {"tan", i_compl_tan, mpc_tan, 3},
      {"sinh", i_compl_sinh, mpc_sinh, 5}, {"cosh", i_compl_cosh, mpc_cosh, 5},   {"tanh", i_compl_tanh, mpc_tanh, 3},
      {"asin", i_compl_asin, mpc_asin, 3}, {"acos", i_compl_acos, mpc_acos, 3},   {"atan", i_compl_atan, mpc_atan, 3},
  };
  std::mt19937_64 gen(17);
  mpc_t z, v;
  mpc_init2(z, 200);
  mpc_init2(v, 200);
  // The tolerance is relative above 1 and absolute below: with tol 1e-12, a reference of 50 allows
  // 5e-11 and one of 0.001 allows 1e-12. A NaN on either side makes the comparison false and so
  // fails.
  auto near = [](double got, mpfr_srcptr ref, double tol) {
    double r = mpfr_get_d(ref, MPFR_RNDN);
    return std::fabs(got - r) <= tol * std::max(1.0, std::fabs(r));
  };
  for (auto& f : fns) {
    std::uniform_real_distribution<double> u(-f.range, f.range);
    int bad = 0;
    for (int k = 0; k < 3000 && bad < 5; ++k) {
      complexe x = {u(gen), u(gen)};
      mpc_set_d_d(z, x.re, x.im, MPC_RNDNN);
      f.m(v, z, MPC_RNDNN);
      complexe y = f.f(x);
      if (!near(y.re, mpc_realref(v), 1e-12) || !near(y.im, mpc_imagref(v), 1e-12))
        ++bad, ADD_FAILURE() << f.name << "(" << x.re << ", " << x.im << ") = (" << y.re << ", " << y.im << ")";
      // The tolerance alone would let through a real part slightly below 0, outside the range of
      // acos.
      if (f.f == i_compl_acos) {
        EXPECT_GE(y.re, 0);
      }
    }
  }
  // products, quotients and powers
  std::uniform_real_distribution<double> u(-10, 10);
  mpc_t w;
  mpc_init2(w, 200);
  for (int k = 0; k < 3000; ++k) {
    complexe a = {u(gen), u(gen)}, b = {u(gen), u(gen)};
    mpc_set_d_d(z, a.re, a.im, MPC_RNDNN);
    mpc_set_d_d(w, b.re, b.im, MPC_RNDNN);
    mpc_div(v, z, w, MPC_RNDNN);
    complexe q = i_compl_div(a, b);
    EXPECT_TRUE(near(q.re, mpc_realref(v), 1e-14) && near(q.im, mpc_imagref(v), 1e-14));
    // i_compl_pmul writes over its first operand, and a is still needed below.
    complexe p = a;
    i_compl_pmul(&p, &b);
    mpc_mul(v, z, w, MPC_RNDNN);
    EXPECT_TRUE(near(p.re, mpc_realref(v), 1e-14) && near(p.im, mpc_imagref(v), 1e-14));
    // Exponents run from -7 to 7, so reciprocals and the power 0 are covered too.
    int n = (int)(gen() % 15) - 7;
    complexe s = {a.re / 10, a.im / 10};
    mpc_set_d_d(z, s.re, s.im, MPC_RNDNN);
    mpc_pow_si(v, z, n, MPC_RNDNN);
    complexe pn = i_compl_pow2d(s.re, s.im, n);
    EXPECT_TRUE(near(pn.re, mpc_realref(v), 1e-12) && near(pn.im, mpc_imagref(v), 1e-12)) << n;
    complexe h = i_compl_powreel(a, 0.5);
    // The principal square root has a non-negative real part.
    EXPECT_GE(h.re, 0);
  }
  mpc_clear(z), mpc_clear(v), mpc_clear(w);
}

}  // namespace
