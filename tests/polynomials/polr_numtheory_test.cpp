// Content, infinity norm, symmetric reduction modulo an integer, numerator,
// denominator and lcm of denominators of integer and series polynomials, as
// the started kernel's table holds them; a modulus that cannot reduce is a
// numbered error that leaves the polynomial as it was. Run in a child:
// start-up is once per process.
#include <gtest/gtest.h>
#include <gmp.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <string>
#include <vector>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/machine/machine.h"
#include "numbers/mp/mp.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_monomial.h"
#include "polynomials/polr_numtheory.h"
#include "runtime/objects/objects.h"
#include "runtime/standin.h"
#include "series/values/values.h"
#include "series/recpoly/recpoly.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"

namespace {


typedef std::map<int, long> t_terms;
enum eForm { D27, S37, P4 };

t_polrdintmp dense(t_variable* v, const std::vector<long>& c) {
  t_polrdintmp p;
  p.init_set0(v, 0, (int)c.size() - 1);
  for (size_t d = 0; d < c.size(); ++d) mpz_set_si(*p.getcoef((int)d), c[d]);
  return p;
}
t_polrsintmp sparse(t_variable* v, const std::vector<long>& c) {
  t_polrsintmp p;
  int n = 0;
  for (long x : c) n += x != 0;
  p.init_set(v, (int)c.size() - 1, (uint32_t)n);
  t_polrsintmp::node_t* last = nullptr;
  for (size_t d = 0; d < c.size(); ++d)
    if (c[d]) mpz_init_set_si((last = p.insertnext((int)d, last))->c, c[d]);
  return p;
}
// The polynomial sum c[d] x^d under the form's own kind (a series polynomial
// with GMP-integer cells for P4).
coef make(eForm f, t_variable* v, const std::vector<long>& c) {
  coef r = coef_zero();
  if (f == S37) {
    t_polrsintmp p = sparse(v, c);
    polrdimm_castcoef_an(r, BH_POLRSINTMP, &p);
    return r;
  }
  t_polrdintmp p = dense(v, c);
  if (f == D27) {
    polrdimm_castcoef_an(r, BH_POLRDINTMP, &p);
  } else {
    polr_convert_to_coef(r, p);
    p.clear();
  }
  return r;
}
long num(const coef& c) {
  if (c.flag == BH_ZERO) return 0;
  if (c.flag == BH_INTMP) return mpz_get_si(intmpof(c));
  child_fail(3, "not an integer: kind " + std::to_string((int)c.flag));
  return 0;
}
// Non-zero terms of an integer polynomial of any of the forms, or of a number.
t_terms terms(const coef& c) {
  t_terms t;
  auto put = [&](int d, long x) {
    if (x) t[d] = x;
  };
  switch (c.flag) {
    case BH_POLRDINTMP:
      for (auto it = coef2type<t_polrdintmp>(c).getiter(); it.end(); it.next())
        put(it.getdegree(), mpz_get_si(*it.getcoef()));
      break;
    case BH_POLRSINTMP:
      for (auto it = coef2type<t_polrsintmp>(c).getiter(); it.end(); it.next())
        put(it.getdegree(), mpz_get_si(*it.getcoef()));
      break;
    case BH_POLP: {
      const polplein& p = coef2polp(c);
      for (int d = p.degreemin; d <= p.degreemax; ++d) put(d, num(*p.getcoef(d)));
      break;
    }
    default: put(0, num(c));
  }
  return t;
}
std::string show(const t_terms& t) {
  std::string s;
  for (auto& [d, x] : t) s += " " + std::to_string(x) + "x^" + std::to_string(d);
  return s;
}

void check_content_and_norm(t_variable* x, t_variable* y) {
  struct {
    std::vector<long> c;
    long content, norm;
  } const rows[] = {
      {{10, -4, 6}, 2, 10}, {{-6, -3}, 3, 6}, {{0}, 1, 0}, {{3, -5, 2}, 1, 5}, {{0, 0, -9, 0, 12}, 3, 12},
  };
  mpz_t g;
  mpz_init(g);
  for (auto& r : rows) {
    t_polrdintmp d = dense(x, r.c);
    t_polrsintmp s = sparse(x, r.c);
    polrdimm_gcd_allcoef(d, g);
    if (mpz_get_si(g) != r.content) child_fail(10, "dense content " + std::to_string(mpz_get_si(g)));
    polrdimm_gcd_allcoef(s, g);
    if (mpz_get_si(g) != r.content) child_fail(11, "sparse content");
    // accumulated over two polynomials: the gcd of all their coefficients
    bool has = false;
    mpz_set_ui(g, 0);
    polrdimm_gcd_allcoef(d, g, has);
    t_polrdintmp e = dense(x, {15});
    polrdimm_gcd_allcoef(e, g, has);
    if (!has || mpz_get_si(g) != (r.content == 1 && r.norm == 0 ? 15 : std::gcd(r.content, 15L)))
      child_fail(12, "accumulated content");
    e.clear();
    for (eForm f : {D27, S37, P4}) {
      coef c = make(f, x, r.c), acc = coef_zero();
      coef_rec(c).norm_infinity(&c, &acc);
      if (num(acc) != r.norm) child_fail(13, "norm of form " + std::to_string(f) + ": " + std::to_string(num(acc)));
      annulcoef(&c), annulcoef(&acc);
    }
    d.clear(), s.clear();
  }
  mpz_clear(g);
  // a series in y whose coefficients are polynomials in x: every number counts
  coef p = coef_zero();
  polplein_set(&p, 0, 2, y, polplein_newcells(0, 2));
  coef2polp(p).cells[0] = make(D27, x, {3, -7});
  coef2polp(p).cells[2] = intmp_int2coef(5);
  coef acc = coef_zero();
  coef_rec(p).norm_infinity(&p, &acc);
  if (num(acc) != 7) child_fail(14, "nested norm " + std::to_string(num(acc)));
  annulcoef(&p), annulcoef(&acc);
}

void check_modulo(t_variable* x) {
  struct {
    std::vector<long> c;
    int m;
    t_terms want;
  } const rows[] = {
      {{7, 13, -12}, 5, {{0, 2}, {1, -2}, {2, -2}}},
      {{6, 2}, 4, {{0, 2}, {1, 2}}},
      {{-2, -6}, 4, {{0, 2}, {1, 2}}},
      {{5, 10, -15}, 5, {}},
      {{7, 10}, 5, {{0, 2}}},
      {{0, 0, 9, 4}, 7, {{2, 2}, {3, -3}}},
  };
  for (auto& r : rows)
    for (eForm f : {D27, S37, P4}) {
      coef c = make(f, x, r.c), m = intmp_int2coef(r.m);
      if (!quiet([&] { coef_rec(c).modulo_coefnum(&c, &m); })) child_fail(20, "reported");
      const t_terms got = terms(c);
      // a polynomial left with a constant term only is that number
      const bool number = got.size() <= 1 && (got.empty() || got.begin()->first == 0);
      if (got != r.want || (number && c.flag != (got.empty() ? BH_ZERO : BH_INTMP)))
        child_fail(21, "form " + std::to_string(f) + ":" + show(got));
      annulcoef(&c), annulcoef(&m);
    }
  // a modulus that cannot reduce: the error, the polynomial unchanged
  struct {
    coef (*m)();
    int err;
  } const bad[] = {
      {[] { return coef_zero(); }, 302},
      {[] { return intmp_int2coef(-5); }, 751},
      {[] { return doublcoef(5); }, 751},
      {[] { return ratmp_numden2coef(5, 2); }, 751},
  };
  for (auto& b : bad)
    for (eForm f : {D27, S37, P4}) {
      coef c = make(f, x, {7, 13, -12}), m = b.m();
      const int kind = c.flag;
      if (!raises(b.err, [&] { coef_rec(c).modulo_coefnum(&c, &m); })) child_fail(22, "no error " + std::to_string(b.err));
      if (c.flag != kind || terms(c) != t_terms{{0, 7}, {1, 13}, {2, -12}}) child_fail(23, "changed:" + show(terms(c)));
      annulcoef(&c), annulcoef(&m);
    }
}

// A series polynomial of GMP-rational cells.
coef rational(t_variable* x, const std::vector<std::pair<int, int>>& c) {
  coef p = coef_zero();
  const int n = (int)c.size() - 1;
  polplein_set(&p, 0, n, x, polplein_newcells(0, n));
  for (int d = 0; d <= n; ++d)
    coef2polp(p).cells[d] = c[d].first ? ratmp_numden2coef(c[d].first, c[d].second) : coef_zero();
  return polplein_supzero(p, 0);
}

void check_fractions(t_cctx* ctx, t_variable* x) {
  // (3/4) x^2 splits; x/2 + 1/3 is its own numerator over 1
  coef a = rational(x, {{0, 1}, {0, 1}, {3, 4}});
  coef n = coef_rec(a).getnumer(&a), d = coef_rec(a).getdenom(&a);
  if (terms(n) != t_terms{{2, 3}} || n.flag != BH_POLP || num(d) != 4) child_fail(30, "(3/4)x^2:" + show(terms(n)));
  annulcoef(&a), annulcoef(&n), annulcoef(&d);
  a = rational(x, {{1, 3}, {1, 2}});
  n = coef_rec(a).getnumer(&a), d = coef_rec(a).getdenom(&a);
  if (!coef_rec(a).cmpeq[(unsigned char)n.flag](&a, &n) || coef2dbl(d) != 1) child_fail(31, "x/2+1/3");
  annulcoef(&n), annulcoef(&d);
  // the lcm over x/6 + 1/4, from 1
  annulcoef(&a);
  a = rational(x, {{1, 4}, {1, 6}});
  coef l = intmp_int2coef(1);
  coef_rec(a).ppcm_denominateur(ctx, &l, &a);
  if (num(l) != 12) child_fail(32, "lcm " + std::to_string(num(l)));
  annulcoef(&a), annulcoef(&l);
}

// The series object refuses a modulus that holds no coefficient.
void check_series_modulus(t_cctx* ctx, t_variable* x) {
  t_idcoef* s = zlk_idcoef_createid(make(P4, x, {7, 13}));
  t_idcommon* r = nullptr;
  if (!raises(516, [&] { r = s->Vcoef_modulo_coefnum(ctx, x); }) || r) child_fail(40, "a variable as modulus");
  t_idcoef* m = zlk_idcoef_createid(intmp_int2coef(5));
  if (!quiet([&] { r = s->Vcoef_modulo_coefnum(ctx, m); }) || !r) child_fail(41, "an integer modulus");
  if (terms(static_cast<t_idcoef*>(r)->getcoef()) != t_terms{{0, 2}, {1, -2}}) child_fail(42, "series reduced");
  delete r;
  delete m;
  delete s;
}

// The gcd entries of the series polynomials, seen from recorders installed in
// the cells of the kinds the operands become in the numeric polynomial
// representation: what they receive, in which representation, and what the
// caller gets back; then the values through the integer gcd in those cells.
struct t_seen {
  int calls = 0, mode = -1, ka = -1, kb = -1;
  t_terms a, b;
} g_seen;
void see(t_cctx* c, const coef* a, const coef* b) {
  ++g_seen.calls;
  g_seen.mode = c->getMode();
  g_seen.ka = a->flag, g_seen.kb = b->flag;
  g_seen.a = terms(*a), g_seen.b = terms(*b);
}
coef seen_gcd(t_cctx* c, const coef* a, const coef* b) {
  see(c, a, b);
  return intmp_int2coef(5);
}
// g = 1 + x, u = 2x, v = -1 in the operand's variable
void seen_gcdext(t_cctx* c, const coef* a, const coef* b, coef* g, coef* u, coef* v) {
  see(c, a, b);
  t_variable* x = coef2type<t_polrdintmp>(*a).getvar();
  *g = make(D27, x, {1, 1}), *u = make(D27, x, {0, 2}), *v = intmp_int2coef(-1);
}
void check_gcd_entries(t_cctx* ctx, t_variable* x, t_variable* y) {
  t_coef_vtable* t = g_zlk_coef_vtable;
  const int oldmode = ctx->getMode();
  const t_eModeNum oldnum = ctx->getModenum();
  ctx->setModenum(NUMRATMP);
  auto* g27 = t[BH_POLRDINTMP].gcd[BH_POLRDINTMP];
  auto* e27 = t[BH_POLRDINTMP].gcdext[BH_POLRDINTMP];
  auto* e22 = t[BH_POLRDINTMP].gcdext[BH_INTMP];
  t[BH_POLRDINTMP].gcd[BH_POLRDINTMP] = seen_gcd;
  t[BH_POLRDINTMP].gcdext[BH_POLRDINTMP] = seen_gcdext;
  t[BH_POLRDINTMP].gcdext[BH_INTMP] = seen_gcdext;
  const std::vector<long> pa = {-1, 0, 1}, pb = {1, 2, 1};
  t_terms ta, tb;
  for (auto [t, c] : {std::pair{&ta, &pa}, std::pair{&tb, &pb}}) {
    coef k = make(P4, x, *c);
    *t = terms(k);
    annulcoef(&k);
  }
  // gcd: both forms, from the series representations and from POLPV itself
  for (int mode : {3, 2, 5})
    for (eForm f : {P4, S37}) {
      ctx->setMode(mode);
      coef a = make(f, x, pa), b = make(f, x, pb);
      if (f == S37) {
        for (coef* c : {&a, &b}) {
          coef s = coef_zero();
          polr_convert_to_coef(s, coef2type<t_polrsintmp>(*c));
          annulcoef(c);
          *c = s;
        }
      }
      g_seen = t_seen();
      coef g = coef_rec(a).gcd[(unsigned char)b.flag](ctx, &a, &b);
      const std::string at = "gcd form " + std::to_string((int)a.flag) + " mode " + std::to_string(mode);
      if (g_seen.calls != 1 || g_seen.mode != 5 || g_seen.ka != BH_POLRDINTMP || g_seen.kb != BH_POLRDINTMP ||
          g_seen.a != ta || g_seen.b != tb)
        child_fail(40, at + ": received");
      if (num(g) != 5) child_fail(41, at + ": result");
      if (ctx->getMode() != mode || t_cctx::getLocalCctx() != ctx) child_fail(42, at + ": context");
      annulcoef(&a), annulcoef(&b), annulcoef(&g);
    }
  // extended gcd: the results reordered for a caller in POLP, as made in POLPV
  for (int mode : {3, 5})
    for (bool cst : {false, true}) {
      ctx->setMode(mode);
      coef a = make(P4, x, pa), b = cst ? intmp_int2coef(7) : make(P4, x, pb);
      coef g = coef_zero(), u = coef_zero(), v = coef_zero();
      g_seen = t_seen();
      if (cst) polplein_gcdext_cst_coef(ctx, &a, &b, &g, &u, &v);
      else coef_rec(a).gcdext[(unsigned char)b.flag](ctx, &a, &b, &g, &u, &v);
      const std::string at = std::string(cst ? "gcdext by a constant" : "gcdext") + " mode " + std::to_string(mode);
      if (g_seen.calls != 1 || g_seen.mode != 5 || g_seen.ka != BH_POLRDINTMP ||
          g_seen.kb != (cst ? BH_INTMP : BH_POLRDINTMP) || g_seen.a != ta || g_seen.b != (cst ? t_terms{{0, 7}} : tb))
        child_fail(43, at + ": received");
      if (terms(g) != t_terms{{0, 1}, {1, 1}} || terms(u) != t_terms{{1, 2}} || num(v) != -1)
        child_fail(44, at + ": results of kinds " + std::to_string((int)g.flag) + ", " + std::to_string((int)u.flag));
      annulcoef(&a), annulcoef(&b), annulcoef(&g), annulcoef(&u), annulcoef(&v);
    }
  // a series polynomial of two variables stays one when rebuilt: the table's
  // default, a numbered error, not a call of the same entry again
  ctx->setMode(3);
  coef* cells = polplein_newcells(0, 1);
  cells[0] = intmp_int2coef(1);
  cells[1] = make(D27, y, {0, 1});
  coef two = coef_zero();
  polplein_set(&two, 0, 1, x, cells);
  coef one = make(P4, x, pa), g = intmp_int2coef(1);
  g_seen = t_seen();
  if (!raises(516, [&] { annulcoef(&g), g = coef_rec(two).gcd[BH_POLP](ctx, &two, &one); }) || g_seen.calls ||
      g.flag != BH_ZERO)
    child_fail(45, "two variables");
  annulcoef(&two), annulcoef(&one), annulcoef(&g);
  t[BH_POLRDINTMP].gcd[BH_POLRDINTMP] = g27;
  t[BH_POLRDINTMP].gcdext[BH_POLRDINTMP] = e27;
  t[BH_POLRDINTMP].gcdext[BH_INTMP] = e22;
  // through the integer gcd in the cells: the gcd of the series forms
  struct {
    std::vector<long> a, b;
    t_terms g;
  } const worked[] = {
      {{-1, 0, 0, 0, 1}, {-1, 0, 0, 0, 0, 0, 1}, {{0, -1}, {2, 1}}},  // x^4 - 1, x^6 - 1: x^2 - 1
      {{1, 5, 6}, {-1, 0, 4}, {{0, 1}, {1, 2}}},                      // 6x^2 + 5x + 1, 4x^2 - 1: 2x + 1
  };
  for (auto& w : worked)
    for (eForm f : {P4, S37}) {
      coef a = make(f, x, w.a), b = make(f, x, w.b);
      if (f == S37)
        for (coef* c : {&a, &b}) {
          coef s = coef_zero();
          polr_convert_to_coef(s, coef2type<t_polrsintmp>(*c));
          annulcoef(c);
          *c = s;
        }
      coef g = coef_rec(a).gcd[(unsigned char)b.flag](ctx, &a, &b);
      if (terms(g) != w.g) child_fail(46, "gcd of" + show(terms(g)));
      annulcoef(&a), annulcoef(&b), annulcoef(&g);
    }
  ctx->setMode(oldmode);
  ctx->setModenum(oldnum);
}

void check_numtheory(const char* home) {
  t_cctx* ctx = child_started_cctx(home);
  t_variable x("x"), y("y");
  check_content_and_norm(&x, &y);
  check_modulo(&x);
  check_fractions(ctx, &x);
  check_series_modulus(ctx, &x);
  check_gcd_entries(ctx, &x, &y);
  exit(0);
}

}  // namespace

TEST(PolrNumtheoryStartupDeathTest, ContentNormModuloAndFractions) { expect_child_passes(check_numtheory); }
