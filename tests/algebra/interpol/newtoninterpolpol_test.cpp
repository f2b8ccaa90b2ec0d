// Newton rebuilds of polynomials in x from their values: random polynomials
// over the integers, the rationals and the Gaussian integers (some with
// coefficients in y), at consecutive points, at given points and at integer
// points in any order, with what the integer form divides by.
#include <gtest/gtest.h>
#include <cstdio>
#include <random>
#include <string>
#include <vector>
#include "algebra/interpol/newtoninterpolpol.h"
#include "coef/coefkind.h"
#include "language/interp/arbreid.h"
#include "runtime/objects/objects.h"
#include "series/values/values.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

using zlk::t_idobjectro;
using zlk::t_idobjectrw;
typedef t_basicvector<t_idobjectrw> t_values;

t_cctx* ctx() { return t_cctx::getLocalCctx(); }

// A random coefficient of the ring: 0 integers, 1 rationals, 2 Gaussian
// integers; with y, a polynomial of degree 1 in y.
std::string number(std::mt19937& g, int ring) {
  std::uniform_int_distribution<int> c(-50, 50), den(1, 9);
  std::string s = "(" + std::to_string(c(g));
  if (ring == 1) s += "/" + std::to_string(den(g));
  if (ring == 2) s += "+(" + std::to_string(c(g)) + ")*i";
  return s + ")";
}
std::string polynomial(std::mt19937& g, int ring, int degree, bool withy) {
  std::string s = "0";
  for (int k = 0; k <= degree; ++k) {
    std::string c = number(g, ring);
    if (withy) c = "(" + c + "+" + number(g, ring) + "*y)";
    if (k == degree) c = "(" + c + "+1000)";  // never zero
    s += "+" + c + "*x^" + std::to_string(k);
  }
  return s;
}

const t_idcommon* named(const char* n) { return zlk_ids2idc(zlk_idtables().lookup(ctx(), n)); }
bool equal(const t_idobjectrw& a, const t_idcommon* b) {
  return a.getid() && zlk_id_cmpeq<bool>(a.getid(), b) && zlk_id_cmpeq<bool>(b, a.getid());
}
// P at the integer point k.
t_idobjectrw at(const t_idcommon* p, long long k) {
  t_idobjectrw pt(ctx(), (int)k);
  return zlk::coef_num(t_idobjectrw(t_idobjectro(ctx(), p)), t_idobjectro(ctx(), adrvar(ctx(), "x", 1)), pt);
}

void rebuilds(const char* home) {
  child_start_kernel(home, true);
  child_run("_modenum = NUMRATMP$", 3);
  std::mt19937 g(1093);
  const t_variable* x = adrvar(ctx(), "x", 1);
  const int counts[] = {1, 2, 3, 5, 12, 25, 40};
  for (int ring = 0; ring < 3; ++ring)
    for (int n : counts)
      for (int lower = 0; lower < 2; ++lower) {
        const int degree = lower ? (n - 1) / 2 : n - 1;
        const bool withy = n % 2 == 1;
        const std::string text = "P = " + polynomial(g, ring, degree, withy) + "$";
        child_run(text.c_str(), 4);
        const t_idcommon* P = named("P");
        const std::string what = "ring " + std::to_string(ring) + " n " + std::to_string(n);
        // points 0 ... n-1
        t_values f(n);
        for (int l = 0; l < n; ++l) f[l] = at(P, l);
        CHILD_EXPECT(equal(rebuild_from_f_seq_rw(ctx(), f, x, n), P), (what + " consecutive").c_str());
        // integer points in any order, and the same points given as values
        std::vector<long long> pts;
        for (int l = 0; l < n; ++l) pts.push_back(3 * l + (l % 3 == 1 ? 1 : 0) - 2 * (l % 2) * l);
        t_basicvector<unsigned long long> xi(n);
        t_values xs(n), fi(n), fx(n);
        for (int l = 0; l < n; ++l) {
          xi[l] = (unsigned long long)pts[l];
          xs[l] = t_idobjectrw(ctx(), (int)pts[l]);
          fi[l] = at(P, pts[l]);
          fx[l] = at(P, pts[l]);
        }
        t_newton_divisions cnt;
        CHILD_EXPECT(equal(rebuild_from_f_seq_rw(ctx(), xi, xs, fi, x, n, &cnt), P), (what + " integer").c_str());
        CHILD_EXPECT(equal(rebuild_from_f_seq_rw(ctx(), xs, fx, x, n), P), (what + " given").c_str());
        // the plain form gives the coefficient itself
        for (int l = 0; l < n; ++l) f[l] = at(P, l);
        coef c = rebuild_from_f_seq(ctx(), f, x, n);
        t_idobjectrw wrapped(ctx(), zlk_idcoef_createid(c));
        CHILD_EXPECT(equal(wrapped, P), (what + " plain").c_str());
      }
  exit(0);
}
TEST(NewtonRebuildDeathTest, RandomPolynomialsOfEveryRing) { expect_child_passes(rebuilds); }

// What the integer form divides by: distance 1 needs nothing, small
// distances go through the inverse cache once each, a smaller later point
// wraps to a huge distance and takes the general division.
void divisions(const char* home) {
  child_start_kernel(home, true);
  child_run("_modenum = NUMRATMP$ P = 3*x^2 - 7*x + 1$ Q = x^3 + 2*x - 5$", 3);
  const t_variable* x = adrvar(ctx(), "x", 1);
  struct Case {
    const char* poly;
    std::vector<long long> pts;
    t_newton_divisions want;
  };
  const Case cases[] = {
      // pass 1: two distances of 1; pass 2: distance 2
      {"P", {5, 6, 7}, {.nodivision = 2, .cachefills = 1, .cachehits = 0, .general = 0, .firstpass = 0}},
      // distance 2 twice in pass 1 (one fill, one hit), 4 in pass 2
      {"P", {0, 2, 4}, {.nodivision = 0, .cachefills = 2, .cachehits = 1, .general = 0, .firstpass = 1}},
      // 4 - 7 wraps around: the general division; then 1 - 4 and 2 - 1, 1 - 7 wraps, 2 - 4 wraps
      {"Q", {7, 4, 1, 2}, {.nodivision = 1, .cachefills = 0, .cachehits = 0, .general = 5, .firstpass = 2}},
      // distances above 999 are never cached
      {"P", {0, 1000, 2000}, {.nodivision = 0, .cachefills = 0, .cachehits = 0, .general = 3, .firstpass = 2}},
  };
  for (const Case& c : cases) {
    const t_idcommon* p = named(c.poly);
    const int n = (int)c.pts.size();
    t_basicvector<unsigned long long> xi(n);
    t_values xs(n), f(n);
    for (int l = 0; l < n; ++l) {
      xi[l] = (unsigned long long)c.pts[l];
      xs[l] = t_idobjectrw(ctx(), (int)c.pts[l]);
      f[l] = at(p, c.pts[l]);
    }
    t_newton_divisions got;
    CHILD_EXPECT(equal(rebuild_from_f_seq_rw(ctx(), xi, xs, f, x, n, &got), p), c.poly);
    CHILD_EXPECT(got.nodivision == c.want.nodivision && got.cachefills == c.want.cachefills &&
                     got.cachehits == c.want.cachehits && got.general == c.want.general &&
                     got.firstpass == c.want.firstpass,
                 "division counts");
  }
  // the top divided difference stays in f[0]: the leading coefficient
  t_values f(3);
  for (int l = 0; l < 3; ++l) f[l] = at(named("P"), l);
  rebuild_from_f_seq_rw(ctx(), f, x, 3);
  CHILD_EXPECT(f[0].getid()->Visinteger() && f[0].getid()->Vgetinteger() == 3, "top difference");
  // one value: a copy; a repeated point divides by zero (302) and gives
  // nothing, and the session goes on
  t_values one(1);
  one[0] = at(named("Q"), 4);
  CHILD_EXPECT(equal(rebuild_from_f_seq_rw(ctx(), one, x, 1), one[0].getid()), "one value");
  t_basicvector<unsigned long long> xi(2);
  t_values xs(2), fr(2);
  for (int l = 0; l < 2; ++l) {
    xi[l] = 3;
    xs[l] = t_idobjectrw(ctx(), 3);
    fr[l] = t_idobjectrw(ctx(), l + 1);
  }
  zlk_seterrorflag(0);
  CHILD_EXPECT(rebuild_from_f_seq_rw(ctx(), xi, xs, fr, x, 2).getid() == nullptr, "repeated point");
  CHILD_EXPECT(zlk_errorflag(), "repeated point reported");
  for (int l = 0; l < 2; ++l) fr[l] = t_idobjectrw(ctx(), l + 1);
  zlk_seterrorflag(0);
  CHILD_EXPECT(rebuild_from_f_seq_rw(ctx(), xs, fr, x, 2).getid() == nullptr, "repeated value point");
  CHILD_EXPECT(zlk_errorflag(), "repeated value point reported");
  for (int l = 0; l < 2; ++l) fr[l] = t_idobjectrw(ctx(), l + 1);
  CHILD_EXPECT(rebuild_from_f_seq(ctx(), xi, xs, fr, x, 2).flag == BH_ZERO, "plain form gives zero");
  child_run("R = P + 1$", 6);
  exit(0);
}
TEST(NewtonRebuildDeathTest, IntegerPointDivisions) { expect_child_passes(divisions); }

}  // namespace
