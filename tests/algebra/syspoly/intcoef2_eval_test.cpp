// Interval values of polynomials on boxes of rationals: small cases whose
// exact answers show the slicing (twenty slices, of Y or of X), arrays of the
// wrong shape, and random dense polynomials of degree 20 whose interval
// values must hold GP's exact values at random rational points of the box
// (and be those values on point boxes). Run in a child of a started kernel.
#include <gtest/gtest.h>
#include <gmp.h>
#include <gmpxx.h>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>
#include "algebra/syspoly/intcoef2.h"
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "language/interp/arbreid.h"
#include "numbers/mp/mp.h"
#include "numbers/mpq_testing.h"
#include "numeric/arrays/arrays.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

typedef mpq_class Q;

Q valueof(const coef& c, const std::string& what) {
  if (const auto v = coef_test_exact(c)) return *v;
  child_fail(50, what + ": a bound of kind " + std::to_string((int)c.flag));
}
t_intcoef2 iv(t_cctx* ctx, const Q& lo, const Q& hi) {
  coef a = coef_test_rational(lo), b = coef_test_rational(hi);
  t_intcoef2 r(ctx);
  r.moveinfsup(a, b);
  return r;
}
struct t_bounds {
  Q lo, hi;
};
t_bounds bounds(const t_intcoef2& r, const std::string& what) {
  return {valueof(r.getinf(), what), valueof(r.getsup(), what)};
}
std::string str(const t_bounds& b) { return "[" + b.lo.get_str() + ", " + b.hi.get_str() + "]"; }
void expect(const t_intcoef2& r, const Q& lo, const Q& hi, int code, const std::string& what) {
  const t_bounds b = bounds(r, what);
  if (b.lo != lo || b.hi != hi) child_fail(code, what + " = " + str(b));
}

// The coefficient and exponent arrays of the script's polynomial p in the
// listed variables, as the solvers get them.
struct t_arrays {
  const t_tableau* coefs;
  const t_tableau* exps;
};
t_arrays arrays_of(t_cctx* ctx, const std::string& p, const std::string& vars, int code) {
  child_run(("p = " + p + "$ coef_tabexp(p, C, E, " + vars + ");").c_str(), code);
  const auto* c = dynamic_cast<const t_tableau*>(recherche_id(ctx, "C").getNode()->getData());
  const auto* e = dynamic_cast<const t_tableau*>(recherche_id(ctx, "E").getNode()->getData());
  if (!c || !e) child_fail(code, "coef_tabexp of " + p + " made no arrays");
  return {c, e};
}

// The n-variable form on the box of the given sides.
t_intcoef2 on_box(std::initializer_list<const t_intcoef2*> sides, const t_arrays& a) {
  t_basicvector<t_intcoef2> b(sides.size());
  size_t j = 0;
  for (const t_intcoef2* s : sides) b[j++] = *s;
  return zlk_interval_coef_num(b, a.coefs, a.exps);
}

void check_small_cases(const char* home) {
  child_start_kernel(home, true);
  t_cctx* ctx = t_cctx::getLocalCctx();
  ctx->setModenum(NUMRATMP);
  // y^2 - y on twenty slices of [0, 1]: the lowest slice sum is at the slice
  // starting at 1/2, (1/4 - 1/2) - 1/20, the highest h^2 or 1 - 19/20, so the
  // bounds tell the number of slices; unsliced it is [-1, 1].
  t_arrays a = arrays_of(ctx, "y^2-y", "x, y", 10);
  const t_intcoef2 X = iv(ctx, -7, 5), Y01 = iv(ctx, 0, 1);
  expect(zlk_interval_coef_num(X, Y01, a.coefs, a.exps), -1, 1, 11, "y^2-y on [0, 1]");
  expect(zlk_interval_coef_num2(X, Y01, a.coefs, a.exps), Q(-3, 10), Q(1, 20), 12, "y^2-y on 20 slices of [0, 1]");
  // Y a single point: X is the side cut.
  a = arrays_of(ctx, "x^2-x+y", "x, y", 13);
  const t_intcoef2 Y2 = iv(ctx, 2, 2);
  expect(zlk_interval_coef_num2(Y01, Y2, a.coefs, a.exps), Q(17, 10), Q(41, 20), 14,
         "x^2-x+2 on 20 slices of [0, 1]");
  // slices of a shifted side end on its upper bound: x^3 on [1/3, 4/3]
  a = arrays_of(ctx, "x^3", "x, y", 15);
  expect(zlk_interval_coef_num2(iv(ctx, Q(1, 3), Q(4, 3)), Y2, a.coefs, a.exps), Q(1, 27), Q(64, 27), 16,
         "x^3 on slices of [1/3, 4/3]");
  // signs of the coefficients and of the sides, in both forms
  a = arrays_of(ctx, "x*y-3*x^2+5", "x, y", 17);
  const t_intcoef2 Xs = iv(ctx, -1, 2), Ys = iv(ctx, 1, 3);
  // x*y in [-3, 6], -3*x^2 in [-12, 0], + 5
  expect(zlk_interval_coef_num(Xs, Ys, a.coefs, a.exps), -10, 11, 18, "x*y-3*x^2+5");
  expect(on_box({&Xs, &Ys}, a), -10, 11, 19, "x*y-3*x^2+5, n-variable form");
  // the variables in the other order swap the sides
  a = arrays_of(ctx, "x*y-3*x^2+5", "y, x", 20);
  expect(zlk_interval_coef_num(Ys, Xs, a.coefs, a.exps), -10, 11, 21, "x*y-3*x^2+5 listed y, x");
  // the zero polynomial is [0, 0] in X's context
  a = arrays_of(ctx, "0", "x, y", 22);
  const t_intcoef2 z = zlk_interval_coef_num2(Xs, Ys, a.coefs, a.exps);
  expect(z, 0, 0, 23, "0");
  if (z.getcctx() != ctx) child_fail(24, "context of the zero value");
  // arrays made for two variables used with three: error 409, [0, 0]
  a = arrays_of(ctx, "x*y+1", "x, y", 25);
  zlk_seterrorflag(0);
  const t_intcoef2 Z3 = iv(ctx, 1, 2);
  expect(on_box({&Xs, &Ys, &Z3}, a), 0, 0, 26, "three sides, two vectors");
  if (!zlk_errorflag()) child_fail(27, "no error for arrays of the wrong shape");
  zlk_seterrorflag(0);
  exit(0);
}

// ---- against GP ----

bool gp_present() {
  FILE* f = popen("echo 'print(6*7)' | gp -q -f 2>/dev/null", "r");
  if (!f) return false;
  char buf[16] = {0};
  const bool ok = fgets(buf, sizeof buf, f) && std::string(buf) == "42\n";
  pclose(f);
  return ok;
}

// A dense polynomial of total degree 20 in the variables, integer
// coefficients in [-1000, 1000] (some zero), the top power of the first
// variable present.
std::string random_poly(std::mt19937_64& g, const std::vector<std::string>& vars) {
  std::uniform_int_distribution<int> c(-1000, 1000), zero(0, 4);
  std::string s;
  std::vector<int> e(vars.size(), 0);
  auto term = [&](int k) {
    s += (k < 0 ? " - " : " + ") + std::to_string(k < 0 ? -k : k);
    for (size_t j = 0; j < vars.size(); ++j)
      if (e[j]) s += "*" + vars[j] + "^" + std::to_string(e[j]);
  };
  std::function<void(size_t, int)> walk = [&](size_t j, int left) {
    if (j == vars.size()) {
      int k = zero(g) == 0 ? 0 : c(g);
      if (e[0] == 20 && k == 0) k = 1;
      if (k) term(k);
      return;
    }
    for (e[j] = 0; e[j] <= left; ++e[j]) walk(j + 1, left - e[j]);
    e[j] = 0;
  };
  walk(0, 20);
  return s;
}
// A rational side [lo, hi]: lo within [-3, 3], a width up to 3/2.
t_bounds random_side(std::mt19937_64& g) {
  std::uniform_int_distribution<int> num(-300, 300), den(100, 300), wid(1, 450);
  Q lo(num(g), den(g));
  lo.canonicalize();
  Q hi = lo + Q(wid(g), den(g));
  hi.canonicalize();
  return {lo, hi};
}
// Points of the box: its corners first, then random rational ones.
std::vector<std::vector<Q>> random_points(std::mt19937_64& g, const std::vector<t_bounds>& b, int count) {
  std::uniform_int_distribution<int> den(1, 1000);
  std::vector<std::vector<Q>> pts;
  const size_t n = b.size();
  for (size_t m = 0; m < ((size_t)1 << n); ++m) {
    std::vector<Q> p;
    for (size_t j = 0; j < n; ++j) p.push_back((m >> j) & 1 ? b[j].hi : b[j].lo);
    pts.push_back(p);
  }
  while ((int)pts.size() < count) {
    std::vector<Q> p;
    for (size_t j = 0; j < n; ++j) {
      const int d = den(g);
      Q t(std::uniform_int_distribution<int>(0, d)(g), d);
      t.canonicalize();
      p.push_back(b[j].lo + (b[j].hi - b[j].lo) * t);
    }
    pts.push_back(p);
  }
  return pts;
}
// GP's exact values of poly at the points.
std::vector<Q> gp_values(const char* home, const std::string& poly, const std::vector<std::string>& vars,
                         const std::vector<std::vector<Q>>& pts) {
  const std::string file = std::string(home) + "/values.gp";
  {
    std::ofstream f(file);
    f << "p = " << poly << ";\n";
    std::string v;
    for (const std::string& x : vars) v += (v.empty() ? "" : ",") + x;
    for (const auto& p : pts) {
      f << "print(substvec(p, [" << v << "], [";
      for (size_t j = 0; j < p.size(); ++j) f << (j ? "," : "") << p[j].get_str();
      f << "]))\n";
    }
    f.close();
    if (!f) child_fail(60, "cannot write " + file);
  }
  FILE* gp = popen(("gp -q -f < " + file + " 2>&1").c_str(), "r");
  if (!gp) child_fail(61, "cannot run gp");
  std::vector<Q> values;
  char line[1 << 16];
  while (fgets(line, sizeof line, gp)) {
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    Q q;
    if (q.set_str(s, 10) != 0) child_fail(62, "gp said: " + s);
    q.canonicalize();
    values.push_back(q);
  }
  pclose(gp);
  if (values.size() != pts.size()) child_fail(63, "gp gave " + std::to_string(values.size()) + " values");
  return values;
}

bool holds(const t_bounds& b, const Q& v) { return b.lo <= v && v <= b.hi; }

void check_against_gp(const char* home) {
  child_start_kernel(home, true);
  t_cctx* ctx = t_cctx::getLocalCctx();
  ctx->setModenum(NUMRATMP);
  const uint64_t seed = std::random_device{}();
  std::mt19937_64 g(seed);
  const std::string at = " (seed " + std::to_string(seed) + ")";
  // two variables: the plain, the sliced and the n-variable forms
  for (int round = 0; round < 2; ++round) {
    const std::vector<std::string> vars = {"x", "y"};
    const std::string poly = random_poly(g, vars);
    const t_arrays a = arrays_of(ctx, poly, "x, y", 70);
    const std::vector<t_bounds> b = {random_side(g), random_side(g)};
    const std::string where = " on " + str(b[0]) + " x " + str(b[1]) + at;
    const t_intcoef2 X = iv(ctx, b[0].lo, b[0].hi), Y = iv(ctx, b[1].lo, b[1].hi);
    const t_bounds plain = bounds(zlk_interval_coef_num(X, Y, a.coefs, a.exps), "plain");
    const t_bounds sliced = bounds(zlk_interval_coef_num2(X, Y, a.coefs, a.exps), "sliced");
    const t_bounds nvar = bounds(on_box({&X, &Y}, a), "n-variable");
    // exact products are associative: both forms give the same interval
    if (nvar.lo != plain.lo || nvar.hi != plain.hi)
      child_fail(71, "n-variable form " + str(nvar) + " against " + str(plain) + where);
    // every slice lies in the side, so the hull lies in the plain value
    if (sliced.lo < plain.lo || plain.hi < sliced.hi)
      child_fail(72, "sliced value " + str(sliced) + " outside " + str(plain) + where);
    const auto pts = random_points(g, b, 100);
    const std::vector<Q> want = gp_values(home, poly, vars, pts);
    for (size_t k = 0; k < pts.size(); ++k) {
      const std::string point = " at (" + pts[k][0].get_str() + ", " + pts[k][1].get_str() + ")";
      if (!holds(sliced, want[k]))
        child_fail(73, "GP's value " + want[k].get_str() + point + " outside " + str(sliced) + where);
      if (k >= 8) continue;
      // on a point box the value is exact, in every form
      const t_intcoef2 px = iv(ctx, pts[k][0], pts[k][0]), py = iv(ctx, pts[k][1], pts[k][1]);
      for (const t_intcoef2& v : {zlk_interval_coef_num(px, py, a.coefs, a.exps),
                                  zlk_interval_coef_num2(px, py, a.coefs, a.exps),
                                  on_box({&px, &py}, a)}) {
        const t_bounds e = bounds(v, "point");
        if (e.lo != want[k] || e.hi != want[k])
          child_fail(74, "point box" + point + " gives " + str(e) + ", GP " + want[k].get_str() + at);
      }
    }
  }
  // three variables: the n-variable form
  const std::vector<std::string> vars = {"x", "y", "z"};
  const std::string poly = random_poly(g, vars);
  const t_arrays a = arrays_of(ctx, poly, "x, y, z", 80);
  const std::vector<t_bounds> b = {random_side(g), random_side(g), random_side(g)};
  const std::string where = " on " + str(b[0]) + " x " + str(b[1]) + " x " + str(b[2]) + at;
  const t_intcoef2 X = iv(ctx, b[0].lo, b[0].hi), Y = iv(ctx, b[1].lo, b[1].hi), Z = iv(ctx, b[2].lo, b[2].hi);
  const t_bounds value = bounds(on_box({&X, &Y, &Z}, a), "three variables");
  const auto pts = random_points(g, b, 100);
  const std::vector<Q> want = gp_values(home, poly, vars, pts);
  for (size_t k = 0; k < pts.size(); ++k) {
    const std::string point =
        " at (" + pts[k][0].get_str() + ", " + pts[k][1].get_str() + ", " + pts[k][2].get_str() + ")";
    if (!holds(value, want[k]))
      child_fail(81, "GP's value " + want[k].get_str() + point + " outside " + str(value) + where);
    if (k >= 4) continue;
    const t_intcoef2 px = iv(ctx, pts[k][0], pts[k][0]), py = iv(ctx, pts[k][1], pts[k][1]),
                     pz = iv(ctx, pts[k][2], pts[k][2]);
    const t_bounds e = bounds(on_box({&px, &py, &pz}, a), "point");
    if (e.lo != want[k] || e.hi != want[k])
      child_fail(82, "point box" + point + " gives " + str(e) + ", GP " + want[k].get_str() + at);
  }
  exit(0);
}

}  // namespace

TEST(IntCoef2EvalStartupDeathTest, SlicesSignsAndShapes) { expect_child_passes(check_small_cases); }
TEST(IntCoef2EvalStartupDeathTest, RandomPolynomialsHoldGpValues) {
  if (!gp_present()) GTEST_SKIP() << "gp (PARI/GP) is not installed: interval values are not checked against it";
  expect_child_passes(check_against_gp);
}
