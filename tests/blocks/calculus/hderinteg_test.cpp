// Derivation and integration of block series after the kernel's own start-up:
// series made by scripts, the drivers called on copies of their values and
// compared with what the scripts give for the same operations. Start-up is
// once per process, so each check runs in a child whose exit code names the
// first failed step.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "blocks/calculus/hderinteg.h"
#include "blocks/core/hterme.h"
#include "blocks/homog/homog_expand.h"
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "language/interp/arbreid.h"
#include "language/interp/parse_entry.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/hooks/hooks.h"
#include "runtime/system/system.h"
#include "series/values/values.h"
#include "series/calculus/calculus.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"
#include "coef/coef_testing.h"
#include "runtime/standin.h"

namespace {


void start(const char* home) { child_start_kernel(home, true); }
t_cctx* ctx() { return t_cctx::getLocalCctx(); }
// A copy of the value of the named series.
coef value(const char* name) { return copycoef(adrser(ctx(), name, 0)->getcoef()); }
t_variable* var(const char* name) { return adrvar(ctx(), name, 0); }
// The recursive form of a block value, consumed.
coef expanded(coef c) {
  coef r = c.flag == BH_HOMOG ? homogenetocr(c) : c.flag == BH_HDAL ? HDAL2cr(coef2type<HDALcoef>(c)) : copycoef(c);
  annulcoef(&c);
  return r;
}
// Whether a - b is zero, compared in recursive form; both consumed.
bool same(coef a, coef b) {
  coef d = zlk_addcoef(ctx(), expanded(a), 0, zlk_mulcoef(ctx(), expanded(b), 0, coef_creenum_init(-1), 0), 0);
  const bool z = zlk_iszero(d);
  annulcoef(&d);
  return z;
}
coef integrated(const char* name, const char* x) {
  coef c = value(name);
  HDALinteg_coef(&c, var(x));
  return c;
}
coef derived(coef c, const char* x) { return Hderdep_homog(ctx(), &c, var(x)); }

// ∫x dx is the degree-2 block x²/2 of the blocks' own kind; every integral
// derives back to its series and matches the one written by hand.
void integrals(const char* home) {
  start(home);
  child_run("_info off$ _mode = POLP$ inithomogene(3, 8)$ varhomogene(x, y, z)$"
      "s = 3 + x*y + 3*x^2*y^2 + 2*x - y*z^3 + 5*x^3*z$ g = x + x^4*y*z + 7*z^6$ p = x$"
      "w = 3*x + x^2*y/2 + x^3*y^2 + x^2 - x*y*z^3 + 5*x^4*z/4$ q = x^2/2$"
      "homogene(s)$ homogene(g)$ homogene(p)$ homogene(w)$ homogene(q)$",
      3);
  coef c = integrated("p", "x");
  child_check(c.flag == BH_HOMOG, 4);
  const Hterme* t = coef_hpoly(c).serie;
  child_check(t && t->degmin == 2 && t->degmax == 2 && t->tab[0].kind == BH_DBL, 5);
  child_check(same(c, value("q")), 6);
  child_check(same(integrated("s", "x"), value("w")), 7);
  int code = 10;
  for (const char* s : {"s", "g", "p"})
    for (const char* x : {"x", "y", "z"}) child_check(same(derived(integrated(s, x), x), value(s)), ++code);
  // compacted blocks, and an exact numeric mode whose blocks stay exact
  child_run("_homog_compact = 1$ gc = x + x^4*y*z + 7*z^6$ homogene(gc)$"
      "_modenum = NUMRATMP$ r = 2/3*x*y + 5*z^3$ homogene(r)$",
      30);
  child_check(same(derived(integrated("gc", "y"), "y"), value("gc")), 31);
  coef e = integrated("r", "y");
  child_check(coef_hpoly(e).serie && coef_hpoly(e).serie->tab[0].kind == BH_RATMP, 32);
  child_check(same(derived(e, "y"), value("r")), 33);
  // past the maximum degree: 219 and zero
  child_run("_modenum = NUMDBL$ m = z^8 + x$ homogene(m)$", 40);
  coef m = value("m");
  child_check(raises(219, [&] { HDALinteg_coef(&m, var("x")); }) && zlk_iszero(m), 41);
  exit(0);
}
TEST(HderintegDeathTest, IntegralsRaiseBlocksAndDeriveBack) { expect_child_passes(integrals); }

// A derivative by the variable at an even position raises the alternating
// sum, at an odd position lowers it, an integral does the opposite, and a
// parity variable flips the parity; the values match the recursive forms.
void dalembert_classes(const char* home) {
  start(home);
  child_run("_info off$ _mode = POLP$ u = z1 + z1b + w + wb$ varconj((z1, z1b))$ varconj((w, wb))$"
      "inithdal(4, 8)$ varhdal(z1, z1b, w, wb)$ paritehdal(w)$"
      "a = 3*z1*z1b*w + 2*w + 5*w^3*wb^2$ a0 = a$ hdal(a)$",
      3);
  const coef a = value("a");
  const HDALcoef& h = coef2type<HDALcoef>(a);
  child_check(h.altsum == -1 && h.parity == 1, 4);
  struct {
    const char* x;
    int altsum, parity;  // after the derivative
  } const rows[] = {{"z1", 0, 1}, {"z1b", -2, 1}, {"w", 0, 0}, {"wb", -2, 1}};
  int code = 10;
  for (const auto& r : rows) {
    coef d = value("a");
    HDALderiv_coef(ctx(), &d, var(r.x));
    if (!zlk_iszero(d)) child_check(coef2type<HDALcoef>(d).altsum == r.altsum && coef2type<HDALcoef>(d).parity == r.parity, ++code);
    annulcoef(&d);
    coef i = integrated("a", r.x);
    child_check(i.flag == BH_HDAL && coef2type<HDALcoef>(i).altsum == 2 * h.altsum - r.altsum &&
              coef2type<HDALcoef>(i).parity == r.parity,
          ++code);
    child_check(same(derived(i, r.x), value("a")), ++code);
  }
  exit(0);
}
TEST(HderintegDeathTest, DalembertClassesFollowThePosition) { expect_child_passes(dalembert_classes); }

// Without block exponentials of x the series is divided by the frequency,
// multiplied by a; a frequency that counts as none makes it secular, c·x. An
// exact frequency is none only when it is zero, however small; a floating one
// at 1e-20 and below.
void angular_without_exponentials(const char* home) {
  start(home);
  child_run("_info off$ _mode = POLP$ inithomogene(2, 6)$ varhomogene(x, y)$ s = 2*x*y + y^3$ sx = s*x$ homogene(s)$ homogene(sx)$", 3);
  struct {
    double im;
    bool secular;
  } const rows[] = {{1e-21, true}, {1e-20, true}, {1e-19, false}, {0.5, false}};
  int code = 10;
  for (const auto& r : rows) {
    coef c = value("s");
    coef acc = doublcomplcoef(0, r.im);
    HDALinteg_varang(ctx(), &c, var("x"), &acc, -3);
    if (r.secular) {
      child_check(same(c, value("sx")), ++code);
    } else {
      // acc became a/acc, and c is s times it
      child_check(same(c, zlk_mulcoef(ctx(), value("s"), 0, acc, 1)), ++code);
      child_check(same(zlk_mulcoef(ctx(), acc, 0, doublcomplcoef(0, r.im), 0), coef_creenum_init(-3)), ++code);
    }
    annulcoef(&acc);
  }
  // an exact frequency of 10^-30 i divides: the blocks keep their degrees
  child_run("_modenum = NUMRATMP$", 30);
  coef tiny = divcoef(ctx(), coef_creenumcplx_init(ctx(), 0, 1), 0, power_ui(coef_creenum_init(10), 30), 0);
  coef tinyreal = divcoef(ctx(), coef_creenum_init(1), 0, power_ui(coef_creenum_init(10), 30), 0);
  child_check(tiny.flag == BH_ZRATMP && tinyreal.flag == BH_RATMP, 31);
  child_run("_modenum = NUMDBL$", 32);
  coef acc = copycoef(tiny);
  coef c = value("s");
  HDALinteg_varang(ctx(), &c, var("x"), &acc, 1);
  child_check(c.flag == BH_HOMOG && coef_hpoly(c).serie->degmin == 2 && coef_hpoly(c).serie->degmax == 3, 33);
  annulcoef(&c);
  annulcoef(&acc);
  // the zero test of each kind of frequency
  struct {
    coef acc;
    bool none;
  } const freq[] = {{coef_zero(), true},          {copycoef(tiny), false},          {copycoef(tinyreal), false},
                    {doublcoef(1e-21), true},     {doublcomplcoef(0, -1e-21), true}, {doublcoef(1e-19), false},
                    {doublcoef(-1e-20), true},    {doublcomplcoef(1e-19, 0), false}};
  code = 40;
  for (const auto& f : freq) {
    child_check(integcoef_varang_checkdivnul(ctx(), &f.acc) == f.none, ++code);
    coef a = f.acc;
    annulcoef(&a);
  }
  annulcoef(&tiny);
  annulcoef(&tinyreal);
  coef z = value("s"), zero = coef_zero();
  HDALinteg_varang(ctx(), &z, var("y"), &zero, 1);
  child_run("sy = s*y$", 60);
  child_check(same(z, value("sy")), 61);
  exit(0);
}
TEST(HderintegDeathTest, AngularIntegrationWithoutExponentialsOfX) {
  expect_child_passes(angular_without_exponentials);
}

// A kernel cell a kind lacks is run-time error 473 naming it: the value
// becomes zero, and the series of the script is untouched.
void missing_cells(const char* home) {
  start(home);
  child_run("_info off$ _mode = POLP$ E = expi(t, 1, 0)$ inithomogene(3, 6)$ varhomogene(x, y, E)$"
      "s = 3*x*y + x^2$ homogene(s)$ e = E*x + E^2$ homogene(e)$",
      3);
  t_coef_vtable& r = coef_kindrec(BH_DBL);
  t_coef_vtable& z = coef_kindrec(BH_ZDBL);
  int code = 10;
  {
    t_slot_override o(r.Hcoef_deriv[0][1][1], coefvtable_default_Hcoef_deriv);
    coef c = value("s");
    child_check(raises(473, [&] { c = derived(c, "x"); }) && zlk_iszero(c), ++code);
    child_check(last_error_text().find("Hcoef_deriv") != std::string::npos, ++code);
  }
  {
    t_slot_override o(r.Hcoef_integ[0][1][1], coefvtable_default_Hcoef_integ);
    coef c = value("s");
    child_check(raises(473, [&] { HDALinteg_coef(&c, var("y")); }) && zlk_iszero(c), ++code);
  }
  {
    t_slot_override o(z.Hcoef_integ_varang[BH_DBL][0][1], coefvtable_default_Hcoef_integ_varang);
    coef c = value("e"), acc = coef_zero();
    child_check(raises(473, [&] { HDALinteg_varang(ctx(), &c, var("t"), &acc, 1); }) && zlk_iszero(c), ++code);
    child_check(last_error_text().find("Hcoef_integ_varang") != std::string::npos, ++code);
  }
  {
    t_slot_override o(r.Hcoef_Hbcderdep[0][1], coefvtable_default_Hcoef_Hbcderdep);
    coef c = value("e"), f = coef_zero();
    child_check(raises(473, [&] { coef_kindrec(BH_HOMOG).der_partielle_varang(&c, var("t"), nullptr, &f); }) &&
              zlk_iszero(c),
          ++code);
  }
  {
    // a variable outside the blocks, or a value that holds no blocks, is refused
    coef c = value("s"), acc = coef_zero(), one = coef_zero();
    child_check(raises(473, [&] { HDALinteg_coef(&c, var("t")); }), ++code);
    child_check(last_error_text().find("HDALinteg_coef") != std::string::npos, ++code);
    child_check(raises(473, [&] { HDALinteg_varang(ctx(), &one, var("t"), &acc, 1); }), ++code);
  }
  child_run("d = deriv(s, x) - (3*y + 2*x);", 30);
  exit(0);
}
TEST(HderintegDeathTest, MissingKernelsAreRunTimeErrors) { expect_child_passes(missing_cells); }

}  // namespace
