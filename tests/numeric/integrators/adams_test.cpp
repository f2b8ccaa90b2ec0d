// ADAMS steps: exact cases, the compensated sum against a plain one, the
// solution of the oscillator against its closed form in both directions, a
// right-hand side that fails, and the double-double additions on random pairs.
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include <vector>
#include "numeric/integrators/adams.h"
#include "runtime/standin.h"

namespace {

constexpr int K = 12;

// Back values and the state of one request.
struct t_request {
  int n;
  std::vector<std::vector<double>> back;
  std::vector<double*> rows;
  std::vector<double> y, e;
  double* D = nullptr;
  t_request(int n_, const std::vector<double>& y0) : n(n_), back(K, std::vector<double>(n_)), y(y0), e(n_, 0.0) {
    for (auto& r : back) rows.push_back(r.data());
  }
  ~t_request() { adams_free(&D); }
  int step(t_integnum_rhs f, double xnew, double h, void* data) {
    return adams(n, f, nullptr, K, ADAMS_PECE, nullptr, y.data(), e.data(), rows.data(), &D, xnew, h, data);
  }
};

// dy = c for every component, c the double at data.
int constant(const int* n, const double*, const double*, double* dy, void* data) {
  for (int i = 0; i < *n; ++i) dy[i] = *static_cast<double*>(data);
  return 1;
}
int oscillator(const int*, const double*, const double* y, double* dy, void*) {
  dy[0] = y[1];
  dy[1] = -y[0];
  return 1;
}

TEST(Adams, ConstantDerivativesAreExact) {
  // y' = 0: y and e never move
  double zero = 0;
  t_request a(2, {1, -3});
  for (int s = 1; s <= 200; ++s) ASSERT_EQ(a.step(constant, s * 0.1, 0.1, &zero), 1);
  EXPECT_EQ(a.y, (std::vector<double>{1, -3}));
  EXPECT_EQ(a.e, (std::vector<double>{0, 0}));

  // y' = 1 with back values 1: y + e grows by exactly h a step
  double one = 1;
  t_request b(1, {1});
  for (auto& r : b.back) r[0] = 1;
  const double h = 0.1;
  for (int s = 1; s <= 1000; ++s) {
    ASSERT_EQ(b.step(constant, 1 + s * h, h, &one), 1);
    const __float128 sum = (__float128)b.y[0] + b.e[0];
    ASSERT_TRUE(sum == 1 + (__float128)s * h) << s;
  }
}

// Increments below half an ulp of y: they pile up in e and carry into y, where
// a plain double sum loses every one of them.
TEST(Adams, CompensatedSumKeepsTinyIncrements) {
  double c = 1e-20;
  t_request a(1, {1});
  for (auto& r : a.back) r[0] = c;
  double plain = 1;
  for (int s = 1; s <= 1000000; ++s) {
    a.step(constant, s, 1, &c);
    plain += c;
  }
  EXPECT_EQ(plain, 1);
  EXPECT_NEAR((a.y[0] - 1) + a.e[0], 1e-14, 1e-26);
  EXPECT_GT(a.y[0], 1) << "the low parts carried into the high part";
}

// Back values from the closed form on the far side of t0, then fixed steps to
// t0 + span: order 12 keeps the error near rounding.
TEST(Adams, OscillatorMatchesClosedFormBothWays) {
  for (double dir : {1.0, -1.0}) {
    const double h = dir * 0.01;
    const double t0 = 0.3;
    t_request a(2, {std::cos(t0), -std::sin(t0)});
    for (int r = 0; r < K; ++r) {
      const double t = t0 - (K - 1 - r) * h;
      a.back[r] = {-std::sin(t), -std::cos(t)};
    }
    const int steps = 628;
    for (int s = 1; s <= steps; ++s) ASSERT_EQ(a.step(oscillator, t0 + s * h, h, nullptr), 1);
    const double t = t0 + steps * h;
    EXPECT_NEAR(a.y[0] + a.e[0], std::cos(t), 1e-11) << dir;
    EXPECT_NEAR(a.y[1] + a.e[1], -std::sin(t), 1e-11) << dir;
    EXPECT_NEAR(a.back[K - 1][0], -std::sin(t), 1e-11) << "row k - 1 is f at the new point";
  }
}

// Fails at the evaluation numbered `at` (1 the prediction, 2 the correction),
// by its result or by a run-time error.
struct t_failing {
  int at;
  bool raise;
  int calls = 0;
};
int failing(const int*, const double*, const double*, double* dy, void* data) {
  auto* s = static_cast<t_failing*>(data);
  dy[0] = 1;
  if (++s->calls != s->at) return 1;
  if (!s->raise) return 0;
  zlk_runerror(143);
  return 1;
}

TEST(Adams, FailingRightHandSideEndsTheStep) {
  for (int at : {1, 2})
    for (bool raise : {false, true}) {
      t_failing s{at, raise};
      t_request a(1, {2});
      for (auto& r : a.back) r[0] = 1;
      int result = -1;
      const auto run = [&] { result = a.step(failing, 0.5, 0.5, &s); };
      if (raise)
        EXPECT_TRUE(raises(143, run));
      else
        EXPECT_TRUE(quiet(run));
      EXPECT_EQ(result, 0) << at << raise;
      EXPECT_EQ(s.calls, at) << "no call after the failing one";
      EXPECT_EQ(a.y[0], at == 1 ? 2 : 2.5) << "a failed prediction leaves the state";
    }
}

// The pair returned by each addition holds the exact sum.
TEST(Adams, DoubleDoubleAdditionsAreExact) {
  std::mt19937_64 rng(86);
  std::uniform_real_distribution<double> mant(-1, 1);
  std::uniform_int_distribution<int> expo(-60, 60);
  const auto draw = [&] { return std::ldexp(mant(rng), expo(rng)); };
  for (int i = 0; i < 2000; ++i) {
    const double a = draw(), b = draw();
    double err;
    const double s = two_sum(a, b, &err);
    EXPECT_EQ(s, a + b);
    EXPECT_TRUE((__float128)s + err == (__float128)a + b) << a << " " << b;
    const double big = std::fabs(a) >= std::fabs(b) ? a : b, small = big == a ? b : a;
    const double q = quick_two_sum(big, small, &err);
    EXPECT_TRUE((__float128)q + err == (__float128)big + small) << big << " " << small;
    // a normalised pair (hi, lo) plus c
    double lo;
    const double hi = two_sum(a, std::ldexp(b, -60), &lo);
    const double c = draw();
    const double r = addrealreal(hi, lo, c, &err);
    const __float128 exact = (__float128)hi + lo + c;
    EXPECT_LE(std::fabs((double)(((__float128)r + err) - exact)), std::ldexp(std::fabs((double)exact), -100))
        << hi << " " << lo << " " << c;
    EXPECT_EQ(r + err, r) << "the result is normalised";
  }
}

}  // namespace
