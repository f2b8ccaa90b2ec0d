// Rational fractions after the kernel's own start-up: the normal form and its
// rules, the queries, the arithmetic and its refusals, the truncated products
// and the gcd road through an outside session. Start-up is once per process,
// so each check runs in a child whose exit code names the first failed step.
#include <gtest/gtest.h>
#include <string>
#include "coef/bool_struct.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "coef/division.h"
#include "language/interp/arbreid.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/fractions/cdiv_simplify.h"
#include "series/fractions/fraction.h"
#include "series/recpoly/polplein.h"
#include "series/recpoly/polynome.h"
#include "series/fractions/fractions.h"
#include "series/values/idcoef.h"
#include "series/values/serie.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "startup/child_values.h"
#include "runtime/standin.h"

namespace {

t_cctx* ctx() { return t_cctx::getLocalCctx(); }
void start(const char* home) { child_start_kernel(home, true); }

// c is a fraction n/d with both parts as given.
bool frac(const coef& c, const std::string& n, const std::string& d) {
  return c.flag == BH_DIVISOR && child_equals(cdiv_num(coef2div(c)), n) && child_equals(cdiv_den(coef2div(c)), d);
}
coef make(const std::string& n, const std::string& d) {
  return cdiv_coef(cdiv_creefromnumden(child_value(n), 0, child_value(d), 0));
}

void normal_form(const char* home) {
  start(home);
  // (x, 1) stays a fraction; number over number is the number; zero is zero
  coef f = cdiv_creefromfrac(ctx(), child_value("x"), 0, child_value("1"), 0);
  child_check(frac(f, "x", "1"), 10);
  coef q = cdiv_creefromfrac(ctx(), child_value("3"), 0, child_value("4"), 0);
  child_check(q.flag == BH_DBL && coef2type<double>(q) == 0.75, 11);
  child_check(zlk_iszero(cdiv_creefromfrac(ctx(), coef_zero(), 0, child_value("y"), 0)), 12);
  coef r;
  child_check(raises(458, [&] { r = cdiv_creefromfrac(ctx(), f, 1, child_value("y"), 0); }) && zlk_iszero(r), 13);
  // over a fraction: the product by its inverse
  coef g = cdiv_creefromfrac(ctx(), child_value("3"), 0, make("y", "z + 1"), 0);
  child_check(frac(g, "3*z + 3", "y"), 14);
  // the parts moved out or copied
  coef n = cdiv_numer(coef2div(f), 1);
  child_check(child_equals(n, "x") && f.flag == BH_DIVISOR, 15);
  annulcoef(&n);
  annulcoef(&g);
  coef d = cdiv_denom(coef2div(f), 0);
  child_check(child_equals(d, "1"), 16);
  annulcoef(&d);
  exit(0);
}
TEST(FractionDeathTest, NormalFormAndConstructors) { expect_child_passes(normal_form); }

void rules(const char* home) {
  start(home);
  t_variable* x = adrvar(ctx(), "x", 1);
  t_variable* y = adrvar(ctx(), "y", 1);
  // a power 0 would split the exponents by zero: refused, the switch stays off
  child_check(raises(302, [&] { cdiv_simplifydeclaresubstpow(x, 0, child_value("c")); }), 10);
  child_check(!cdiv_simplifyisenabled() && cdiv_simplifycount() == 0, 11);
  cdiv_simplifydeclaresubstpow(x, 2, child_value("c"));
  child_check(cdiv_simplifyisenabled() && !ctx()->couldbeparallel(), 12);
  struct {
    const char* num;
    const char* want;
  } const rows[] = {{"x^5", "c^2*x"}, {"x^-3", "c^-1*x^-1"}, {"x^2 + 1", "c + 1"}};
  int code = 20;
  for (const auto& r : rows) {
    coef c = cdiv_simplifynumden(ctx(), child_value(r.num), child_value("z"));
    child_check(frac(c, r.want, "z"), ++code);
    annulcoef(&c);
  }
  // one pass in declaration order: x^2 -> y then y -> 2 gives 2
  cdiv_simplifyreset();
  child_check(!cdiv_simplifyisenabled() && cdiv_simplifycount() == 0, 30);
  cdiv_simplifydeclaresubstpow(x, 2, child_value("y"));
  cdiv_simplifydeclaresubstpow(y, 1, child_value("2"));
  coef c = cdiv_simplifynumden(ctx(), child_value("x^2"), child_value("z"));
  child_check(frac(c, "2", "z"), 31);
  annulcoef(&c);
  cdiv_simplifyreset();
  cdiv_simplifydeclaresubstpow(y, 1, child_value("2"));
  cdiv_simplifydeclaresubstpow(x, 2, child_value("y"));
  c = cdiv_simplifynumden(ctx(), child_value("x^2"), child_value("z"));
  child_check(frac(c, "y", "z"), 32);
  annulcoef(&c);
  // a denominator the rules make zero
  cdiv_simplifyreset();
  cdiv_simplifydeclaresubstpow(x, 1, child_value("0"));
  child_check(
      raises(302, [&] { c = cdiv_simplifynumden(ctx(), child_value("y"), child_value("x")); }) && zlk_iszero(c), 33);
  // the content in NUMRAT: denominators cleared, the integer content divided
  cdiv_simplifyreset();
  child_run("_modenum = NUMRAT$", 40);
  cdiv_simplifydeclaresubstpow(adrvar(ctx(), "w", 1), 3, child_value("1"));
  c = cdiv_simplifynumden(ctx(), child_value("2*x + 4"), child_value("6*y"));
  child_check(frac(c, "x + 2", "3*y"), 41);
  annulcoef(&c);
  c = cdiv_simplifynumden(ctx(), child_value("x/2 + 1/3"), child_value("y/4"));
  child_check(frac(c, "12*x + 8", "6*y"), 42);
  annulcoef(&c);
  // a deleted variable takes its rules along; the switch stays on
  child_run("delete(w);", 43);
  child_check(cdiv_simplifycount() == 0 && cdiv_simplifyisenabled(), 44);
  exit(0);
}
TEST(FractionDeathTest, PowerSubstitutionRules) { expect_child_passes(rules); }

void queries(const char* home) {
  start(home);
  struct {
    coef c;
    int one;
  } const rows[] = {{child_value("3*x^2*y"), 1}, {child_value("x + 1"), 0}, {make("x + 1", "y"), 0},
                    {make("x", "y + 1"), 1}, {coef_zero(), 1}};
  int code = 10;
  for (const auto& r : rows) child_check(coef_is1term(&r.c) == r.one, ++code);
  coef x1 = make("x", "1"), xy = make("x", "y"), x = child_value("x");
  child_check(egal_t_coef(x1, x) && egal_t_coef(x, x1) && !egal_t_coef(xy, x), 20);
  coef g = coef_zero();
  bool b = false;
  child_check(raises(664, [&] { coef_rec(xy).gcd_allcoef(&xy, &g, b); }), 21);
  int lo = 2147483647, hi = -2147483647;
  bool ok = true;
  child_check(raises(439, [&] { ok = coef_rec(xy).puisminmax(ctx(), &xy, adrvar(ctx(), "y", 0), lo, hi); }) && !ok, 22);
  child_check(coef_rec(xy).puisminmax(ctx(), &xy, adrvar(ctx(), "x", 0), lo, hi) && lo == 1 && hi == 1, 23);
  child_check(cdiv_denhasnvar(coef2div(xy), adrvar(ctx(), "z", 1), adrvar(ctx(), "y", 0), nullptr) == 1, 24);
  // registration: the name, the sum of two fractions, an entry left to the default
  child_check(std::string(coef_kindrec(BH_DIVISOR).name) == "DIVISOR", 25);
  child_check(coef_kindrec(BH_DIVISOR).add[BH_DIVISOR] == cdiv_add, 26);
  child_check(coef_kindrec(BH_DIVISOR).divgcd[BH_DIVISOR] == coefvtable_default_divgcd, 27);
  exit(0);
}
TEST(FractionDeathTest, QueriesEqualityAndRegistration) { expect_child_passes(queries); }

void arithmetic(const char* home) {
  start(home);
  const t_coef_vtable* t = g_zlk_coef_vtable;
  coef xy = make("x", "y"), mxy = make("-x", "y");
  coef s = t[BH_DIVISOR].add[BH_DIVISOR](ctx(), &xy, 1, &mxy, 0, 0);
  child_check(zlk_iszero(s) && zlk_iszero(mxy) && xy.flag == BH_DIVISOR, 10);
  // a double is not rational: the denominator cell is kept as it is
  coef h = child_value("0.5");
  s = t[BH_DIVISOR].add[BH_DBL](ctx(), &xy, 1, &h, 1, 0);
  child_check(frac(s, "x + 0.5*y", "y"), 11);
  annulcoef(&s);
  // without a usable gcd the product stays unreduced
  coef yx = make("y", "x");
  coef p = t[BH_DIVISOR].mulnotr[BH_DIVISOR](ctx(), &xy, 1, &yx, 1, 0);
  child_check(frac(p, "x*y", "x*y"), 12);
  annulcoef(&p);
  // a dense polynomial times a fraction: each cell times the fraction
  child_run("_mode = POLP$", 13);
  coef P = child_value("3 + u^2"), f = make("1", "v + 1");
  p = t[BH_POLP].mulnotr[BH_DIVISOR](ctx(), &P, 1, &f, 1, 0);
  child_check(p.flag == BH_POLP && coef2polp(p).degreemin == 0 && coef2polp(p).degreemax == 2, 14);
  child_check(frac(coef2polp(p).cells[0], "3", "v + 1") && zlk_iszero(coef2polp(p).cells[1]) &&
                  frac(coef2polp(p).cells[2], "1", "v + 1"),
              15);
  annulcoef(&p);
  child_run("_mode = POLY$", 16);
  // powers
  p = cdiv_powerpos(ctx(), coef2div(xy), 1, 0);
  child_check(p.flag == BH_DBL && coef2type<double>(p) == 1.0, 20);
  p = cdiv_powerneg(ctx(), coef2div(xy), 1, -2);
  child_check(frac(p, "y^2", "x^2"), 21);
  annulcoef(&p);
  // the rules apply to a power whoever owns the fraction
  cdiv_simplifydeclaresubstpow(adrvar(ctx(), "y", 0), 3, child_value("2"));
  coef kept = cdiv_powerpos(ctx(), coef2div(xy), 1, 3);
  coef given = cdiv_powerpos(ctx(), cdiv_copy(coef2div(xy)), 0, 3);
  child_check(frac(kept, "x^3", "2") && frac(given, "x^3", "2"), 22);
  annulcoef(&kept);
  annulcoef(&given);
  cdiv_simplifyreset();
  // refusals: a zero divisor, the Euclidean division, a kind without a case
  coef zero = coef_zero(), r = coef_zero();
  child_check(raises(302, [&] { r = t[BH_DIVISOR].division[BH_ZERO](ctx(), &xy, 1, &zero, 1); }) && zlk_iszero(r), 30);
  coef rem = child_value("1");
  child_check(raises(272, [&] { r = t[BH_DIVISOR].division_euclid[BH_DBL](ctx(), &xy, &h, &rem); }) && zlk_iszero(r) &&
                  zlk_iszero(rem),
              31);
  coef sp = child_value("y + 1");
  child_check(sp.flag == BH_POLY, 32);
  child_check(raises(516, [&] { r = t[BH_DIVISOR].division[BH_POLY](ctx(), &xy, 1, &sp, 1); }) && zlk_iszero(r), 33);
  child_check(last_error_text().find(coef_kindword(BH_POLY)) != std::string::npos, 34);
  // the divisor handed over is freed by the refusal
  coef sp2 = copycoef(sp);
  child_check(raises(516, [&] { r = t[BH_POLY].division[BH_DIVISOR](ctx(), &sp2, 0, &xy, 1); }) && zlk_iszero(r), 35);
  annulcoef(&sp);
  annulcoef(&xy);
  annulcoef(&yx);
  annulcoef(&f);
  annulcoef(&P);
  exit(0);
}
TEST(FractionDeathTest, ArithmeticAndRefusals) { expect_child_passes(arithmetic); }

void truncated(const char* home) {
  start(home);
  // under a truncation on y, no denominator may hold y
  child_run("T = ({y, 3})$ usetronc(T)$", 10);
  coef xy = make("x", "y"), yx = make("y", "x"), x2 = make("x", "2");
  coef r;
  child_check(raises(456, [&] { r = cdiv_div(ctx(), coef2div(xy), 1, coef2div(yx), 1); }) && zlk_iszero(r), 11);
  child_check(quiet([&] { r = cdiv_div(ctx(), coef2div(yx), 1, coef2div(x2), 1); }), 12);
  child_check(frac(r, "2*y", "x^2"), 13);
  annulcoef(&r);
  coef f = make("x", "1 + y"), z3 = child_value("z^3");
  child_check(raises(456, [&] { r = zlk_mulcoef(ctx(), f, 1, z3, 1); }) && zlk_iszero(r), 14);
  child_check(raises(456, [&] { r = zlk_mulcoef(ctx(), z3, 1, f, 1); }) && zlk_iszero(r), 15);
  // a truncation on z only: the polynomial z^3 whose coefficient is the fraction
  child_run("usetronc$ T = ({z, 4})$ usetronc(T)$", 16);
  r = zlk_mulcoef(ctx(), z3, 1, f, 1);
  child_check(r.flag == BH_POLY && coef2poly(r).getrootterm()->deg == 3 &&
                  frac(coef2poly(r).getrootterm()->c, "x", "1 + y"),
              17);
  annulcoef(&r);
  child_run("usetronc$ T = ({z, 2})$ usetronc(T)$", 18);
  r = zlk_mulcoef(ctx(), z3, 1, f, 1);
  child_check(zlk_iszero(r), 19);
  child_run("usetronc$", 20);
  annulcoef(&xy);
  annulcoef(&yx);
  annulcoef(&x2);
  annulcoef(&f);
  annulcoef(&z3);
  exit(0);
}
TEST(FractionDeathTest, TruncatedProductsKeepDenominatorsWhole) { expect_child_passes(truncated); }

// An outside session of the test's own: counts its starts, answers what the
// test sets.
struct t_fake {
  int starts = 0, running = 0;
  std::string num, den;  // the reply, as script values
} g_fake;
const t_fraction_outsidegcd s_fakeops = {
    [](const char*, int) { return ++g_fake.starts, g_fake.running ? 0 : -1; },
    [](int) { return g_fake.running != 0; },
    [](int, const t_serie*) { return 1; },
    [](int, const char*, const char*) { return 1; },
    [](t_cctx* c, int, t_serie* s, t_variable* const*, int, int) {
      coef v = child_value(std::string(s->getName()) == "s1" ? g_fake.num : g_fake.den);
      s->resetandset(c, v);
      return 1;
    },
};

void outside_gcd(const char* home) {
  start(home);
  // integers: the kernel's own gcd, both parts divided, in either form
  child_run("_modenum = NUMRATMP$", 5);
  struct {
    const char *a, *b, *ra, *rb;
  } const rows[] = {{"x^2 - 1", "x - 1", "x + 1", "1"}, {"6*x^3 + 6*x^2", "4*x^2", "3*x + 3", "2"},
                    {"x + 2", "x - 3", "x + 2", "x - 3"}};
  int code = 50;
  for (const char* mode : {"POLY", "POLP"}) {
    child_run((std::string("_mode = ") + mode + "$").c_str(), 6);
    for (const auto& r : rows) {
      coef a = child_value(r.a), b = child_value(r.b);
      child_check(coef_polgcd(ctx(), &a, &b) && child_equals(a, r.ra) && child_equals(b, r.rb), ++code);
      annulcoef(&a);
      annulcoef(&b);
    }
  }
  child_run("_mode = POLY$ _modenum = NUMRAT$", 10);
  // no session: the pair stays, nothing is reported
  coef a = child_value("x^2 - 1"), b = child_value("x - 1");
  child_check(quiet([&] { coef_polgcd(ctx(), &a, &b); }) && child_equals(a, "x^2 - 1") && child_equals(b, "x - 1"), 11);
  zlk_fraction_setoutsidegcd(&s_fakeops);
  coef_polgcd_resetsession();
  coef_polgcd(ctx(), &a, &b);
  coef_polgcd(ctx(), &a, &b);
  // a start that failed is not tried again
  child_check(g_fake.starts == 1 && child_equals(a, "x^2 - 1"), 12);
  coef_polgcd_resetsession();
  g_fake.running = 1;
  // a reply that is not an equal fraction is refused
  g_fake.num = "x + 2", g_fake.den = "1";
  coef_polgcd(ctx(), &a, &b);
  child_check(child_equals(a, "x^2 - 1") && child_equals(b, "x - 1"), 13);
  g_fake.num = "x + 1";
  coef_polgcd(ctx(), &a, &b);
  child_check(child_equals(a, "x + 1") && child_equals(b, "1"), 14);
  zlk_fraction_setoutsidegcd(nullptr);
  annulcoef(&a);
  annulcoef(&b);
  exit(0);
}
TEST(FractionDeathTest, OutsideGcdIsCheckedAndStartedOnce) { expect_child_passes(outside_gcd); }

}  // namespace
