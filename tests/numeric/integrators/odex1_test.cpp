// ODEX1 over one interval: the initial column count, solutions against closed
// forms in both directions, the step limit and a right-hand side that fails.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "numeric/integrators/odex1.h"
#include "runtime/standin.h"

namespace {

struct t_solout_log {
  std::vector<int> numbers;
  std::vector<double> times;
};
// The data of the right-hand sides: their call count and the hook's log.
struct t_calls {
  int count = 0;
  t_solout_log* log = nullptr;
};

// y'' = -y as (y0, y1), and y' = y.
int oscillator(const int*, const double*, const double* y, double* dy, void* data) {
  ++static_cast<t_calls*>(data)->count;
  dy[0] = y[1];
  dy[1] = -y[0];
  return 1;
}
int growth(const int* n, const double*, const double* y, double* dy, void* data) {
  ++static_cast<t_calls*>(data)->count;
  for (int i = 0; i < *n; ++i) dy[i] = y[i];
  return 1;
}
void logsteps(int nr, double x, double*, int, double, void* data) {
  t_solout_log* log = static_cast<t_calls*>(data)->log;
  log->numbers.push_back(nr);
  log->times.push_back(x);
}

TEST(Odex1, InitialColumnsAndEmptyInterval) {
  const struct {
    double eps;
    int k;
  } rows[] = {{1e-10, 7}, {1e-3, 3}, {1e-14, 8}, {1e-6, 5}, {1e-1, 3}};
  for (const auto& r : rows) {
    t_solout_log log;
    t_calls calls;
    calls.log = &log;
    double x = 2, h = 0.1;
    double y[2] = {0.25, -3};
    const stodex st = odex1(2, oscillator, logsteps, &x, y, 2, r.eps, 1, &h, &calls);
    EXPECT_EQ(st.kc, r.k) << r.eps;
    EXPECT_EQ(st.failed, 0);
    EXPECT_EQ(calls.count, 0);
    EXPECT_EQ(log.numbers, std::vector<int>{1});
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y[0], 0.25);
    EXPECT_EQ(y[1], -3);
  }
}

TEST(Odex1, MatchesClosedFormsBothWays) {
  const double pi2 = 6.283185307179586;
  const struct {
    t_integnum_rhs f;
    int n;
    double x0, xend, eps, tol;
    std::vector<double> y0, expected;
  } rows[] = {
      {oscillator, 2, 0, pi2, 1e-13, 1e-10, {1, 0}, {1, 0}},
      {oscillator, 2, 0, -pi2 / 4, 1e-12, 1e-9, {1, 0}, {0, 1}},
      {oscillator, 2, 1, 1 + pi2 / 2, 1e-10, 1e-7, {0.5, 2}, {-0.5, -2}},
      {growth, 3, 0, 3, 1e-12, 1e-9, {1, -2, 1e-3}, {std::exp(3.), -2 * std::exp(3.), 1e-3 * std::exp(3.)}},
      {growth, 1, 2, -1, 1e-11, 1e-8, {1}, {std::exp(-3.)}},
  };
  for (const auto& r : rows) {
    t_calls calls;
    std::vector<double> y = r.y0;
    double x = r.x0, h = 0.01;
    const stodex st = odex1(r.n, r.f, nullptr, &x, y.data(), r.xend, r.eps, 1, &h, &calls);
    EXPECT_EQ(st.failed, 0);
    EXPECT_EQ(x, r.xend);
    EXPECT_EQ(st.nfcn, calls.count);
    EXPECT_GT(st.naccpt, 1);
    EXPECT_GE(st.nstep, st.naccpt);
    EXPECT_EQ(h > 0, r.xend > r.x0) << "the next step keeps the direction";
    for (int i = 0; i < r.n; ++i)
      EXPECT_NEAR(y[i], r.expected[i], r.tol * std::max(1.0, std::fabs(r.expected[i]))) << r.xend << " " << i;
  }
}

// A tolerance below what doubles can meet (zero, negative, NaN) is the
// smallest one that is, rather than no error control at all.
TEST(Odex1, ToleranceBelowReachIsRaised) {
  const auto solve = [](double eps) {
    t_calls calls;
    double x = 0, h = 0.1;
    std::vector<double> y{1, 0};
    const stodex st = odex1(2, oscillator, nullptr, &x, y.data(), 3, eps, 1, &h, &calls);
    EXPECT_EQ(st.failed, 0) << eps;
    return y;
  };
  const std::vector<double> smallest = solve(13 * 0x1p-52);
  EXPECT_NEAR(smallest[0], std::cos(3.), 1e-12);
  EXPECT_NEAR(smallest[1], -std::sin(3.), 1e-12);
  for (double eps : {0.0, -1e-8, 1e-300, double(NAN)}) EXPECT_EQ(solve(eps), smallest) << eps;
}

// Accepted steps are numbered from 2 on (1 is the initial state) and move
// towards xend; a span below the first step is done in one step.
TEST(Odex1, OutputHookFollowsAcceptedSteps) {
  t_solout_log log;
  t_calls calls;
  calls.log = &log;
  double x = 0, h = 0.2;
  double y[2] = {1, 0};
  stodex st = odex1(2, oscillator, logsteps, &x, y, 1, 1e-9, 1, &h, &calls);
  ASSERT_EQ(st.failed, 0);
  ASSERT_EQ(log.numbers.size(), size_t(st.naccpt + 1));
  for (size_t i = 0; i < log.numbers.size(); ++i) EXPECT_EQ(log.numbers[i], int(i) + 1);
  for (size_t i = 1; i < log.times.size(); ++i) EXPECT_GT(log.times[i], log.times[i - 1]);
  EXPECT_EQ(log.times.back(), 1);

  log = {};
  x = 0, h = 0.5;
  y[0] = 1, y[1] = 0;
  st = odex1(2, oscillator, logsteps, &x, y, 1e-3, 1e-9, 1, &h, &calls);
  EXPECT_EQ(st.naccpt, 1);
  EXPECT_EQ(x, 1e-3);
  EXPECT_NEAR(y[0], std::cos(1e-3), 1e-12);
}

TEST(Odex1, StepLimitIsError547) {
  t_calls calls;
  double x = 0, h = 1e-4;
  double y[2] = {1, 0};
  stodex st{};
  // hmax 1e-4 over a span of 1: 10000 steps, far above the limit of 800
  EXPECT_TRUE(raises(547, [&] { st = odex1(2, oscillator, nullptr, &x, y, 1, 1e-10, 1e-4, &h, &calls); }));
  EXPECT_EQ(st.failed, ODEX1_FAIL_STEPS);
  EXPECT_EQ(st.nstep, 800);
  EXPECT_GT(x, 0.05);
  EXPECT_LT(x, 0.1);
  EXPECT_NEAR(y[0], std::cos(x), 1e-9) << "the state is the last accepted one";
  EXPECT_NEAR(y[1], -std::sin(x), 1e-9);
}

// A right-hand side that fails from t = 0.5 on, by its result or by a
// run-time error: the call stops at the first such call, with the state of
// the last accepted step.
struct t_failing {
  bool raise;
  int calls = 0;
  int after = 0;  // calls made once it had failed
  bool failed = false;
};
int failing(const int*, const double* t, const double* y, double* dy, void* data) {
  auto* s = static_cast<t_failing*>(data);
  ++s->calls;
  if (s->failed) ++s->after;
  dy[0] = y[1];
  dy[1] = -y[0];
  if (*t < 0.5) return 1;
  s->failed = true;
  if (!s->raise) return 0;
  zlk_runerror(143);
  return 1;
}

TEST(Odex1, FailingRightHandSideStopsAtThatCall) {
  for (bool raise : {false, true}) {
    t_failing s;
    s.raise = raise;
    double x = 0, h = 0.05;
    double y[2] = {1, 0};
    stodex st{};
    const auto run = [&] { st = odex1(2, failing, nullptr, &x, y, 2, 1e-10, 0.1, &h, &s); };
    if (raise)
      EXPECT_TRUE(raises(143, run));
    else
      EXPECT_TRUE(quiet(run)) << "the cause is the right-hand side's to report";
    EXPECT_EQ(st.failed, ODEX1_FAIL_RHS);
    EXPECT_EQ(s.after, 0);
    EXPECT_EQ(st.nfcn, s.calls);
    EXPECT_LT(x, 0.5);
    EXPECT_GT(x, 0.3);
    EXPECT_NEAR(y[0], std::cos(x), 1e-9);
    EXPECT_NEAR(y[1], -std::sin(x), 1e-9);
  }
}

}  // namespace
