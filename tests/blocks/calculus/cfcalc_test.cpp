// Derivation and integration of Fourier blocks, over their own variables and
// over an angle, in a started kernel. Each check runs in a child whose exit
// code names the failed step.
#include <gtest/gtest.h>
#include <cmath>
#include <complex>
#include <string>
#include <vector>
#include "blocks/core/cf.h"
#include "blocks/calculus/cfcalc.h"
#include "blocks/fourier/cfconv.h"
#include "blocks/core/coefextract_terms.h"
#include "blocks/core/hcoef_extract.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "language/interp/arbreid.h"
#include "numbers/machine/machine.h"
#include "numbers/complex/complex.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/recpoly/recpoly.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "runtime/standin.h"
#include "blocks/cf_testing.h"

namespace {

typedef std::complex<double> cplx;
typedef std::vector<cplx> Z;
typedef std::vector<double> V;
typedef std::vector<std::pair<int, int>> B;
t_cctx* ctx() { return t_cctx::getLocalCctx(); }
t_variable* var(const char* n) { return adrvar(ctx(), n, 0); }

Z real(const V& v) { return Z(v.begin(), v.end()); }
bool names(const char* what) { return last_error_text().find(what) != std::string::npos; }

void own_variables(const char* home) {
  child_start_kernel(home, true);
  child_run("v0 = u + x + y$", 3);
  t_variable *u = var("u"), *x = var("x"), *y = var("y");
  const fourcoef quad = cf_test_block({x}, {{-2, 2}}, BH_DBL, {0, 1, 3, 0, 1});  // x^2 + 3 + x^-1
  struct {
    bool integ;
    fourcoef f;
    B box;
    V want;
  } rows[] = {
      // 2x - x^-2: the constant's element becomes 0
      {false, cf_copy(quad), {{-3, 1}}, {0, -1, 0, 0, 2}},
      // x^3/3 + 3x
      {true, cf_test_block({x}, {{-2, 2}}, BH_DBL, {0, 0, 3, 0, 1}), {{-1, 3}}, {0, 0, 3, 0, 1.0 / 3}},
      // over (x, y), x in [2, 3] reaches 0 first
      {true, cf_test_block({x, y}, {{2, 3}, {0, 0}}, BH_DBL, {2, 3}), {{1, 4}, {0, 0}}, {0, 0, 2.0 / 3, 0.75}},
      // y first: the runs of x inside each degree of y
      {false, cf_test_block({y, x}, {{0, 1}, {1, 2}}, BH_DBL, {1, 1, 2, 3}), {{0, 1}, {0, 1}}, {1, 2, 2, 6}},
  };
  int code = 10;
  for (auto& r : rows) {
    const t_cf_seen s = cf_test_taken(r.integ ? cf_integcoef_explivar(r.f, x) : cf_deriv(r.f, x));
    child_check(!zlk_errorflag() && s.box == r.box && cf_test_near(s.z, real(r.want)), ++code);
  }
  // x^-1 has no integral in the block: 302, that run left zero
  coef r = coef_zero();
  child_check(raises(302, [&] { r = cf_integcoef_explivar(cf_copy(quad), x); }), 20);
  child_check(cf_test_near(cf_test_taken(r).z, real({0, 0, 3, 0, 1.0 / 3})), 21);
  // a zero element at degree -1 raises nothing
  child_check(quiet([&] { annulcoef(&(r = cf_integcoef_explivar(cf_test_block({x}, {{-2, 0}}, BH_DBL, {1, 0, 1}), x))); }), 22);
  // the block does not depend on a variable outside it: d/dy is zero, the
  // integral over u (ranking before x) is u times the block
  child_check(quiet([&] { r = cf_deriv(cf_copy(quad), y); }) && r.flag == BH_ZERO, 23);
  child_check(quiet([&] { r = cf_integcoef_explivar(cf_copy(quad), u); }) && r.flag == BH_POLY, 24);
  const terme* t = coef2poly(r).getrootterm();
  child_check(coef2poly(r).getvar() == u && t && !t->next && t->deg == 1 && t->c.flag == BH_FOURIER &&
                  cf_test_near(cf_test_seen(t->c).z, real({0, 1, 3, 0, 1})),
              28);
  annulcoef(&r);
  // a variable ranking after x, or a Fourier variable of no block here,
  // cannot stand above the block
  child_check(raises(473, [&] { r = cf_integcoef_explivar(cf_copy(quad), y); }) &&
                  names("cf_integcoef_explivar") && r.flag == BH_ZERO,
              32);
  child_run("initcf((w, 0, 1))$", 29);
  child_check(raises(473, [&] { r = cf_integcoef_explivar(cf_copy(quad), var("w")); }) &&
                  names("cf_integcoef_explivar") && r.flag == BH_ZERO,
              30);
  child_run("initcf((x, -2, 2))$", 31);
  // the same through the table, the kept operand unchanged
  coef q = cf_coef(cf_copy(quad));
  r = g_zlk_coef_vtable[BH_FOURIER].der_partielle_rec(ctx(), &q, 1, x);
  child_check(cf_test_near(cf_test_taken(r).z, real({0, -1, 0, 0, 2})) && cf_test_near(cf_test_seen(q).z, real({0, 1, 3, 0, 1})), 25);
  annulcoef(&q);
  // residues have no arithmetic here
  child_check(raises(473, [&] { child_check(!cf_calculus_kind(64, "cf_deriv"), 26); }) && names("cf_deriv"), 27);
  fourcoef keep = quad;
  cf_delete(keep);
  exit(0);
}
TEST(CfCalcDeathTest, OwnVariables) { expect_child_passes(own_variables); }

void angles(const char* home) {
  child_start_kernel(home, true);
  // x declared: it ranks after lam, so that a block over it is a leaf
  // E and F on two angles: on one, F = expi(lam, 2, 0) and E would be powers
  // of one exponential
  child_run("v0 = x$ E = expi(mu, 3, 0)$ F = expi(lam, 2, 0)$ initcf((x, 0, 1))$", 3);
  t_variable *E = var("E"), *F = var("F"), *lam = var("lam"), *mu = var("mu");
  const cplx i(0, 1);
  // d/dlam of E^2 with c1 = 3: 6i E^2
  coef c = cf_coef(cf_test_block({E}, {{2, 2}}, BH_DBL, {1}));
  cf_der_partielle_varang(ctx(), &c, mu, coef_zero());
  t_cf_seen s = cf_test_taken(c);
  child_check(s.kind == BH_ZDBL && cf_test_near(s.z, {6.0 * i}), 10);
  // a factor from above adds to every frequency
  c = cf_coef(cf_test_block({E}, {{0, 1}}, BH_DBL, {1, 1}));
  cf_der_partielle_varang(ctx(), &c, mu, doublcoef(2));
  child_check(cf_test_near(cf_test_taken(c).z, {2, 2.0 + 3.0 * i}), 11);
  // the integral of F (c1 = 2): F / 2i
  coef k = coef_zero();
  c = cf_coef(cf_test_block({F}, {{1, 1}}, BH_DBL, {1}));
  cf_integcoef_varang(ctx(), &c, &k, 1, lam);
  child_check(cf_test_near(cf_test_taken(c).z, {-0.5 * i}), 12);
  // F + 5: 5 lam (the block of the secular element times the dense lam) + F / 2i
  c = cf_coef(cf_test_block({F}, {{0, 1}}, BH_DBL, {5, 1}));
  cf_integcoef_varang(ctx(), &c, &k, 1, lam);
  // the secular part in the context's representation of lam
  child_check((c.flag == BH_POLY || c.flag == BH_POLP) && cf_polyvar(c) == lam, 13);
  std::vector<t_cf_seen> parts(2);
  polr_each_term(c, [&](coef* a, int d) {
    child_check(d == 0 || d == 1, 14);
    parts[d] = cf_test_seen(*a);
    return true;
  });
  child_check(cf_test_near(parts[0].z, {0, -0.5 * i}) && cf_test_near(parts[1].z, {5, 0}), 15);
  annulcoef(&c);
  // a block without the angle: times lam for a zero frequency, else times a/k
  c = cf_coef(cf_test_block({var("x")}, {{0, 1}}, BH_DBL, {1, 2}));
  cf_integcoef_varang(ctx(), &c, &k, 1, lam);
  child_check(c.flag == BH_POLY && coef2poly(c).getvar() == lam, 16);
  annulcoef(&c);
  k = doublcoef(4);
  c = cf_coef(cf_test_block({var("x")}, {{0, 1}}, BH_DBL, {1, 2}));
  cf_integcoef_varang(ctx(), &c, &k, 1, lam);
  child_check(cf_test_near(cf_test_taken(c).z, {0.25, 0.5}) && std::abs(coef2dbl(k) - 0.25) < 1e-15, 17);
  annulcoef(&k);
  exit(0);
}
TEST(CfCalcDeathTest, Angles) { expect_child_passes(angles); }

}  // namespace
