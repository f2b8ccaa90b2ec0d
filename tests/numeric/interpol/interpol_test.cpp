// Interpolation: the reference cases of each method, a batch of new abscissas
// in any order against each abscissa alone, descending tables against the
// same tables ascending, polynomials reproduced, the natural spline's
// conditions, and the errors of the data.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>
#include "numeric/interpol/interpol.h"
#include "numeric/vectors/vecnum_testing.h"
#include "runtime/standin.h"

namespace {

typedef std::vector<double> t_v;

// The values, or an empty vector after an error.
t_v run(t_einterpol method, const t_v& x, const t_v& y, const t_v& t, int order = 0) {
  t_vecnumdbl *vx = vec(x), *vy = vec(y), *vt = vec(t);
  t_vecnumdbl* r = interpol(method, vx, vy, vt, order);
  t_v out = r ? values(r) : t_v{};
  for (t_vecnumdbl* v : {vx, vy, vt, r})
    if (v) v->Vdelete();
  return out;
}

TEST(Interpol, ReferenceCases) {
  const struct {
    t_einterpol method;
    int order;
    t_v x, y, t, expected;
  } rows[] = {
      {INTERPOL_LINEAR, 0, {0, 1, 2}, {0, 10, 0}, {-1, 0.5, 1, 3}, {-10, 5, 10, -10}},
      {INTERPOL_LINEAR, 0, {2, 1, 0}, {0, 10, 0}, {-1, 0.5, 1, 3}, {-10, 5, 10, -10}},
      {INTERPOL_LINEAR, 0, {0, 1, 2}, {0, 10, 0}, {3, 1, 0.5, -1}, {-10, 10, 5, -10}},
      // new abscissas out of order, each on its own piece
      {INTERPOL_LINEAR, 0, {0, 1, 2, 3}, {0, 10, 0, 10}, {2.5, 0.5, 3}, {5, 5, 10}},
      // a jump at 1: the left piece at 1, the right one beyond
      {INTERPOL_LINEAR, 0, {0, 1, 1, 2}, {0, 1, 5, 6}, {1.5, 1, 0.5}, {5.5, 1, 0.5}},
      {INTERPOL_LINEAR, 0, {2, 1, 1, 0}, {6, 5, 1, 0}, {1.5, 1, 0.5}, {5.5, 1, 0.5}},
      // value 1 and slope 2 at 0, value 3 at 1
      {INTERPOL_HERMITE, 2, {0, 0, 1}, {1, 2, 3}, {-1, 0.25, 2}, {-1, 1.5, 5}},
      // value and slope at both ends: the cubic x^3 - x
      {INTERPOL_HERMITE, 3, {0, 0, 1, 1}, {0, -1, 0, 2}, {0.5, 2, -1}, {-0.375, 6, 0}},
      {INTERPOL_HERMITE, 1, {0, 1, 3}, {0, 10, 4}, {0.5, 2, 1}, {5, 7, 10}},
      {INTERPOL_QUADRATIC, 0, {0, 1, 3}, {1, 2, 10}, {-2, 0.5, 4}, {5, 1.25, 17}},
      {INTERPOL_SPLINE, 0, {3, 1}, {7, 3}, {5, 0, 2}, {11, 1, 5}},
      {INTERPOL_SPLINE, 0, {2, 0, 3, 1}, {5, 1, 7, 3}, {-1, 0.5, 4}, {-1, 2, 9}},
  };
  for (const auto& r : rows) {
    const t_v got = run(r.method, r.x, r.y, r.t, r.order);
    ASSERT_EQ(got.size(), r.expected.size()) << r.method;
    for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], r.expected[k], 1e-12) << r.method << " " << k;
  }
}

t_v sorted_table(std::mt19937_64& rng, size_t n, bool repeats) {
  std::uniform_real_distribution<double> u(-5, 5);
  t_v x(n);
  for (double& v : x) v = u(rng);
  std::sort(x.begin(), x.end());
  if (repeats)
    for (size_t i = 1; i + 1 < n; i += 4) x[i] = x[i - 1];
  return x;
}

// Every method on random tables: the batch, in random order, equals each
// abscissa interpolated alone; a descending table equals the same table
// ascending (runs of equal abscissas keep their order for Hermite).
TEST(Interpol, BatchOrderAndTableDirectionDoNotMatter) {
  std::mt19937_64 rng(34122);
  std::uniform_real_distribution<double> u(-7, 7);
  const struct {
    t_einterpol method;
    int order;
  } methods[] = {{INTERPOL_LINEAR, 0}, {INTERPOL_QUADRATIC, 0}, {INTERPOL_SPLINE, 0},
                 {INTERPOL_HERMITE, 1}, {INTERPOL_HERMITE, 2}, {INTERPOL_HERMITE, 3}, {INTERPOL_HERMITE, 4}};
  for (const auto& m : methods)
    for (int round = 0; round < 4; ++round) {
      const size_t n = 6 + round * 3;
      const t_v x = sorted_table(rng, n, false);
      t_v y(n), t(25);
      for (double& v : y) v = u(rng);
      for (double& v : t) v = u(rng);
      const t_v batch = run(m.method, x, y, t, m.order);
      ASSERT_EQ(batch.size(), t.size()) << m.method;
      for (size_t k = 0; k < t.size(); ++k)
        EXPECT_EQ(batch[k], run(m.method, x, y, {t[k]}, m.order)[0]) << m.method << " " << m.order << " " << t[k];
      const t_v rx(x.rbegin(), x.rend()), ry(y.rbegin(), y.rend());
      const t_v mirrored = run(m.method, rx, ry, t, m.order);
      for (size_t k = 0; k < t.size(); ++k)
        EXPECT_NEAR(mirrored[k], batch[k], 1e-9 * std::max(1.0, std::fabs(batch[k])))
            << m.method << " " << m.order << " " << t[k];
    }
}

// A table far from 0 keeps the digits of its values: each value against the
// line through its piece's ends computed in binary128.
TEST(Interpol, LinearKeepsDigitsFarFromZero) {
  std::mt19937_64 rng(2451545);
  std::uniform_real_distribution<double> u(0, 1);
  t_v x(200), y(200), t(500);
  for (size_t i = 0; i < x.size(); ++i) {
    x[i] = 2451545.0 + 1e-3 * (double(i) + 0.4 * u(rng));
    y[i] = std::sin(1e3 * x[i]);
  }
  for (double& v : t) v = x.front() + (x.back() - x.front()) * u(rng);
  const t_v got = run(INTERPOL_LINEAR, x, y, t);
  ASSERT_EQ(got.size(), t.size());
  for (size_t k = 0; k < t.size(); ++k) {
    const size_t p = std::min(size_t(std::upper_bound(x.begin(), x.end(), t[k]) - x.begin()), x.size() - 1) - 1;
    const __float128 ref = (__float128)y[p] + ((__float128)t[k] - x[p]) * ((__float128)y[p + 1] - y[p]) /
                                                  ((__float128)x[p + 1] - x[p]);
    EXPECT_NEAR(got[k], (double)ref, 1e-13) << k;
  }
}

// Hermite of order m reproduces a polynomial of degree m from values and, at
// repeated abscissas, derivatives; the quadratic a parabola, the spline a line.
TEST(Interpol, PolynomialsAreReproduced) {
  // p(x) = 1 - 2x + 0.5x^2 + 0.25x^3 and its derivatives
  const auto p = [](double x, int d) {
    switch (d) {
      case 0: return 1 - 2 * x + 0.5 * x * x + 0.25 * x * x * x;
      case 1: return -2 + x + 0.75 * x * x;
      case 2: return 1 + 1.5 * x;
      default: return 1.5;
    }
  };
  const struct {
    t_einterpol method;
    int order;
    t_v x;
    int degree;  // of the part of p used
  } rows[] = {
      {INTERPOL_HERMITE, 3, {-2, -1, 0.5, 1, 2, 4}, 3},
      {INTERPOL_HERMITE, 3, {-1, -1, 1, 1, 2, 2}, 3},
      {INTERPOL_HERMITE, 3, {4, 4, 2, 2, 0, 0}, 3},
      {INTERPOL_QUADRATIC, 0, {-3, -1, 0, 2, 2.5}, 2},
      {INTERPOL_SPLINE, 0, {1, -3, 2.5, 0, 2}, 1},
  };
  for (const auto& r : rows) {
    const auto q = [&](double x, int d) {
      if (r.degree == 3) return p(x, d);
      if (r.degree == 2) return d == 0 ? 1 - 2 * x + 0.5 * x * x : d == 1 ? -2 + x : 1.0;
      return d == 0 ? 1 - 2 * x : -2.0;
    };
    t_v y(r.x.size());
    for (size_t i = 0; i < y.size(); ++i) {
      int d = 0;  // the place in its run of equal abscissas: the derivative
      while (r.method == INTERPOL_HERMITE && i >= size_t(d) + 1 && r.x[i - d - 1] == r.x[i]) ++d;
      y[i] = q(r.x[i], d);
    }
    const t_v t{-4, -2.5, -1, -0.3, 0, 0.7, 1.9, 3, 5};
    const t_v got = run(r.method, r.x, y, t, r.order);
    ASSERT_EQ(got.size(), t.size()) << r.method;
    for (size_t k = 0; k < t.size(); ++k)
      EXPECT_NEAR(got[k], q(t[k], 0), 1e-9 * std::max(1.0, std::fabs(q(t[k], 0)))) << r.method << " " << t[k];
  }
}

// The natural spline passes through its points, has second derivative 0 at
// both ends and a continuous slope at every inner point.
TEST(Interpol, SplineIsNaturalAndSmooth) {
  std::mt19937_64 rng(3);
  std::uniform_real_distribution<double> u(-1, 1);
  t_v x(9);
  for (size_t i = 0; i < x.size(); ++i) x[i] = double(i) + 0.3 * u(rng);
  t_v y(x.size());
  for (double& v : y) v = u(rng);
  // the table handed over shuffled: the spline sorts it
  std::vector<size_t> perm(x.size());
  for (size_t i = 0; i < perm.size(); ++i) perm[i] = i;
  std::shuffle(perm.begin(), perm.end(), rng);
  t_v sx, sy;
  for (size_t i : perm) sx.push_back(x[i]), sy.push_back(y[i]);
  const t_v at = run(INTERPOL_SPLINE, sx, sy, x);
  for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(at[i], y[i], 1e-12);
  double e = 1e-6;
  for (size_t i = 1; i + 1 < x.size(); ++i) {
    const t_v v = run(INTERPOL_SPLINE, sx, sy, {x[i] - e, x[i], x[i] + e});
    EXPECT_NEAR((v[1] - v[0]) / e, (v[2] - v[1]) / e, 1e-4) << i;
  }
  e = 1e-3;  // the end pieces are cubics: their central second difference is exact
  for (double end : {x.front(), x.back()}) {
    const t_v v = run(INTERPOL_SPLINE, sx, sy, {end - e, end, end + e});
    EXPECT_NEAR((v[0] - 2 * v[1] + v[2]) / (e * e), 0, 1e-2) << end;
  }
}

TEST(Interpol, BadDataAreNumberedErrors) {
  const struct {
    t_einterpol method;
    int order;
    t_v x, y, t;
    int error;
  } rows[] = {
      {INTERPOL_LINEAR, 0, {0, 1, 2}, {0, 1}, {0.5}, 143},
      {INTERPOL_LINEAR, 0, {}, {}, {0.5}, 228},
      {INTERPOL_SPLINE, 0, {0, 1}, {0, 1}, {}, 228},
      {INTERPOL_HERMITE, 0, {0, 1}, {0, 1}, {0.5}, 388},
      {INTERPOL_HERMITE, -4, {0, 1}, {0, 1}, {0.5}, 388},
      {INTERPOL_LINEAR, 0, {0}, {1}, {0.5}, 229},
      {INTERPOL_SPLINE, 0, {0}, {1}, {0.5}, 229},
      {INTERPOL_QUADRATIC, 0, {0, 1}, {1, 2}, {0.5}, 229},
      {INTERPOL_HERMITE, 3, {0, 1, 2}, {1, 2, 3}, {0.5}, 229},
      {INTERPOL_HERMITE, 2147483647, {0, 1, 2}, {1, 2, 3}, {0.5}, 229},
      {t_einterpol(0), 0, {0, 1}, {0, 1}, {0.5}, 1031},
      {t_einterpol(5), 0, {0, 1}, {0, 1}, {0.5}, 1031},
      {INTERPOL_LINEAR, 0, {0, 2, 1}, {0, 1, 2}, {0.5}, 734},
      {INTERPOL_LINEAR, 0, {3, 2, 2.5}, {0, 1, 2}, {0.5}, 734},
      {INTERPOL_QUADRATIC, 0, {0, 1, 3, 2}, {0, 1, 2, 3}, {0.5}, 734},
      {INTERPOL_HERMITE, 1, {0, 1, 0, 2}, {0, 1, 2, 3}, {0.5}, 734},
      {INTERPOL_LINEAR, 0, {0, NAN, 2}, {0, 1, 2}, {0.5}, 734},
  };
  for (const auto& r : rows) {
    t_v got{-1};
    EXPECT_TRUE(raises(r.error, [&] { got = run(r.method, r.x, r.y, r.t, r.order); })) << r.error;
    EXPECT_TRUE(got.empty()) << r.error;
  }
  // the spline sorts what the other methods refuse
  EXPECT_TRUE(quiet([] { EXPECT_EQ(run(INTERPOL_SPLINE, {0, 2, 1}, {0, 2, 1}, {1.5}), t_v{1.5}); }));
}

// NaN abscissas give NaN values and do not move the walk for the others.
TEST(Interpol, NanAbscissasStayApart) {
  for (t_einterpol m : {INTERPOL_LINEAR, INTERPOL_QUADRATIC, INTERPOL_SPLINE}) {
    const t_v got = run(m, {0, 1, 2, 3}, {0, 1, 4, 9}, {2.5, NAN, 0.5});
    ASSERT_EQ(got.size(), 3u);
    EXPECT_TRUE(std::isnan(got[1])) << m;
    EXPECT_EQ(got[0], run(m, {0, 1, 2, 3}, {0, 1, 4, 9}, {2.5})[0]) << m;
    EXPECT_EQ(got[2], run(m, {0, 1, 2, 3}, {0, 1, 4, 9}, {0.5})[0]) << m;
  }
}

}  // namespace
