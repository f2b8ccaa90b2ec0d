// The add and equality entries of the numeric polynomial kinds as the started
// kernel's table holds them: sums that cancel or leave a number, sums over two
// variables becoming series polynomials whose constant term holds the later
// polynomial, constants of the own number kind in both orders, and equality
// across the kinds of one family. Run in a child: start-up is once per process.
#include <gtest/gtest.h>
#include <cstdlib>
#include <vector>
#include "coef/bool_struct.h"
#include "coef/coefvtable.h"
#include "numbers/machine/machine.h"
#include "polynomials/polr_register.h"
#include "polynomials/polr_testing.h"
#include "series/recpoly/recpoly.h"
#include "runtime/standin.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"

namespace {

// a + b*v^1 (+ c*v^2), dense or sparse double, as a cell.
coef dpol(t_variable* v, double a, double b) {
  t_polrddbl p;
  p.init_set(v, a == 0 ? 1 : 0, 1);
  if (a != 0) *p.getcoef(0) = a;
  *p.getcoef(1) = b;
  return move2coef(p);
}
coef spol(t_variable* v, std::initializer_list<std::pair<int, double>> terms) {
  t_polrsdbl p;
  p.init_set(v, terms.size() ? std::prev(terms.end())->first : 0, 0);
  t_polrsdbl::node_t* last = nullptr;
  for (auto& [d, c] : terms) (last = p.insertnext(d, last))->c = c;
  return move2coef(p);
}
double dblval(const coef& c) { return c.flag == BH_DBL ? coef2type<double>(c) : -999; }
coef add(t_cctx* ctx, coef& a, int ka, coef& b, int kb) {
  return coef_rec(a).add[(unsigned char)b.flag](ctx, &a, ka, &b, kb, 0);
}
void drop(coef& c) { annulcoef(&c); }
// The GMP rational 1/2 and the Gaussian integer i as number cells.
coef rathalf() {
  coef c = coef_zero();
  t_ratmpcell q;
  allocate(q);
  mpq_set_si(*q, 1, 2);
  coef2type<t_ratmpcell>(c) = q;
  c.flag = BH_RATMP;
  return c;
}
coef gaussi() {
  coef c = coef_zero();
  t_zintmp* z;
  allocate(z);
  mpz_set_si(z->im, 1);
  coef2type<t_zintmp*>(c) = z;
  c.flag = BH_ZINTMP;
  return c;
}
// The kernel started in the child with its own home folder; its context.
t_cctx* started(const char* home) {
  setenv("HOME", home, 1);
  unsetenv("XDG_DATA_HOME");
  if (!zelk_init(1, 0)) exit(2);
  return t_cctx::getLocalCctx();
}

void check(const char* home) {
  t_cctx* ctx = started(home);
  t_variable t("t"), s("s");
  const bool tfirst = ctx->compareOrder(&t, &s) < 0;

  // cancellation: the zero kind, both operands released
  {
    coef a = dpol(&t, 1, 2), b = dpol(&t, -1, -2);
    coef r = add(ctx, a, 0, b, 0);
    if (r.flag != BH_ZERO || a.flag != BH_ZERO || b.flag != BH_ZERO) exit(10);
  }
  // only degree 0 left: a number
  {
    coef a = dpol(&t, 1, 1), b = dpol(&t, 2, -1);
    coef r = add(ctx, a, 1, b, 1);
    if (dblval(r) != 3 || a.flag != BH_POLRDDBL || b.flag != BH_POLRDDBL) exit(11);
    drop(a), drop(b);
    coef p = spol(&t, {{0, 1}, {5, 1}}), q = spol(&t, {{5, -1}});
    r = add(ctx, p, 0, q, 0);
    if (dblval(r) != 1) exit(12);
  }
  // two variables, both orders of the operands: a series polynomial over the
  // first variable, the other polynomial added into its degree-0 cell
  for (bool swap : {false, true}) {
    coef a = dpol(&t, 1, 1), b = dpol(&s, 2, 1);
    coef r = swap ? add(ctx, b, 1, a, 0) : add(ctx, a, 0, b, 1);
    if (a.flag != BH_ZERO || b.flag != BH_POLRDDBL) exit(20);
    if (r.flag != BH_POLP) exit(21);
    polplein& P = coef2polp(r);
    t_variable* inner = tfirst ? &s : &t;
    if (P.var != (tfirst ? &t : &s) || P.degreemin != 0 || P.degreemax != 1) exit(22);
    if (dblval(*P.getcoef(1)) != 1) exit(23);
    const coef& c0 = *P.getcoef(0);
    if (c0.flag != BH_POLRDDBL) exit(24);
    const t_polrddbl& p0 = coef2type<t_polrddbl>(c0);
    if (p0.getvar() != inner || p0.getdegreemin() != 0 || p0.getdegreemax() != 1) exit(25);
    if (*p0.getcoef(0) != 3 || *p0.getcoef(1) != 1) exit(26);
    drop(r), drop(b);
  }
  {
    coef a = spol(&t, {{0, 1}, {1, 1}}), b = spol(&s, {{0, 2}, {3, 1}});
    coef r = add(ctx, a, 1, b, 1);
    if (r.flag != BH_POLY) exit(27);
    drop(r), drop(a), drop(b);
  }
  // a constant of the own number kind, both orders
  {
    coef p = dpol(&t, 4, 1), c = doublcoef(-4);
    coef r = coef_rec(p).add[BH_DBL](ctx, &p, 1, &c, 1, 0);
    coef r2 = coef_rec(c).add[BH_POLRDDBL](ctx, &c, 1, &p, 1, 0);
    if (r.flag != BH_POLRDDBL || coef2type<t_polrddbl>(r).getdegreemin() != 1) exit(30);
    if (!coef_rec(r).cmpeq[BH_POLRDDBL](&r, &r2)) exit(31);
    drop(r), drop(r2), drop(p);
    coef q = spol(&t, {{-1, 1}}), k = doublcoef(5);
    r = coef_rec(k).add[BH_POLRSDBL](ctx, &k, 0, &q, 0, 0);
    if (r.flag != BH_POLRSDBL || coef2type<t_polrsdbl>(r).getdegreemax() != 0) exit(32);
    drop(r);
  }
  // equality: across one family, never with a number
  {
    coef d = dpol(&t, 1, 2);
    t_polrdintmp z;
    z.init_set(&t, 0, 1);
    mpz_init_set_si(*z.getcoef(0), 1);
    mpz_init_set_si(*z.getcoef(1), 2);
    coef zc = move2coef(z);
    if (zc.flag != BH_POLRDINTMP) exit(40);
    if (coef_rec(d).cmpeq[BH_POLRDINTMP](&d, &zc) != 1 || coef_rec(zc).cmpeq[BH_POLRDDBL](&zc, &d) != 1) exit(41);
    coef n = doublcoef(1);
    if (coef_rec(d).cmpeq[BH_DBL](&d, &n) != 0 || coef_rec(n).cmpeq[BH_POLRDDBL](&n, &d) != 0) exit(42);
    if (coef_rec(d).cmpeq[BH_POLRSDBL] == coef_rec(d).cmpeq[BH_POLRDDBL]) exit(43);
    drop(d), drop(zc);
  }
  // a numeric polynomial and a series polynomial of its storage form, both
  // orders: equal to its own image, unequal to the image of another
  for (bool dense : {true, false}) {
    coef a = dense ? dpol(&t, 1, 2) : spol(&t, {{-1, 1}, {4, 2}});
    coef b = dense ? dpol(&t, 1, 3) : spol(&t, {{-1, 1}, {5, 2}});
    coef sa, sb;
    if (dense) polr_convert_to_coef(sa, coef2type<t_polrddbl>(a)), polr_convert_to_coef(sb, coef2type<t_polrddbl>(b));
    else polr_convert_to_coef(sa, coef2type<t_polrsdbl>(a)), polr_convert_to_coef(sb, coef2type<t_polrsdbl>(b));
    if (sa.flag != (dense ? BH_POLP : BH_POLY)) exit(44);
    int same = -1, same2 = -1, other = -1, other2 = -1;
    if (!quiet([&] {
          same = coef_rec(a).cmpeq[sa.flag](&a, &sa), same2 = coef_rec(sa).cmpeq[a.flag](&sa, &a);
          other = coef_rec(a).cmpeq[sb.flag](&a, &sb), other2 = coef_rec(sb).cmpeq[a.flag](&sb, &a);
        }))
      exit(45);
    if (same != 1 || same2 != 1 || other != 0 || other2 != 0) exit(46);
    drop(a), drop(b), drop(sa), drop(sb);
  }
  exit(0);
}

TEST(PolrAddcoefStartupDeathTest, SumsAndEqualityThroughTheTable) { expect_child_passes(check); }

// The series polynomial of a numeric one (polplein for dense, polynome for
// sparse), with number cells.
coef series(const coef& p) {
  coef s = coef_zero();
  if (p.flag == BH_POLRDDBL) polr_convert_to_coef(s, coef2type<t_polrddbl>(p));
  else polr_convert_to_coef(s, coef2type<t_polrsdbl>(p));
  return s;
}
// x + y through the table, and through the mirror entry with the operands
// exchanged: the same cell; kept operands unchanged.
coef sum_both_orders(t_cctx* ctx, coef& x, coef& y) {
  coef x0 = copycoef(x), y0 = copycoef(y);
  coef r = add(ctx, x, 1, y, 1);
  coef m = add(ctx, y, 1, x, 1);
  if (!egal_t_coef(r, m) || !egal_t_coef(x, x0) || !egal_t_coef(y, y0)) exit(50);
  drop(m), drop(x0), drop(y0);
  return r;
}

void check_series(const char* home) {
  t_cctx* ctx = started(home);
  t_variable a("a"), b("b");
  t_variable* v = ctx->compareOrder(&a, &b) < 0 ? &a : &b;  // first in the order
  t_variable* w = v == &a ? &b : &a;
  for (bool dense : {true, false}) {
    auto pol = [&](t_variable* var, std::initializer_list<std::pair<int, double>> t) {
      if (!dense) return spol(var, t);
      t_polrddbl p;
      p.init_set(var, t.begin()->first, std::prev(t.end())->first);
      for (int d = p.getdegreemin(); d <= p.getdegreemax(); ++d) *p.getcoef(d) = 0;
      for (auto& [d, c] : t) *p.getcoef(d) = c;
      return move2coef(p);
    };
    const int skind = dense ? BH_POLP : BH_POLY;
    // same variable: (2 + v) + (1 - v) is the number 3
    {
      coef sp = pol(v, {{0, 2}, {1, 1}}), n = pol(v, {{0, 1}, {1, -1}});
      coef s = series(sp);
      if (s.flag != skind) exit(51);
      coef r = sum_both_orders(ctx, s, n);
      if (dblval(r) != 3) exit(52);
      drop(r), drop(sp), drop(s), drop(n);
    }
    // the series variable first: q goes unchanged into degree 0
    {
      coef sp = pol(v, {{2, 5}}), q = pol(w, {{0, 1}, {1, 1}});
      coef s = series(sp);
      coef r = sum_both_orders(ctx, s, q);
      if (r.flag != skind) exit(53);
      if (dense) {
        const polplein& P = coef2polp(r);
        if (P.var != v || P.degreemin != 0 || P.degreemax != 2) exit(54);
        if (!egal_t_coef(*P.getcoef(0), q) || P.getcoef(1)->flag != BH_ZERO || dblval(*P.getcoef(2)) != 5) exit(55);
      } else {
        const terme* t0 = coef2poly(r).getrootterm();
        if (!t0 || t0->deg != 0 || !egal_t_coef(t0->c, q) || !t0->next || t0->next->deg != 2) exit(56);
      }
      drop(r), drop(sp), drop(s), drop(q);
    }
    // the numeric variable first: its constant term plus the whole series
    // operand, or the series operand alone
    for (bool constant : {true, false}) {
      coef n = constant ? pol(v, {{0, 1}, {3, 2}}) : pol(v, {{1, 1}, {3, 2}});
      coef sp = pol(w, {{0, 7}, {1, 1}});
      coef s = series(sp);
      coef r = sum_both_orders(ctx, n, s);
      if (r.flag != skind) exit(57);
      coef want = copycoef(s);
      if (constant) {
        coef one = doublcoef(1);
        want = add(ctx, want, 0, one, 0);
      }
      const coef* c0 = dense ? coef2polp(r).getcoef(0) : &coef2poly(r).getrootterm()->c;
      if ((dense ? coef2polp(r).var : coef2poly(r).getvar()) != v || !egal_t_coef(*c0, want)) exit(58);
      drop(r), drop(n), drop(sp), drop(s), drop(want);
    }
    // the constant term cancels: trimmed, or the term removed
    {
      coef sp = pol(v, {{2, 5}}), q = pol(w, {{0, 1}, {1, 1}}), mq = pol(w, {{0, -1}, {1, -1}});
      coef s = series(sp);
      coef s2 = add(ctx, s, 0, q, 0);
      coef r = sum_both_orders(ctx, s2, mq);
      if (r.flag != skind) exit(59);
      if (dense && (coef2polp(r).degreemin != 2 || coef2polp(r).degreemax != 2)) exit(60);
      if (!dense && (coef2poly(r).getrootterm()->deg != 2 || coef2poly(r).getrootterm()->next)) exit(61);
      drop(r), drop(sp), drop(s2), drop(mq);
    }
  }
  exit(0);
}

TEST(PolrAddcoefStartupDeathTest, SumsWithSeriesPolynomials) { expect_child_passes(check_series); }


void check_constants(const char* home) {
  t_cctx* ctx = started(home);
  // a cell in both orders exactly where the grid has a sum, the default
  // elsewhere (the machine rationals meet no polynomial kind)
  const auto dflt = g_zlk_coef_vtable[56].add[56];
  for (auto& pk : kPolyKinds)
    for (int a : {pk.dense, pk.sparse}) {
      for (int c : kNumberKinds) {
        const bool grid = polr_promoted_kind(pk.number, c) >= 0;
        if ((g_zlk_coef_vtable[a].add[c] != dflt) != grid || (g_zlk_coef_vtable[c].add[a] != dflt) != grid) exit(10);
      }
      for (int c : {BH_RAT, BH_ZRAT})
        if (g_zlk_coef_vtable[a].add[c] != dflt || g_zlk_coef_vtable[c].add[a] != dflt) exit(11);
    }
  // a polynomial is never equal to a number, whatever the number's kind and
  // the order, and saying so is no error
  {
    t_variable v("v");
    for (auto& pk : kPolyKinds)
      for (int a : {pk.dense, pk.sparse}) {
        coef m = g_zlk_coef_vtable[a].crecoef((char)a, &v, 3);
        std::vector<int> numbers(std::begin(kNumberKinds), std::end(kNumberKinds));
        numbers.insert(numbers.end(), {BH_RAT, BH_ZRAT});
        for (int k : numbers) {
          coef n = coef_zero();
          n.flag = (eBHTypeCoef)k;  // the payload is never read: no number equals a polynomial
          int ab = -1, ba = -1;
          if (!quiet([&] { ab = coef_rec(m).cmpeq[k](&m, &n), ba = coef_rec(n).cmpeq[a](&n, &m); }) || ab != 0 ||
              ba != 0)
            exit(12);
        }
        drop(m);
      }
  }
  // p = 1 + x over GMP integers; p + 1/2 is rational, adding 1/2 again gives
  // an integer polynomial back; p + i is a Gaussian one
  t_variable x("x");
  t_polrdintmp p;
  p.init_set(&x, 0, 1);
  mpz_init_set_si(*p.getcoef(0), 1);
  mpz_init_set_si(*p.getcoef(1), 1);
  coef pc = move2coef(p);
  coef half = rathalf();
  if (pc.flag != BH_POLRDINTMP || half.flag != BH_RATMP) exit(20);
  coef q = add(ctx, pc, 1, half, 1);
  if (q.flag != BH_POLRDRATMP || mpq_cmp_si(*coef2type<t_polrdratmp>(q).getcoef(0), 3, 2) != 0) exit(21);
  coef q2 = add(ctx, half, 1, q, 0);
  if (q2.flag != BH_POLRDINTMP || mpz_cmp_si(*coef2type<t_polrdintmp>(q2).getcoef(0), 2) != 0) exit(22);
  coef i = gaussi();
  coef pi = add(ctx, pc, 0, i, 0);
  if (pi.flag != BH_POLRDZINTMP || pc.flag != BH_ZERO || i.flag != BH_ZERO) exit(23);
  const t_zintmp& c0 = *coef2type<t_polrdzintmp>(pi).getcoef(0);
  if (mpz_cmp_si(c0.re, 1) != 0 || mpz_cmp_si(c0.im, 1) != 0) exit(24);
  drop(half), drop(q2), drop(pi);
  exit(0);
}

TEST(PolrAddcoefStartupDeathTest, ConstantsOfEveryKindOfTheGrid) { expect_child_passes(check_constants); }

}  // namespace

namespace {
// A dense polynomial over v of class P holding the integer terms.
template <class P>
coef intpol(t_variable* v, std::initializer_list<std::pair<int, long>> t) {
  P p;
  p.init_set(v, t.begin()->first, std::prev(t.end())->first);
  for (int d = p.getdegreemin(); d <= p.getdegreemax(); ++d) polr_zero(*p.getcoef(d));
  for (auto& [d, c] : t) {
    if constexpr (std::is_same_v<typename P::elem_t, double>) *p.getcoef(d) = (double)c;
    else mpz_set_si(*p.getcoef(d), c);
  }
  coef r = coef_zero();
  polrdimm_castcoef_an(r, P::kind, &p);
  return r;
}

void check_kinds(const char* home) {
  t_cctx* ctx = started(home);
  // every ordered pair of two kinds of one family has a sum; across families
  // and with the interval kinds the default stays
  const auto dflt = g_zlk_coef_vtable[56].add[56];
  for (auto& p : kPolyKinds)
    for (auto& q : kPolyKinds) {
      if (p.dense == q.dense) continue;
      const bool grid = polr_promoted_kind(p.number, q.number) >= 0;
      if ((g_zlk_coef_vtable[p.dense].add[q.dense] != dflt) != grid) exit(10);
      if ((g_zlk_coef_vtable[p.sparse].add[q.sparse] != dflt) != grid) exit(11);
      if (g_zlk_coef_vtable[p.dense].add[q.sparse] != dflt) exit(12);
    }
  t_variable x("x"), y("y");
  t_variable* first = ctx->compareOrder(&x, &y) < 0 ? &x : &y;
  t_variable* later = first == &x ? &y : &x;
  // GMP integers plus the negated doubles: zero, both cells handed over
  {
    coef a = intpol<t_polrdintmp>(&x, {{0, 1}, {2, 3}}), b = intpol<t_polrddbl>(&x, {{0, -1}, {2, -3}});
    coef r = add(ctx, a, 0, b, 0);
    if (r.flag != BH_ZERO || a.flag != BH_ZERO || b.flag != BH_ZERO) exit(20);
  }
  // only the constant survives: a number of the promoted kind
  {
    coef a = intpol<t_polrdintmp>(&x, {{0, 1}, {2, 3}}), b = intpol<t_polrddbl>(&x, {{0, 1}, {2, -3}});
    coef r = add(ctx, a, 1, b, 1);
    if (dblval(r) != 2 || a.flag != BH_POLRDINTMP || b.flag != BH_POLRDDBL) exit(21);
    drop(a), drop(b);
  }
  // 34 + 28 gives 29, 28 + 25 gives 26: the promoted kind neither operand has
  {
    coef a = intpol<t_polrdintmp>(&x, {{0, 1}, {1, 1}}), h = rathalf(), zi = gaussi();
    coef rat = add(ctx, a, 1, h, 0);     // 3/2 + x, kind 34
    coef gauss = add(ctx, a, 1, zi, 0);  // (1+i) + x, kind 28
    if (rat.flag != BH_POLRDRATMP || gauss.flag != BH_POLRDZINTMP) exit(30);
    coef r = add(ctx, rat, 1, gauss, 1);
    if (r.flag != BH_POLRDZRATMP) exit(31);
    coef d = intpol<t_polrddbl>(&x, {{1, 1}});
    coef r2 = add(ctx, gauss, 1, d, 1);
    if (r2.flag != BH_POLRDZDBL) exit(32);
    drop(a), drop(rat), drop(gauss), drop(r), drop(d), drop(r2);
  }
  // two variables: the first variable outside; without a constant term the
  // later polynomial sits at degree 0 in its own kind
  for (int keepx : {0, 1}) {
    coef a = intpol<t_polrdintmp>(first, {{1, 2}}), b = intpol<t_polrddbl>(later, {{0, 1}, {1, 1}});
    coef b0 = copycoef(b);
    coef r = add(ctx, b, 1, a, keepx);
    if (r.flag != BH_POLP) exit(40);
    const polplein& P = coef2polp(r);
    if (P.var != first || P.degreemin != 0 || P.degreemax != 1 || !egal_t_coef(*P.getcoef(0), b0)) exit(41);
    if (!egal_t_coef(b, b0) || (keepx ? a.flag != BH_POLRDINTMP : a.flag != BH_ZERO)) exit(42);
    drop(r), drop(b), drop(b0);
    if (keepx) drop(a);
  }
  exit(0);
}
}  // namespace

TEST(PolrAddcoefStartupDeathTest, SumsAcrossKinds) { expect_child_passes(check_kinds); }
