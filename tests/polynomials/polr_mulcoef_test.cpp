// The product and power entries of the numeric polynomial kinds as the started
// kernel's table holds them: products that leave a number or narrow their kind,
// products over two variables becoming series polynomials, products by every
// number kind of the grid in both orders, pairs without an entry, and the
// square-and-multiply order of the generic power; long leaves of both storage
// forms against the schoolbook sums. Run in a child: start-up is once per
// process.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <optional>
#include <random>
#include <vector>
#include "coef/bool_struct.h"
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "coef/coefvtable.h"
#include "numbers/machine/machine.h"
#include "numbers/mpfr/mpfr.h"
#include "numbers/intervals/intervals.h"
#include "numbers/mp/mp.h"
#include "numbers/rows/rows.h"
#include "numbers/complex/complex.h"
#include "parallel/velta_grain.h"
#include "polynomials/polr_fmacc_testing.h"
#include "polynomials/polr_register.h"
#include "polynomials/polr_testing.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/recpoly/recpoly.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"

namespace {

t_cctx* started(const char* home) {
  setenv("HOME", home, 1);
  unsetenv("XDG_DATA_HOME");
  if (!zelk_init(1, 0)) exit(2);
  return t_cctx::getLocalCctx();
}
coef mul(t_cctx* ctx, coef& a, int ka, coef& b, int kb, int par = 0) {
  return coef_rec(a).mulnotr[(unsigned char)b.flag](ctx, &a, ka, &b, kb, par);
}
void drop(coef& c) { annulcoef(&c); }

// A dense or sparse polynomial of class P from (degree, re, im) terms; the
// cell as move2coef leaves it.
template <class P>
coef pol(t_variable* v, std::initializer_list<std::tuple<int, long, long>> t) {
  typedef typename P::elem_t T;
  auto set = [](T& c, long re, long im) {
    polr_zero(c);
    if constexpr (std::is_same_v<T, double>) c = (double)re;
    else if constexpr (std::is_same_v<T, complexe>) c = complexe{(double)re, (double)im};
    else if constexpr (std::is_same_v<T, __mpz_struct[1]>) mpz_set_si(c, re);
    else if constexpr (std::is_same_v<T, __mpq_struct[1]>) mpq_set_si(c, re, 2);  // halves
    else if constexpr (std::is_same_v<T, t_zintmp>) mpz_set_si(c.re, re), mpz_set_si(c.im, im);
  };
  P p;
  if constexpr (polr_isdense<P>) {
    p.init_set(v, std::get<0>(*t.begin()), std::get<0>(*std::prev(t.end())));
    for (int d = p.getdegreemin(); d <= p.getdegreemax(); ++d) polr_zero(*p.getcoef(d));
    for (auto& [d, re, im] : t) {
      clear(*p.getcoef(d));
      set(*p.getcoef(d), re, im);
    }
  } else {
    p.init_set(v, std::get<0>(*std::prev(t.end())), 0);
    typename P::node_t* last = nullptr;
    for (auto& [d, re, im] : t) set((last = p.insertnext(d, last))->c, re, im);
  }
  return move2coef(p);
}

void check_products(const char* home) {
  t_cctx* ctx = started(home);
  t_variable x("x"), y("y");
  t_variable* first = ctx->compareOrder(&x, &y) < 0 ? &x : &y;
  t_variable* later = first == &x ? &y : &x;
  // 2/x times 3x: the number 6, double from 25, GMP integer from 27
  {
    coef a = pol<t_polrddbl>(&x, {{-1, 2, 0}}), b = pol<t_polrddbl>(&x, {{1, 3, 0}});
    coef r = mul(ctx, a, 0, b, 0);
    if (r.flag != BH_DBL || coef2type<double>(r) != 6 || a.flag != BH_ZERO || b.flag != BH_ZERO) exit(10);
    coef c = pol<t_polrdintmp>(&x, {{-1, 2, 0}}), d = pol<t_polrdintmp>(&x, {{1, 3, 0}});
    coef s = mul(ctx, c, 1, d, 0);
    if (s.flag != BH_INTMP || d.flag != BH_ZERO || c.flag != BH_POLRDINTMP) exit(11);
    drop(s), drop(c);
  }
  // (x + i)(x - i) = x^2 + 1 narrows to the GMP integers, dense and sparse;
  // x/2 times 2x = x^2 narrows the rational product
  {
    coef a = pol<t_polrdzintmp>(&x, {{0, 0, 1}, {1, 1, 0}}), b = pol<t_polrdzintmp>(&x, {{0, 0, -1}, {1, 1, 0}});
    coef r = mul(ctx, a, 0, b, 0);
    const t_polrdintmp& p = coef2type<t_polrdintmp>(r);
    if (r.flag != BH_POLRDINTMP || mpz_cmp_si(*p.getcoef(0), 1) || mpz_sgn(*p.getcoef(1)) ||
        mpz_cmp_si(*p.getcoef(2), 1))
      exit(12);
    coef sa = pol<t_polrszintmp>(&x, {{0, 0, 1}, {1, 1, 0}}), sb = pol<t_polrszintmp>(&x, {{0, 0, -1}, {1, 1, 0}});
    coef sr = mul(ctx, sa, 1, sb, 1);
    if (sr.flag != BH_POLRSINTMP || sa.flag != BH_POLRSZINTMP) exit(13);
    coef h = pol<t_polrdratmp>(&x, {{1, 1, 0}}), t = pol<t_polrdintmp>(&x, {{1, 2, 0}});
    coef q = mul(ctx, h, 0, t, 0);
    if (q.flag != BH_POLRDINTMP || coef2type<t_polrdintmp>(q).getdegreemin() != 2) exit(14);
    drop(r), drop(sa), drop(sb), drop(sr), drop(q);
  }
  // two variables: a series polynomial in the first one whose coefficients
  // are polynomials in the later one; the copied operand handed over is left
  // as the zero kind, both orders
  for (int keep : {0, 1}) {
    coef a = pol<t_polrddbl>(first, {{0, 1, 0}, {2, 3, 0}}), b = pol<t_polrddbl>(later, {{1, 2, 0}});
    coef r = mul(ctx, b, 1, a, keep);
    if (r.flag != BH_POLP || coef2polp(r).var != first || coef2polp(r).degreemax != 2) exit(20);
    if (coef2polp(r).getcoef(2)->flag != BH_POLRDDBL || coef2polp(r).getcoef(1)->flag != BH_ZERO) exit(21);
    if (keep ? a.flag != BH_POLRDDBL : a.flag != BH_ZERO) exit(22);
    coef sa = pol<t_polrsdbl>(first, {{0, 1, 0}, {2, 3, 0}}), sb = pol<t_polrsdbl>(later, {{1, 2, 0}});
    coef s = mul(ctx, sa, keep, sb, keep);
    if (s.flag != BH_POLY || coef2poly(s).getvar() != first) exit(23);
    if (keep ? sa.flag != BH_POLRSDBL || sb.flag != BH_POLRSDBL : sa.flag != BH_ZERO || sb.flag != BH_ZERO) exit(24);
    drop(r), drop(b), drop(s);
    if (keep) drop(a), drop(sa), drop(sb);
  }
  // dense times sparse has no entry: the default's 516, zero, both released
  {
    coef a = pol<t_polrddbl>(&x, {{0, 1, 0}, {1, 1, 0}}), b = pol<t_polrsdbl>(&x, {{0, 1, 0}, {3, 1, 0}});
    zlk_seterrorflag(0);
    coef r = mul(ctx, a, 0, b, 0);
    if (r.flag != BH_ZERO || !zlk_errorflag()) exit(30);
    zlk_seterrorflag(0);
  }
  // products whose degrees leave 32 bits: error 705 and zero, the kernel lives
  {
    coef a = pol<t_polrsintmp>(&x, {{0, 1, 0}, {2000000000, 1, 0}});
    coef r = mul(ctx, a, 1, a, 1);
    if (r.flag != BH_ZERO || !zlk_errorflag()) exit(31);
    zlk_seterrorflag(0);
    drop(a);
  }
  exit(0);
}
TEST(PolrMulcoefStartupDeathTest, ProductsOfTwoPolynomials) { expect_child_passes(check_products); }

// A series polynomial times a numeric polynomial, whole, in both orders and
// with the leaf in the series' variable, a later or an earlier one: one value,
// the series form's kind, the handed-over operands left as the zero kind.
void check_series(const char* home) {
  t_cctx* ctx = started(home);
  t_variable s("s"), t("t");
  t_variable* first = ctx->compareOrder(&s, &t) < 0 ? &s : &t;
  t_variable* later = first == &s ? &t : &s;
  for (int dense : {1, 0})
    for (t_variable* v : {first, later}) {
      auto P = [&](t_variable* w, std::initializer_list<std::tuple<int, long, long>> terms) {
        return dense ? pol<t_polrddbl>(w, terms) : pol<t_polrsdbl>(w, terms);
      };
      auto series = [&](t_variable* w) {
        coef l = P(w, {{0, 1, 0}, {2, 3, 0}}), c;
        if (dense) polr_convert_to_coef(c, coef2type<t_polrddbl>(l));
        else polr_convert_to_coef(c, coef2type<t_polrsdbl>(l));
        drop(l);
        return c;
      };
      for (t_variable* lv : {first, later}) {
        coef a = series(v), b = P(lv, {{1, 2, 0}, {2, 1, 0}});
        coef a2 = series(v), b2 = P(lv, {{1, 2, 0}, {2, 1, 0}});
        coef r1 = mul(ctx, a, 0, b, 1), r2 = mul(ctx, b2, 0, a2, 1);
        const int want = dense ? BH_POLP : BH_POLY;
        if (r1.flag != want || r2.flag != want || !egal_t_coef(r1, r2) || zlk_errorflag()) exit(10 + dense);
        if (a.flag || b.flag == BH_ZERO || b2.flag || a2.flag == BH_ZERO) exit(12 + dense);
        drop(r1), drop(r2), drop(b), drop(a2);
      }
    }
  exit(0);
}
TEST(PolrMulcoefStartupDeathTest, SeriesPolynomialsTimesNumericPolynomials) { expect_child_passes(check_series); }

// A number of kind k holding 3 (complex kinds 3 + i).
coef number(int k) {
  static t_variable w("w");
  switch (k) {
    case BH_DBL: return doublcoef(3);
    case BH_ZDBL: return complcoef(complexe{3, 1});
    case BH_QUAD: return quadstack2coef(3);
    case BH_ZQUAD: return zquadstack2coef(zquad{3, 1});
    case BH_INTDBL: return intdbl2coef(intdbl_cree(3, 3));
    case BH_INTMP: return intmp_int2coef(3);
    case BH_RATMP: return ratmp_numden2coef(3, 2);
    case BH_FPMP: return fpmp_int2coef(3);
    case BH_ZINTMP: {
      t_zintmp z;
      mpz_init_set_si(z.re, 3);
      mpz_init_set_si(z.im, 1);
      return move2coef(z);
    }
    case BH_ZRATMP: {
      t_polrdzratmp p;
      p.init_set(&w, 0, 0);
      polr_zero(*p.getcoef(0));
      mpq_set_si(p.getcoef(0)->re, 3, 2);
      mpq_set_si(p.getcoef(0)->im, 1, 1);
      return move2coef(p);
    }
    case BH_ZFPMP: {
      t_polrdzfpmp p;
      p.init_set(&w, 0, 0);
      polr_zero(*p.getcoef(0));
      mpc_set_si_si(*p.getcoef(0), 3, 1, MPC_RNDNN);
      return move2coef(p);
    }
  }
  exit(90);
}


// v^3 held under kind P::kind (the bridge would narrow a complex 1).
template <class P>
coef cube(t_variable* v) {
  P p = polr_init_set1<P>(v, 3);
  coef c = coef_zero();
  polrdimm_castcoef_an(c, P::kind, &p);
  return c;
}
coef anycube(int k, t_variable* v) {
#define ZLK_POLR_CUBE(S, T, K)                            \
  if (k == BH_POLRD##K) return cube<t_polrd##S>(v); \
  if (k == BH_POLRS##K) return cube<t_polrs##S>(v);
  ZLK_POLR_NUMBERS(ZLK_POLR_CUBE)
#undef ZLK_POLR_CUBE
  exit(91);
}

void check_numbers(const char* home) {
  t_cctx* ctx = started(home);
  t_variable v("v");
  const auto dflt = g_zlk_coef_vtable[56].mulnotr[56];
  for (auto& pk : kPolyKinds)
    for (int dense : {1, 0}) {
      const int a = dense ? pk.dense : pk.sparse;
      for (int c : kNumberKinds) {
        const int rk = polr_promoted_kind(pk.number, c);
        if ((g_zlk_coef_vtable[a].mulnotr[c] != dflt) != (rk >= 0)) exit(10);
        if ((g_zlk_coef_vtable[c].mulnotr[a] != dflt) != (rk >= 0)) exit(11);
        if (rk < 0) continue;
        // v^3 has the coefficient 1: the product narrows one step to the
        // real kind when the number is real, to the integers from the
        // rationals when the number is an integer
        auto real = [](int k) -> int {
          switch (k) {
            case BH_ZDBL: return BH_DBL;
            case BH_ZINTMP: return BH_INTMP;
            case BH_ZRATMP: return BH_RATMP;
            case BH_ZFPMP: return BH_FPMP;
            case BH_ZQUAD: return BH_QUAD;
            default: return k;
          }
        };
        int nk = rk;
        if (real(c) == c) nk = real(rk);
        if (nk == rk && rk == BH_RATMP && c == BH_INTMP) nk = BH_INTMP;
        const int want = [&] {
          for (auto& q : kPolyKinds)
            if (q.number == nk) return dense ? q.dense : q.sparse;
          return -1;
        }();
        // v^3 times the number, in both orders and every keep pair: one
        // value, one kind
        for (int kp : {0, 1})
          for (int kn : {0, 1}) {
            coef p = anycube(a, &v);
            if (p.flag != a) exit(12);
            coef n1 = number(c), n2 = number(c), p2 = anycube(a, &v);
            coef r1 = mul(ctx, n1, kn, p, kp), r2 = mul(ctx, p2, kp, n2, kn);
            if (r1.flag != want || r2.flag != want || !egal_t_coef(r1, r2)) {
              fprintf(stderr, "pair %d %d: %d %d want %d\n", a, c, (int)r1.flag, (int)r2.flag, want);
              exit(13);
            }
            if ((kp ? p.flag != a : p.flag != BH_ZERO) || (kn ? n1.flag != c : n1.flag != BH_ZERO)) exit(14);
            drop(r1), drop(r2);
            if (kp) drop(p), drop(p2);
            if (kn) drop(n1), drop(n2);
          }
      }
    }
  exit(0);
}
TEST(PolrMulcoefStartupDeathTest, ProductsByEveryNumberOfTheGrid) { expect_child_passes(check_numbers); }

// The products the generic power asks of the table, as the degrees of their
// operands.
std::vector<std::pair<int, int>> g_calls;
std::remove_all_extents_t<decltype(t_coef_vtable::mulnotr)> g_mul2525;
coef counting(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par) {
  g_calls.push_back({coef2type<t_polrddbl>(*a).getdegreemax(), coef2type<t_polrddbl>(*b).getdegreemax()});
  return g_mul2525(ctx, a, ka, b, kb, par);
}

void check_powers(const char* home) {
  t_cctx* ctx = started(home);
  t_variable x("x");
  auto power = [&](coef a, unsigned n) { return coef_rec(a).power_ui(ctx, &a, 0, n); };
  // n = 0: the mode's 1, the double 1 in NUMDBL
  {
    coef r = power(pol<t_polrdintmp>(&x, {{0, 1, 0}, {1, 1, 0}}), 0);
    if (r.flag != BH_DBL || coef2type<double>(r) != 1) exit(10);
  }
  // (i + ix)^2 = -1 - 2x - x^2: a GMP integer polynomial
  {
    coef r = power(pol<t_polrdzintmp>(&x, {{0, 0, 1}, {1, 0, 1}}), 2);
    const t_polrdintmp& p = coef2type<t_polrdintmp>(r);
    if (r.flag != BH_POLRDINTMP || mpz_cmp_si(*p.getcoef(0), -1) || mpz_cmp_si(*p.getcoef(1), -2) ||
        mpz_cmp_si(*p.getcoef(2), -1))
      exit(11);
    drop(r);
  }
  // the generic entry: a^2, a^4, a^4 * a^2, the base as the first factor of
  // the result; the dense exact kinds ask no product
  {
    g_mul2525 = g_zlk_coef_vtable[BH_POLRDDBL].mulnotr[BH_POLRDDBL];
    g_zlk_coef_vtable[BH_POLRDDBL].mulnotr[BH_POLRDDBL] = counting;
    coef r = power(pol<t_polrddbl>(&x, {{0, 1, 0}, {1, 1, 0}}), 6);
    if (g_calls != std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {4, 2}}) exit(12);
    if (r.flag != BH_POLRDDBL || *coef2type<t_polrddbl>(r).getcoef(3) != 20) exit(13);
    drop(r);
    g_zlk_coef_vtable[BH_POLRDDBL].mulnotr[BH_POLRDDBL] = g_mul2525;
  }
  // a sparse GMP integer polynomial squared under NUMDBL stays exact
  {
    t_polrsintmp p;
    p.init_set(&x, 1, 0);
    auto* t0 = p.insertnext(0, nullptr);
    mpz_init_set_ui(t0->c, 1);
    mpz_mul_2exp(t0->c, t0->c, 60);
    mpz_add_ui(t0->c, t0->c, 1);
    mpz_init_set_ui(p.insertnext(1, t0)->c, 1);
    coef r = power(move2coef(p), 2);
    mpz_t want;
    mpz_init_set_ui(want, 1);
    mpz_mul_2exp(want, want, 60);
    mpz_add_ui(want, want, 1);
    mpz_mul(want, want, want);
    if (r.flag != BH_POLRSINTMP || mpz_cmp(coef2type<t_polrsintmp>(r).getrootterm()->c, want)) exit(14);
    mpz_clear(want);
    drop(r);
  }
  // one-term powers whose degree leaves 32 bits: 705, zero, the operand released
  for (int k : {BH_POLRDDBL, BH_POLRDINTMP, BH_POLRSDBL}) {
    coef m = g_zlk_coef_vtable[k].crecoef((char)k, &x, 1500000000);
    coef r = power(m, 2);
    if (r.flag != BH_ZERO || !zlk_errorflag()) exit(15);
    zlk_seterrorflag(0);
  }
  exit(0);
}
TEST(PolrMulcoefStartupDeathTest, PowersOfEveryEntry) { expect_child_passes(check_powers); }

// The truncated product entries: one variable cut at its order, two variables
// through the series engine, narrowed kinds.
void check_truncated(const char* home) {
  t_cctx* ctx = started(home);
  t_variable s("s"), t("t");
  t_variable* first = ctx->compareOrder(&s, &t) < 0 ? &s : &t;
  t_variable* later = first == &s ? &t : &s;
  auto multr = [&](coef& a, int ka, coef& b, int kb, const t_troncworkstack* w) {
    return coef_rec(a).multr[(unsigned char)b.flag](ctx, &a, ka, &b, kb, w, 0);
  };
  {
    t_trunc tr(*ctx, &s, 9);  // t not truncated
    // (i t)(i t) = -t^2, a double polynomial
    coef a = pol<t_polrdzdbl>(&t, {{1, 0, 1}}), b = pol<t_polrdzdbl>(&t, {{1, 0, 1}});
    coef r = multr(a, 1, b, 0, tr.W.get());
    if (r.flag != BH_POLRDDBL || *coef2type<t_polrddbl>(r).getcoef(2) != -1 || b.flag != BH_ZERO) exit(10);
    // (2t)(t/2) = t^2 over the integers, dense and sparse
    coef c = pol<t_polrdintmp>(&t, {{1, 2, 0}}), h = pol<t_polrdratmp>(&t, {{1, 1, 0}});
    coef q = multr(c, 0, h, 0, tr.W.get());
    if (q.flag != BH_POLRDINTMP || c.flag != BH_ZERO || h.flag != BH_ZERO) exit(11);
    coef sc = pol<t_polrsintmp>(&t, {{1, 2, 0}}), sh = pol<t_polrsratmp>(&t, {{1, 1, 0}});
    coef sq = multr(sc, 0, sh, 0, tr.W.get());
    if (sq.flag != BH_POLRSINTMP) exit(12);
    drop(a), drop(r), drop(q), drop(sq);
  }
  {
    t_trunc tr(*ctx, first, 5);
    // 2 + u^7 in the first variable, truncated at 5, times a polynomial in the
    // later one: the product 2y, a numeric polynomial and no series
    coef x = pol<t_polrsdbl>(first, {{0, 2, 0}, {7, 1, 0}}), y = pol<t_polrsdbl>(later, {{0, 1, 0}, {1, 1, 0}});
    coef r = multr(x, 0, y, 1, tr.W.get());
    if (r.flag != BH_POLRSDBL || coef2type<t_polrsdbl>(r).getvar() != later || x.flag != BH_ZERO) exit(20);
    if (coef2type<t_polrsdbl>(r).getrootterm()->c != 2) exit(21);
    // dense, two variables: a series polynomial in the first variable
    coef dx = pol<t_polrddbl>(first, {{0, 1, 0}, {2, 1, 0}}), dy = pol<t_polrddbl>(later, {{0, 1, 0}, {1, 1, 0}});
    coef d = multr(dy, 1, dx, 0, tr.W.get());
    if (d.flag != BH_POLP || coef2polp(d).var != first || dx.flag != BH_ZERO || dy.flag != BH_POLRDDBL) exit(22);
    // an order below the lowest degree: zero, both operands released
    coef ex = pol<t_polrddbl>(first, {{6, 1, 0}, {7, 1, 0}});
    coef e = multr(ex, 0, dy, 0, tr.W.get());
    if (e.flag != BH_ZERO || ex.flag != BH_ZERO || dy.flag != BH_ZERO) exit(23);
    drop(r), drop(y), drop(d);
  }
  {
    t_trunc tr(*ctx, &t, 1);
    // 2 times -5 + 7t^2 cut at 1 (dense: the zero cell of t kept by the
    // window): the number -10, no polynomial holding its constant alone,
    // dense and sparse, both orders
    for (int dense : {1, 0})
      for (int order : {0, 1}) {
        coef n = intmp_int2coef(2);
        coef p = dense ? pol<t_polrdintmp>(&t, {{0, -5, 0}, {2, 7, 0}}) : pol<t_polrsintmp>(&t, {{0, -5, 0}, {2, 7, 0}});
        coef r = order ? multr(p, 0, n, 0, tr.W.get()) : multr(n, 0, p, 0, tr.W.get());
        if (r.flag != BH_INTMP || mpz_cmp_si(*coef_ptr<t_intmpcell>(r), -10) || n.flag || p.flag)
          exit(30 + 2 * dense + order);
        drop(r);
      }
    // doubles: 1/2 times -5 + 7t^2, the double -2.5
    coef h = doublcoef(0.5), q = pol<t_polrddbl>(&t, {{0, -5, 0}, {2, 7, 0}});
    coef r = multr(h, 0, q, 0, tr.W.get());
    if (r.flag != BH_DBL || *reinterpret_cast<const double*>(r.data) != -2.5) exit(34);
  }
  exit(0);
}
TEST(PolrMulcoefStartupDeathTest, TruncatedProducts) { expect_child_passes(check_truncated); }

// dest += x*y of three polynomials of one kind: in place over one variable,
// through the product and the sum otherwise; and the front door's power of a
// series polynomial.
void check_fused(const char* home) {
  t_cctx* ctx = started(home);
  t_variable s("s"), t("t");
  t_variable* first = ctx->compareOrder(&s, &t) < 0 ? &s : &t;
  t_variable* later = first == &s ? &t : &s;
  auto fmacc = [&](coef& d, coef& a, int ka, coef& b, int kb) {
    coef_rec(a).fmaccnotr[(unsigned char)b.flag][(unsigned char)d.flag](ctx, &d, a, ka, b, kb, 0);
  };
  for (int dense : {1, 0}) {
    auto P = [&](t_variable* v, std::initializer_list<std::tuple<int, long, long>> terms) {
      return dense ? pol<t_polrdintmp>(v, terms) : pol<t_polrsintmp>(v, terms);
    };
    // (1 + t)(1 - t) into t^2: the number 1; into t^2 - 1: zero
    coef a = P(&t, {{0, 1, 0}, {1, 1, 0}}), b = P(&t, {{0, 1, 0}, {1, -1, 0}});
    coef d = P(&t, {{2, 1, 0}});
    fmacc(d, a, 1, b, 1);
    if (d.flag != BH_INTMP || mpz_cmp_si(*coef_ptr<t_intmpcell>(d), 1)) exit(10 + dense);
    drop(d);
    coef e = P(&t, {{0, -1, 0}, {2, 1, 0}});
    fmacc(e, a, 0, b, 0);
    if (e.flag != BH_ZERO || a.flag != BH_ZERO || b.flag != BH_ZERO) exit(12 + dense);
    // truncated below the lowest product degree: dest as it was, the factors
    // handed over released
    {
      t_trunc tr(*ctx, &t, 1);
      coef x = P(&t, {{1, 1, 0}, {2, 1, 0}}), y = P(&t, {{1, 1, 0}}), z = P(&t, {{0, 3, 0}, {5, 1, 0}});
      coef_rec(x).fmacctr[(unsigned char)y.flag][(unsigned char)z.flag](ctx, &z, x, 0, y, 0, tr.W.get(), 0);
      if (z.flag != (dense ? BH_POLRDINTMP : BH_POLRSINTMP) || x.flag != BH_ZERO || y.flag != BH_ZERO) exit(14 + dense);
      drop(z);
    }
    // dest in another variable: a series polynomial in both
    coef u = P(first, {{1, 1, 0}}), v = P(later, {{0, 1, 0}, {1, 1, 0}}), w = P(later, {{1, 2, 0}});
    fmacc(u, v, 1, w, 1);
    if (u.flag != (dense ? BH_POLP : BH_POLY)) exit(16 + dense);
    drop(u), drop(v), drop(w);
    // a number with a polynomial, both orders: 1 - 2t + 2t is the number 1,
    // the factors handed over left as the zero kind; number times number at
    // degree 0 of t; the factor in another variable: a series polynomial
    for (int order : {0, 1}) {
      coef n = intmp_int2coef(2), m = P(&t, {{1, 1, 0}}), f = P(&t, {{0, 1, 0}, {1, -2, 0}});
      if (order) fmacc(f, m, 0, n, 0);
      else fmacc(f, n, 0, m, 0);
      if (f.flag != BH_INTMP || mpz_cmp_si(*coef_ptr<t_intmpcell>(f), 1) || n.flag || m.flag) exit(30 + dense);
      drop(f);
    }
    coef n = intmp_int2coef(2), m = intmp_int2coef(3), f = P(&t, {{1, 1, 0}});
    fmacc(f, n, 1, m, 0);
    if (f.flag != (dense ? BH_POLRDINTMP : BH_POLRSINTMP) || n.flag != BH_INTMP || m.flag) exit(32 + dense);
    coef o = P(later, {{1, 1, 0}}), g = P(first, {{1, 1, 0}});
    fmacc(g, n, 0, o, 1);
    if (g.flag != (dense ? BH_POLP : BH_POLY) || n.flag || o.flag == BH_ZERO) exit(34 + dense);
    drop(f), drop(o), drop(g);
  }
  // a series polynomial through the front door's power: (1 + x)^3
  {
    coef one = copycoef(*ctx->get1());
    coef p = pol<t_polrsdbl>(&s, {{0, 1, 0}, {1, 1, 0}});
    coef e;
    polr_convert_to_coef(e, coef2type<t_polrsdbl>(p));
    coef r = power_ui(e, 3);
    if (r.flag != BH_POLY || zlk_errorflag()) exit(20);
    const terme* tm = coef2poly(r).getrootterm();
    double want[] = {1, 3, 3, 1};
    for (int k = 0; k < 4; ++k, tm = tm ? tm->next : tm)
      if (!tm || tm->deg != k || coef2dbl(tm->c) != want[k]) exit(21);
    drop(r), drop(p), drop(one);
  }
  exit(0);
}
TEST(PolrMulcoefStartupDeathTest, FusedProductsAndSeriesPowers) { expect_child_passes(check_fused); }

// dest += a*b of a series polynomial and a numeric polynomial into a series
// polynomial, all in one variable, against the product entry and the add row
// on random operands whose cells are numbers or polynomials in a later
// variable: whole, truncated in the variable, truncated in the later one,
// both orders, dense and sparse. Then a budget that cuts the product below
// dest's own top term, and two leaves or a leaf and a number into a sparse
// series.
template <class P>
coef randleaf(std::mt19937& g, t_variable* v) {
  std::uniform_int_distribution<int> val(-3, 3), deg(-2, 3), len(2, 4);
  std::vector<std::tuple<int, long, long>> t;
  int d = deg(g);
  for (int i = 0, n = len(g); i < n; ++i, d += 1 + (val(g) > 1)) {
    long k = 0;
    while (!k) k = val(g);
    t.emplace_back(d, k, 0);
  }
  P p;
  if constexpr (polr_isdense<P>) {
    p.init_set(v, std::get<0>(t.front()), std::get<0>(t.back()));
    for (int e = p.getdegreemin(); e <= p.getdegreemax(); ++e) polr_zero(*p.getcoef(e));
    for (auto& [e, re, im] : t) mpz_set_si(*p.getcoef(e), re);
  } else {
    p.init_set(v, std::get<0>(t.back()), 0);
    typename P::node_t* last = nullptr;
    for (auto& [e, re, im] : t) mpz_init_set_si((last = p.insertnext(e, last))->c, re);
  }
  return move2coef(p);
}
template <class P>
coef randseries(std::mt19937& g, t_variable* v, t_variable* w) {
  std::uniform_int_distribution<int> val(-3, 3), coin(0, 2);
  coef l = randleaf<P>(g, v), s;
  polr_convert_to_coef(s, coef2type<P>(l));
  drop(l);
  // some cells become polynomials in the later variable
  auto cell = [&](coef& c) {
    if (coin(g)) return;
    coef m = randleaf<P>(g, w);
    c = coef_rec(c).mulnotr[(unsigned char)m.flag](t_cctx::getLocalCctx(), &c, 0, &m, 0, 0);
  };
  if constexpr (polr_isdense<P>) {
    polplein& q = coef2polp(s);
    for (int e = q.degreemin; e <= q.degreemax; ++e) cell(*q.getcoef(e));
  } else {
    for (terme* t = coef2poly(s).getrootterm(); t; t = t->next) cell(t->c);
  }
  return s;
}
template <class P>
void fused_series_rounds(t_cctx* ctx, std::mt19937& g, t_variable* v, t_variable* w) {
  std::uniform_int_distribution<int> order(-1, 6), form(0, 2);
  for (int round = 0; round < 40; ++round) {
    const int f = form(g);  // 0 whole, 1 truncated in v, 2 truncated in w
    std::optional<t_trunc> tr;
    if (f) tr.emplace(*ctx, f == 1 ? v : w, order(g));
    const t_troncworkstack* W = tr ? tr->W.get() : nullptr;
    coef a = randseries<P>(g, v, w), b = randleaf<P>(g, v), d = randseries<P>(g, v, w);
    if (b.flag != P::kind) exit(40);
    coef a2 = copycoef(a), b2 = copycoef(b), d2 = copycoef(d);
    const bool swap = round % 2;
    coef& x = swap ? b : a;
    coef& y = swap ? a : b;
    if (W) coef_rec(x).fmacctr[(unsigned char)y.flag][(unsigned char)d.flag](ctx, &d, x, 0, y, 0, W, 0);
    else coef_rec(x).fmaccnotr[(unsigned char)y.flag][(unsigned char)d.flag](ctx, &d, x, 0, y, 0, 0);
    if (a.flag || b.flag) exit(41);
    coef p = W ? coef_rec(a2).multr[(unsigned char)b2.flag](ctx, &a2, 0, &b2, 0, W, 0) : mul(ctx, a2, 0, b2, 0);
    d2 = coef_rec(d2).add[(unsigned char)p.flag](ctx, &d2, 0, &p, 0, 0);
    if (!egal_t_coef(d, d2) || zlk_errorflag()) {
      fprintf(stderr, "kind %d round %d form %d\n", P::kind, round, f);
      exit(42);
    }
    drop(d), drop(d2);
  }
}

void check_fused_series(const char* home) {
  t_cctx* ctx = started(home);
  t_variable s("s"), t("t");
  t_variable* first = ctx->compareOrder(&s, &t) < 0 ? &s : &t;
  t_variable* later = first == &s ? &t : &s;
  std::mt19937 g(27205);
  fused_series_rounds<t_polrdintmp>(ctx, g, first, later);
  fused_series_rounds<t_polrsintmp>(ctx, g, first, later);
  // truncated at 3 in t: (1 + t)(1 + t + t^2 + t^3) into t^5 keeps t^5 and
  // forms no degree 4
  {
    t_trunc tr(*ctx, first, 3);
    coef x0 = pol<t_polrsdbl>(first, {{0, 1, 0}, {1, 1, 0}}), x;
    polr_convert_to_coef(x, coef2type<t_polrsdbl>(x0));
    coef y = pol<t_polrsdbl>(first, {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}});
    coef d0 = pol<t_polrsdbl>(first, {{5, 1, 0}}), d;
    polr_convert_to_coef(d, coef2type<t_polrsdbl>(d0));
    coef_rec(x).fmacctr[(unsigned char)y.flag][(unsigned char)d.flag](ctx, &d, x, 0, y, 1, tr.W.get(), 0);
    if (d.flag != BH_POLY || x.flag) exit(50);
    std::vector<std::pair<int, double>> got;
    for (const terme* n = coef2poly(d).getrootterm(); n; n = n->next) got.push_back({n->deg, coef2dbl(n->c)});
    if (got != std::vector<std::pair<int, double>>{{0, 1}, {1, 2}, {2, 2}, {3, 2}, {5, 1}}) exit(51);
    drop(x0), drop(y), drop(d0), drop(d);
  }
  // two leaves in the later variable into a series in the first: the
  // product lands at degree 0; a leaf and a number likewise
  {
    coef d0 = pol<t_polrsdbl>(first, {{1, 1, 0}, {2, 1, 0}}), d;
    polr_convert_to_coef(d, coef2type<t_polrsdbl>(d0));
    coef x = pol<t_polrsdbl>(later, {{0, 1, 0}, {1, 1, 0}}), y = pol<t_polrsdbl>(later, {{0, 1, 0}, {1, 1, 0}});
    coef_rec(x).fmaccnotr[(unsigned char)y.flag][(unsigned char)d.flag](ctx, &d, x, 1, y, 0, 0);
    const terme* n0 = coef2poly(d).getrootterm();
    if (d.flag != BH_POLY || n0->deg != 0 || n0->c.flag != BH_POLRSDBL || y.flag || x.flag != BH_POLRSDBL) exit(60);
    const t_polrsdbl& sq = coef2type<t_polrsdbl>(n0->c);
    if (sq.getrootterm()->c != 1 || sq.getrootterm()->next->c != 2 || sq.getrootterm()->next->next->c != 1) exit(61);
    coef k = doublcoef(-1);
    coef_rec(k).fmaccnotr[(unsigned char)x.flag][(unsigned char)d.flag](ctx, &d, k, 0, x, 0, 0);
    if (d.flag != BH_POLY || k.flag || x.flag) exit(62);
    coef e0 = pol<t_polrsdbl>(first, {{0, 1, 0}, {1, 1, 0}}), e, two = doublcoef(2);
    polr_convert_to_coef(e, coef2type<t_polrsdbl>(e0));
    coef_rec(e0).fmaccnotr[(unsigned char)two.flag][(unsigned char)e.flag](ctx, &e, e0, 1, two, 1, 0);
    // 1 + s + 2(1 + s) = 3 + 3s, the number cells added into the nodes
    const terme* m = coef2poly(e).getrootterm();
    if (e.flag != BH_POLY || coef2dbl(m->c) != 3 || coef2dbl(m->next->c) != 3) exit(63);
    drop(d0), drop(d), drop(e0), drop(e);
  }
  exit(0);
}
TEST(PolrMulcoefStartupDeathTest, FusedSeriesAndNumericPolynomials) { expect_child_passes(check_fused_series); }


// ---- long leaves of both modes against the schoolbook sums ----
// The product entry of two sparse leaves (the mode POLYV's) and of two dense
// ones of the same numbers (POLPV's), integers, fractions and doubles, at
// lengths on both sides of the packed product's, the transforms' and the
// sparse dispatch's limits, as runs and with small and large gaps, on 1, 4
// and 8 workers; the sparse fractions' sums are cut into ranges for the
// workers from a few hundred sums on (lowered from the kernel's least), so that
// several ranges, some empty, build the result, with sums of one word and
// of two. Exact cells equal the schoolbook sums (made over each operand's
// common denominator); doubles of small whole numbers do too, since the
// transforms give them exactly; other doubles agree bit for bit between the
// modes on runs, where both take one road, with gaps or on a lattice those of the sparse
// loops (whichever road forms them), and between the worker counts and the
// transforms of the exact sums (FFTW's plans, the kernel's own) everywhere. One fixed seed and one fresh one, printed with the failing
// case.
enum t_leafkind { L_INT, L_RAT, L_DBL };
struct t_leafcase {
  t_leafkind kind;
  int na, nb;
  int gap;    // largest gap between the degrees of two terms (0: a run)
  int bits;   // numerators' size; doubles: 0 for fractions in (-1, 1)
  int dbits;  // denominators' size (fractions), 0 for 1 to 6
  int step = 1;  // every degree a multiple of it
};
struct t_randleaf {
  std::vector<int> deg;
  std::vector<__mpq_struct> q;  // exact values (doubles: the double's value)
  std::vector<double> d;
  ~t_randleaf() {
    for (auto& v : q) mpq_clear(&v);
  }
};
void randleaf(t_randleaf& L, const t_leafcase& c, int n, std::mt19937_64& g) {
  std::uniform_int_distribution<int> gap(0, c.gap), start(-3, 3), small(1, 6);
  std::uniform_real_distribution<double> U(-1, 1);
  gmp_randstate_t st;
  gmp_randinit_default(st);
  gmp_randseed_ui(st, g());
  L.q.resize((size_t)n);
  int d = start(g);
  for (int i = 0; i < n; ++i, d += 1 + gap(g)) {
    L.deg.push_back(d * c.step);
    __mpq_struct* v = &L.q[(size_t)i];
    mpq_init(v);
    if (c.kind == L_DBL) {
      double x = c.bits ? (double)((int64_t)(g() % (2ull << c.bits)) - (int64_t)(1ull << c.bits)) : U(g);
      if (x == 0) x = 1;
      L.d.push_back(x);
      mpq_set_d(v, x);
      continue;
    }
    do mpz_urandomb(mpq_numref(v), st, (mp_bitcnt_t)c.bits);
    while (!mpz_sgn(mpq_numref(v)));
    if (g() & 1) mpz_neg(mpq_numref(v), mpq_numref(v));
    if (c.kind == L_RAT) {
      if (c.dbits) mpz_urandomb(mpq_denref(v), st, (mp_bitcnt_t)c.dbits), mpz_add_ui(mpq_denref(v), mpq_denref(v), 1);
      else mpz_set_ui(mpq_denref(v), (unsigned long)small(g));
      mpq_canonicalize(v);
    }
  }
  gmp_randclear(st);
}
// The leaf of class P holding L.
template <class P>
coef leafof(t_variable* v, const t_randleaf& L) {
  using T = typename P::elem_t;
  auto set = [&](T& c, size_t i) {
    polr_zero(c);
    if constexpr (std::is_same_v<T, double>) c = L.d[i];
    else if constexpr (std::is_same_v<T, __mpz_struct[1]>) mpz_set(c, mpq_numref(&L.q[i]));
    else mpq_set(c, &L.q[i]);
  };
  P p;
  if constexpr (polr_isdense<P>) {
    p.init_set(v, L.deg.front(), L.deg.back());
    for (int d = p.getdegreemin(); d <= p.getdegreemax(); ++d) polr_zero(*p.getcoef(d));
    for (size_t i = 0; i < L.deg.size(); ++i) {
      clear(*p.getcoef(L.deg[i]));
      set(*p.getcoef(L.deg[i]), i);
    }
  } else {
    p.init_set(v, L.deg.back(), 0);
    typename P::node_t* last = nullptr;
    for (size_t i = 0; i < L.deg.size(); ++i) set((last = p.insertnext(L.deg[i], last))->c, i);
  }
  return move2coef(p);
}
// v in base 16, in a buffer of ours (the kernel's GMP allocator is not the C
// library's).
std::string hexof(const __mpq_struct* v) {
  std::string b(mpz_sizeinbase(mpq_numref(v), 16) + mpz_sizeinbase(mpq_denref(v), 16) + 3, '\0');
  mpq_get_str(b.data(), 16, v);
  b.resize(strlen(b.c_str()));
  return b;
}
// The non-zero cells of a product of the leaf kinds, as (degree, exact value)
// and, for doubles, their bits; false for another kind.
struct t_cells {
  std::vector<int> deg;
  std::vector<std::string> val;
  std::vector<uint64_t> bits;
};
template <class P>
void cellsof(const coef& r, t_cells& out) {
  for (auto it = coef2type<P>(r).getiter(); it.end(); it.next()) {
    const auto& c = *it.getcoef();
    using T = typename P::elem_t;
    if constexpr (polr_isdense<P>)
      if (zlk_iszero(c)) continue;
    out.deg.push_back(it.getdegree());
    mpq_t t;
    mpq_init(t);
    if constexpr (std::is_same_v<T, double>) {
      mpq_set_d(t, c);
      uint64_t b;
      memcpy(&b, &c, sizeof b);
      out.bits.push_back(b);
    } else if constexpr (std::is_same_v<T, __mpz_struct[1]>) {
      mpq_set_z(t, c);
    } else {
      mpq_set(t, c);
    }
    out.val.push_back(hexof(t));
    mpq_clear(t);
  }
}
bool cells(const coef& r, t_cells& out) {
  switch (r.flag) {
    case BH_POLRSINTMP: return cellsof<t_polrsintmp>(r, out), true;
    case BH_POLRSRATMP: return cellsof<t_polrsratmp>(r, out), true;
    case BH_POLRSDBL: return cellsof<t_polrsdbl>(r, out), true;
    case BH_POLRDINTMP: return cellsof<t_polrdintmp>(r, out), true;
    case BH_POLRDRATMP: return cellsof<t_polrdratmp>(r, out), true;
    case BH_POLRDDBL: return cellsof<t_polrddbl>(r, out), true;
    default: return false;
  }
}
// The sums of two leaves of doubles as the sparse loops form them: a's terms
// outer, each product rounded, then the sum; the cells that stay non-zero.
t_cells loopsums(const t_randleaf& a, const t_randleaf& b) {
  const int lo = a.deg.front() + b.deg.front(), hi = a.deg.back() + b.deg.back();
  std::vector<double> sum((size_t)(hi - lo + 1), 0.0);
  for (size_t i = 0; i < a.d.size(); ++i)
    for (size_t j = 0; j < b.d.size(); ++j) {
      double& s = sum[(size_t)(a.deg[i] + b.deg[j] - lo)];
      s = s + a.d[i] * b.d[j];
    }
  t_cells out;
  for (size_t k = 0; k < sum.size(); ++k)
    if (sum[k] != 0) {
      uint64_t bits;
      memcpy(&bits, &sum[k], sizeof bits);
      out.deg.push_back(lo + (int)k);
      out.bits.push_back(bits);
    }
  return out;
}
// The schoolbook sums of a*b over each operand's common denominator.
t_cells schoolbook(const t_randleaf& a, const t_randleaf& b) {
  auto scaled = [](const t_randleaf& L, mpz_t den, std::vector<__mpz_struct>& num) {
    mpz_set_ui(den, 1);
    for (auto& v : L.q) mpz_lcm(den, den, mpq_denref(&v));
    num.resize(L.q.size());
    for (size_t i = 0; i < L.q.size(); ++i) {
      mpz_init(&num[i]);
      mpz_divexact(&num[i], den, mpq_denref(&L.q[i]));
      mpz_mul(&num[i], &num[i], mpq_numref(&L.q[i]));
    }
  };
  mpz_t da, db;
  mpz_init(da), mpz_init(db);
  std::vector<__mpz_struct> na, nb;
  scaled(a, da, na), scaled(b, db, nb);
  const int lo = a.deg.front() + b.deg.front(), hi = a.deg.back() + b.deg.back();
  std::vector<__mpz_struct> sum((size_t)(hi - lo + 1));
  for (auto& z : sum) mpz_init(&z);
  for (size_t i = 0; i < na.size(); ++i)
    for (size_t j = 0; j < nb.size(); ++j) mpz_addmul(&sum[(size_t)(a.deg[i] + b.deg[j] - lo)], &na[i], &nb[j]);
  t_cells out;
  mpq_t t;
  mpq_init(t);
  mpz_mul(da, da, db);
  for (size_t k = 0; k < sum.size(); ++k) {
    if (mpz_sgn(&sum[k])) {
      mpq_set_num(t, &sum[k]);
      mpq_set_den(t, da);
      mpq_canonicalize(t);
      out.deg.push_back(lo + (int)k);
      out.val.push_back(hexof(t));
    }
  }
  mpq_clear(t);
  for (auto* v : {&na, &nb, &sum})
    for (auto& z : *v) mpz_clear(&z);
  mpz_clear(da), mpz_clear(db);
  return out;
}
template <class D, class S>
bool leafproducts(t_cctx* ctx, t_variable* x, const t_randleaf& a, const t_randleaf& b, t_cells& dense,
                  t_cells& sparse) {
  coef ad = leafof<D>(x, a), bd = leafof<D>(x, b), as = leafof<S>(x, a), bs = leafof<S>(x, b);
  // the workers allowed as a statement's product allows them
  const int par = ctx->couldbeparallel() ? 1 : 0;
  coef rd = mul(ctx, ad, 0, bd, 0, par), rs = mul(ctx, as, 0, bs, 0, par);
  const bool ok = cells(rd, dense) && cells(rs, sparse) &&
                  (rs.flag == BH_POLRSINTMP || rs.flag == BH_POLRSRATMP || rs.flag == BH_POLRSDBL);
  drop(rd), drop(rs);
  return ok;
}
void check_long_leaves(const char* home) {
  t_cctx* ctx = started(home);
  t_variable x("x");
  const t_leafcase cases[] = {
      // below and above the packed product's limits, then the transforms'
      {L_INT, 5, 7, 0, 10, 0},      {L_INT, 12, 40, 0, 10, 0},   {L_INT, 300, 290, 0, 10, 0},
      {L_INT, 300, 290, 0, 40, 0},  {L_INT, 300, 290, 2, 61, 0}, {L_INT, 80, 60, 0, 100, 0},
      // past the sparse dispatch's arrays (2,000 terms between the operands)
      {L_INT, 700, 1400, 0, 10, 0}, {L_INT, 700, 1400, 2, 30, 0}, {L_INT, 600, 500, 40, 10, 0},
      {L_RAT, 5, 7, 0, 10, 0},      {L_RAT, 12, 40, 0, 10, 0},   {L_RAT, 300, 290, 0, 10, 0},
      {L_RAT, 40, 30, 0, 10, 40},   {L_RAT, 700, 1400, 0, 10, 0}, {L_RAT, 700, 1400, 2, 20, 0},
      {L_RAT, 600, 500, 40, 10, 0},
      // through the ranges: sums past a word once reduced, with gaps too,
      // and many ranges; numerators whose transforms take two shifts, the
      // workers' transforms sharing the arrays
      {L_RAT, 700, 1400, 0, 40, 0}, {L_RAT, 1100, 1000, 2, 28, 0}, {L_RAT, 1200, 1300, 0, 10, 0},
      {L_RAT, 1200, 1300, 0, 15, 0},
      // doubles of whole numbers: of 10 bits the transforms' sums are exact,
      // of 20 they lie within the rows' bound
      {L_DBL, 5, 7, 0, 10, 0},      {L_DBL, 300, 290, 0, 10, 0}, {L_DBL, 700, 1400, 0, 10, 0},
      {L_DBL, 700, 1400, 2, 10, 0}, {L_DBL, 600, 500, 40, 10, 0}, {L_DBL, 700, 1400, 0, 20, 0},
      {L_DBL, 700, 1400, 2, 20, 0},
      {L_DBL, 5, 7, 0, 0, 0},       {L_DBL, 300, 290, 0, 0, 0},  {L_DBL, 700, 1400, 0, 0, 0},
      {L_DBL, 700, 1400, 2, 0, 0},  {L_DBL, 1200, 1300, 0, 0, 0},
      // gaps in operands long enough for the transform over their spans:
      // whole numbers it gives exactly take it, the others the loops
      {L_DBL, 2000, 2200, 2, 10, 0}, {L_DBL, 2600, 1900, 1, 8, 0}, {L_DBL, 2000, 2200, 2, 30, 0},
      {L_DBL, 2000, 2200, 2, 0, 0},
      // degrees on a lattice of a step above 1, gaps in it too, short and
      // past the dispatch's arrays
      {L_DBL, 300, 250, 0, 0, 0, 40}, {L_DBL, 300, 250, 0, 10, 0, 40}, {L_DBL, 200, 150, 1, 0, 0, 12},
      {L_DBL, 1200, 1000, 0, 0, 0, 9}, {L_DBL, 1200, 1000, 0, 20, 0, 3},
  };
  const uint64_t seeds[] = {169, std::random_device{}()};
  const int saved = zlk_get_gcpu();
  const int64_t least = g_zlk_kron_partsleast, range = g_zlk_kron_partsrange, grain = VELTA_getgrain();
  g_zlk_kron_partsleast = 200, g_zlk_kron_partsrange = 150;
  g_zlk_kron_fft = eKronFft::always;  // the ranges come from the transform, planned or not
  VELTA_setgrain(0);  // helpers for every range, however small
  for (uint64_t seed : seeds) {
    std::mt19937_64 g(seed);
    int at = 0;
    for (const t_leafcase& c : cases) {
      ++at;
      t_randleaf a, b;
      randleaf(a, c, c.na, g);
      randleaf(b, c, c.nb, g);
      const bool exact = c.kind != L_DBL || (c.bits && c.bits <= 10);
      const t_cells want = exact ? schoolbook(a, b) : t_cells();
      const bool run = !c.gap && c.step == 1;
      const t_cells loops = c.kind == L_DBL && !run ? loopsums(a, b) : t_cells();
      t_cells first;
      // exact sums on FFTW's plans and on the kernel's own transform, as the
      // rule takes them (a length's first product on its own) and always
      const std::pair<int, eFftOwn> runs[] = {
          {1, eFftOwn::never}, {1, eFftOwn::always}, {4, eFftOwn::rule}, {8, eFftOwn::always}};
      for (auto [workers, own] : runs) {
        zlk_set_gcpu(workers);
        g_zlk_dbl_fftown = own;
        t_cells dense, sparse;
        const uint64_t splits = g_zlk_kron_split_count.load();
        bool ok = c.kind == L_INT   ? leafproducts<t_polrdintmp, t_polrsintmp>(ctx, &x, a, b, dense, sparse)
                  : c.kind == L_RAT ? leafproducts<t_polrdratmp, t_polrsratmp>(ctx, &x, a, b, dense, sparse)
                                    : leafproducts<t_polrddbl, t_polrsdbl>(ctx, &x, a, b, dense, sparse);
        const char* why = !ok ? "kind" : nullptr;
        if (!why && exact && (dense.deg != want.deg || dense.val != want.val)) why = "dense against the schoolbook";
        if (!why && exact && (sparse.deg != want.deg || sparse.val != want.val)) why = "sparse against the schoolbook";
        if (!why && c.kind == L_DBL && run && (sparse.deg != dense.deg || sparse.bits != dense.bits))
          why = "sparse against dense, bits";
        if (!why && c.kind == L_DBL && !run && (sparse.deg != loops.deg || sparse.bits != loops.bits))
          why = "sparse with gaps against the loops' sums, bits";
        g_zlk_dbl_fftown = eFftOwn::rule;
        if (!why && workers == 1 && own == eFftOwn::never) first = sparse;
        if (!why && (sparse.deg != first.deg || sparse.val != first.val || sparse.bits != first.bits))
          why = "more workers against 1";
        // long sparse fractions of word parts take the ranges on workers, and
        // only there: past the dispatch's arrays, their spans packed
        const bool cut = c.kind == L_RAT && workers > 1 && !c.dbits && c.na >= 256 && c.nb >= 256 &&
                         c.na + c.nb > 2000 && c.gap <= 2;
        if (!why && g_zlk_kron_split_count.load() - splits != (uint64_t)cut)
          why = "the ranges on workers taken where they should not be, or not taken";
        if (why) {
          fprintf(stderr, "seed %llu, case %d (kind %d, %d x %d terms, gap %d, %d bits), %d workers, own road %d: %s\n",
                  (unsigned long long)seed, at, (int)c.kind, c.na, c.nb, c.gap, c.bits, workers, (int)own, why);
          exit(70);
        }
      }
    }
  }
  zlk_set_gcpu(saved);
  g_zlk_kron_partsleast = least, g_zlk_kron_partsrange = range;
  g_zlk_kron_fft = eKronFft::rule;
  VELTA_setgrain(grain);
  exit(0);
}
TEST(PolrMulcoefStartupDeathTest, LongLeavesOfBothModesGiveTheSchoolbookSums) {
  expect_child_passes(check_long_leaves);
}

// Powers of random leaves through the table's power entry of each kind
// against the plain product road, the base multiplied in n - 1 times: dense
// and sparse; integers, fractions and doubles; one term to thousands, runs and
// gaps; exponents from 0 on, high ones for short bases (the recurrence's
// side), on 1 and 4 workers. Exact cells equal the products' cells; doubles of
// small whole numbers too (every sum exact on both roads), and the powers of
// other doubles are the same bits on 4 workers as on 1. One fixed seed and one
// fresh one, printed with the failing case.
struct t_powcase {
  t_leafkind kind;
  int n, gap, bits;
  unsigned most;  // exponents 0 to most
};
void check_powers_against_products(const char* home) {
  t_cctx* ctx = started(home);
  t_variable x("x");
  const t_powcase cases[] = {
      {L_INT, 1, 0, 20, 9},    {L_INT, 2, 0, 3, 70},    {L_INT, 5, 1, 10, 40},   {L_INT, 9, 0, 30, 30},
      {L_INT, 33, 0, 10, 70},  {L_INT, 40, 0, 10, 8},   {L_INT, 300, 3, 10, 4},  {L_INT, 2000, 0, 10, 2},
      {L_RAT, 1, 0, 10, 5},    {L_RAT, 3, 0, 10, 40},   {L_RAT, 17, 1, 10, 36},  {L_RAT, 600, 0, 10, 3},
      {L_DBL, 1, 0, 3, 6},     {L_DBL, 3, 0, 3, 12},    {L_DBL, 64, 2, 3, 5},    {L_DBL, 2000, 0, 3, 3},
      {L_DBL, 1500, 40, 3, 3}, {L_DBL, 20, 0, 0, 12},   {L_DBL, 2000, 0, 0, 3},  {L_DBL, 1500, 40, 0, 2},
  };
  const uint64_t seeds[] = {311, std::random_device{}()};
  const int saved = zlk_get_gcpu();
  for (uint64_t seed : seeds) {
    std::mt19937_64 g(seed);
    int at = 0;
    for (const t_powcase& c : cases) {
      ++at;
      t_randleaf a;
      randleaf(a, {c.kind, c.n, c.n, c.gap, c.bits, 0}, c.n, g);
      // a product of one term of degree 0 is a number: one term stays above it
      if (c.n == 1) a.deg[0] = 1 + (int)(g() % 5);
      const unsigned n = (unsigned)(g() % (c.most + 1));
      auto fail = [&](int workers, const char* why) {
        fprintf(stderr, "seed %llu, case %d (kind %d, %d terms, gap %d, %d bits), n %u, %d workers: %s\n",
                (unsigned long long)seed, at, (int)c.kind, c.n, c.gap, c.bits, n, workers, why);
        exit(71);
      };
      // the product road: the base times itself, n - 1 products
      auto byproducts = [&](auto form, t_cells& out) {
        using P = decltype(form);
        coef base = leafof<P>(&x, a), r = copycoef(base);
        for (unsigned i = 1; i < n; ++i) r = mul(ctx, r, 0, base, 1, ctx->couldbeparallel() ? 1 : 0);
        const bool ok = cells(r, out);
        drop(r), drop(base);
        return ok;
      };
      auto bypower = [&](auto form, t_cells& out) {
        using P = decltype(form);
        coef base = leafof<P>(&x, a);
        coef r = coef_rec(base).power_ui(ctx, &base, 0, n);
        if (n == 0) return r.flag == BH_DBL && coef2type<double>(r) == 1;  // the context's 1
        const bool ok = cells(r, out);
        drop(r);
        return ok;
      };
      const bool exact = c.kind != L_DBL || c.bits;
      t_cells first[2];
      for (int workers : {1, child_workers(4)}) {
        zlk_set_gcpu(workers);
        t_cells want, pd, ps;
        bool ok;
        if (c.kind == L_INT)
          ok = bypower(t_polrdintmp(), pd) && bypower(t_polrsintmp(), ps) && (n == 0 || byproducts(t_polrdintmp(), want));
        else if (c.kind == L_RAT)
          ok = bypower(t_polrdratmp(), pd) && bypower(t_polrsratmp(), ps) && (n == 0 || byproducts(t_polrdratmp(), want));
        else
          ok = bypower(t_polrddbl(), pd) && bypower(t_polrsdbl(), ps) && (n == 0 || byproducts(t_polrddbl(), want));
        if (!ok) fail(workers, n == 0 ? "n = 0 is not the number 1" : "kind");
        if (exact && (pd.deg != want.deg || pd.val != want.val)) fail(workers, "dense power against the products");
        if (exact && (ps.deg != want.deg || ps.val != want.val)) fail(workers, "sparse power against the products");
        if (workers == 1) first[0] = pd, first[1] = ps;
        if (pd.deg != first[0].deg || pd.val != first[0].val || pd.bits != first[0].bits)
          fail(workers, "dense power on more workers against 1");
        if (ps.deg != first[1].deg || ps.val != first[1].val || ps.bits != first[1].bits)
          fail(workers, "sparse power on more workers against 1");
      }
    }
  }
  zlk_set_gcpu(saved);
  exit(0);
}
TEST(PolrMulcoefStartupDeathTest, PowersOfRandomLeavesEqualTheProducts) {
  expect_parallel_child_passes(check_powers_against_products);
}

}  // namespace
