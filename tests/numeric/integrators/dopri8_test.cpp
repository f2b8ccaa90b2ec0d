// DOPRI8 over one interval: closed-form solutions, the step bounds it raises,
// the failures it reports and the budget of steps.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "numeric/integrators/dopri8.h"
#include "runtime/standin.h"

namespace {

struct Mem {
  dopri8_mem* m;
  explicit Mem(std::vector<double> y0) : m(dopri8_start(y0.data(), (int)y0.size())) {}
  ~Mem() { dopri8_end(m); }
  double y(int k) const { return m->y[k]; }
};

// The calls of a right-hand side and the stage at which it fails, if any.
struct Counted {
  long calls = 0;
  long failat = -1;
};

// x' = y, y' = -x
int oscillator(const int*, const double*, const double* y, double* dy, void* data) {
  auto* c = static_cast<Counted*>(data);
  if (c && ++c->calls == c->failat) return 0;
  dy[0] = y[1];
  dy[1] = -y[0];
  return 1;
}

// The plane Kepler problem with mu = 1: (x, y, vx, vy).
int kepler(const int*, const double*, const double* s, double* ds, void*) {
  const double r3 = std::pow(s[0] * s[0] + s[1] * s[1], 1.5);
  ds[0] = s[2];
  ds[1] = s[3];
  ds[2] = -s[0] / r3;
  ds[3] = -s[1] / r3;
  return 1;
}

// y' = 1000 cos(1000 t): a span of 1 holds 160 turns, thousands of steps.
int fast(const int*, const double* t, const double*, double* dy, void*) {
  dy[0] = 1000 * std::cos(1000 * *t);
  return 1;
}

int run(t_integnum_rhs f, void* data, Mem& mem, double& x, double xend, double eps, double hmax, double& h) {
  int n = mem.m->n;
  return dopri8(f, &n, data, mem.m, &x, &xend, &eps, &hmax, &h);
}

TEST(Dopri8, HarmonicOscillatorOverOneTurnBothWays) {
  for (double dir : {1.0, -1.0}) {
    Mem mem({1, 0});
    double x = 0, h = 0.1;
    EXPECT_EQ(run(oscillator, nullptr, mem, x, dir * 2 * M_PI, 1e-13, 1, h), 0);
    EXPECT_EQ(x, dir * 2 * M_PI);
    EXPECT_NEAR(mem.y(0), 1, 1e-11);
    EXPECT_NEAR(mem.y(1), 0, 1e-11);
    EXPECT_GT(h * dir, 0) << "the proposed step follows the direction";
  }
}

TEST(Dopri8, KeplerOrbitAndEnergyAgainstTheClosedForm) {
  const double e = 0.6, a = 1;
  Mem mem({a * (1 - e), 0, 0, std::sqrt((1 + e) / (a * (1 - e)))});
  const double energy = -1 / (2 * a);
  double x = 0, h = 0.01;
  // four points of the first turn, then the end of the tenth turn
  for (double t : {0.7, 2.1, 3.5, 5.9, 20 * M_PI}) {
    ASSERT_EQ(run(kepler, nullptr, mem, x, t, 1e-12, 1, h), 0);
    double E = t;  // Kepler's equation E - e sin E = t by Newton
    for (int k = 0; k < 50; ++k) E -= (E - e * std::sin(E) - t) / (1 - e * std::cos(E));
    EXPECT_NEAR(mem.y(0), a * (std::cos(E) - e), 1e-8) << t;
    EXPECT_NEAR(mem.y(1), a * std::sqrt(1 - e * e) * std::sin(E), 1e-8) << t;
    const double r = std::hypot(mem.y(0), mem.y(1));
    EXPECT_NEAR((mem.y(2) * mem.y(2) + mem.y(3) * mem.y(3)) / 2 - 1 / r, energy, 1e-10) << t;
  }
}

TEST(Dopri8, NothingToDoWhenTheIntervalIsEmpty) {
  Mem mem({1, 0});
  Counted c;
  double x = 3, h = 0.1;
  EXPECT_EQ(run(oscillator, &c, mem, x, 3, 1e-10, 1, h), 0);
  EXPECT_EQ(c.calls, 0);
  EXPECT_EQ(mem.y(0), 1);
}

TEST(Dopri8, ZeroLargestStepIsError344) {
  Mem mem({1, 0});
  double x = 0, h = 0.1;
  int status = -1;
  EXPECT_TRUE(raises(344, [&] { status = run(oscillator, nullptr, mem, x, 1, 1e-10, 0, h); }));
  EXPECT_EQ(status, 2);
  EXPECT_EQ(x, 0);
}

TEST(Dopri8, ZeroResultAtTheThirdStageLeavesTheStateAlone) {
  Mem mem({1, 0});
  Counted c;
  c.failat = 3;  // k1, stage 2, stage 3
  double x = 0, h = 0.1;
  int status = -1;
  EXPECT_TRUE(quiet([&] { status = run(oscillator, &c, mem, x, 1, 1e-10, 1, h); }));
  EXPECT_EQ(status, 3);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(mem.y(0), 1);
  EXPECT_EQ(mem.y(1), 0);
}

// Each pair of requests must give the same steps, hence the same bits.
TEST(Dopri8, ToleranceAndFirstStepAreRaisedToTheirBounds) {
  struct Case {
    double eps, h, eps2, h2;
  } const cases[] = {
      {0, 0.1, 13 * 0x1p-52, 0.1},  // eps below 13 u
      {1e-9, 0, 1e-9, 1e-10},       // h below 1e-10
      {1e-9, -0.3, 1e-9, 0.3},      // only the magnitude of h counts
  };
  for (const Case& c : cases) {
    Mem a({1, 0}), b({1, 0});
    double xa = 0, xb = 0, ha = c.h, hb = c.h2;
    ASSERT_EQ(run(oscillator, nullptr, a, xa, 1, c.eps, 1, ha), 0);
    ASSERT_EQ(run(oscillator, nullptr, b, xb, 1, c.eps2, 1, hb), 0);
    EXPECT_EQ(a.y(0), b.y(0)) << c.eps << " " << c.h;
    EXPECT_EQ(a.y(1), b.y(1)) << c.eps << " " << c.h;
    EXPECT_EQ(ha, hb);
  }
}

// The budget is |span| / (|h| / 2000) between 2000 and 20,000,000 steps: a tiny
// first step allows the thousands of steps this right-hand side needs, a first
// step of the whole span allows 2000 only.
TEST(Dopri8, StepBudgetFollowsTheFirstStep) {
  Mem ok({0});
  double x = 0, h = 1e-9;
  EXPECT_EQ(run(fast, nullptr, ok, x, 1, 1e-13, 1, h), 0);
  EXPECT_NEAR(ok.y(0), std::sin(1000.0), 1e-9);

  Mem over({0});
  x = 0;
  h = 1;
  int status = -1;
  EXPECT_TRUE(raises(343, [&] { status = run(fast, nullptr, over, x, 1, 1e-13, 1, h); }));
  EXPECT_EQ(status, 1);
  EXPECT_GT(x, 0);
  EXPECT_LT(x, 1);
}

}  // namespace
