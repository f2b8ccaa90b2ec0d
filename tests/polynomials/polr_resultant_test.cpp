// Univariate resultants through the table: the worked values of each path
// (subresultants over the integers, rationals with their denominators
// cleared, Sylvester determinants in doubles, quads and intervals), the sign
// rule for exchanged operands, common factors, and random integer pairs where
// the subresultant path, the exact Sylvester determinant and the double one
// agree. The pseudo-remainder it steps with has its own cases. Run in a child
// of a started kernel.
#include <gtest/gtest.h>
#include <gmp.h>
#include <gmpxx.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/machine/machine.h"
#include "numbers/mp/mp.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_resultant.h"
#include "polynomials/polr_monomial.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/recpoly.h"
#include "runtime/standin.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"

namespace {


typedef std::vector<long> t_c;  // from degree 0 up
// The dense polynomial of class P with these integer values, under P's kind.
template <class P>
coef make(t_variable* v, const t_c& c) {
  P p;
  p.init_set(v, 0, (int)c.size() - 1);
  for (size_t d = 0; d < c.size(); ++d) {
    auto& x = *p.getcoef((int)d);
    typedef typename P::elem_t T;
    if constexpr (std::is_same_v<T, double>) x = (double)c[d];
    else if constexpr (std::is_same_v<T, __mpz_struct[1]>) mpz_init_set_si(x, c[d]);
    else if constexpr (std::is_same_v<T, __mpq_struct[1]>) mpq_init(x), mpq_set_si(x, c[d], 1);
    else if constexpr (std::is_same_v<T, t_dbiasinterval>) x = {(double)c[d], (double)c[d]};
  }
  coef r = coef_zero();
  polrdimm_castcoef_an(r, P::kind, &p);
  return r;
}
coef res(t_cctx* ctx, const coef& a, const coef& b) {
  return coef_rec(a).resultant_univariate_samevar[(unsigned char)b.flag](ctx, &a, &b);
}
// Res(p, q) with p of class A and q of class B; the operands released.
template <class A, class B>
coef resof(t_cctx* ctx, t_variable* x, const t_c& p, const t_c& q) {
  coef a = make<A>(x, p), b = make<B>(x, q);
  coef r = res(ctx, a, b);
  annulcoef(&a), annulcoef(&b);
  return r;
}
// A result's value as a rational text, and its kind.
std::string value(const coef& c) {
  switch (c.flag) {
    case BH_ZERO: return "0";
    case BH_INTMP: return mpz_class(intmpof(c)).get_str();
    case BH_RATMP: return mpq_class(ratmpof(c)).get_str();
    default: return std::to_string(coef2dbl(c));
  }
}

void check_worked(t_cctx* ctx, t_variable* x) {
  struct {
    t_c a, b;
    const char* ab;  // Res(a, b); Res(b, a) follows the sign rule
    bool swapsign;
  } const rows[] = {
      {{-6, 11, -6, 1}, {1, 1}, "24", true},
      {{2, 0, 2}, {-3, 3}, "36", false},
      {{-2, 1, 1}, {-3, 2, 1}, "0", false},  // (x - 1)(x + 2), (x - 1)(x + 3)
      {{1, 0, 1}, {-1, 1}, "2", false},
      {{-1, 1}, {-2, 1}, "-1", true},
      {{0, 0, 1}, {-1, 1}, "1", false},
      {{0, 0, 1}, {0, 1}, "0", false},
  };
  for (auto& r : rows)
    for (int swap : {0, 1}) {
      std::string want = r.ab;
      if (swap && r.swapsign && want != "0") want = want[0] == '-' ? want.substr(1) : "-" + want;
      const t_c& p = swap ? r.b : r.a;
      const t_c& q = swap ? r.a : r.b;
      // integers (subresultants), rationals (cleared), integer against rational
      coef results[] = {
          resof<t_polrdintmp, t_polrdintmp>(ctx, x, p, q),
          resof<t_polrdratmp, t_polrdratmp>(ctx, x, p, q),
          resof<t_polrdintmp, t_polrdratmp>(ctx, x, p, q),
          resof<t_polrdratmp, t_polrdintmp>(ctx, x, p, q),
      };
      for (auto& c : results) {
        if (value(c) != want || (want == "0" ? c.flag != BH_ZERO : c.flag != BH_INTMP))
          child_fail(10, "exact " + value(c) + " kind " + std::to_string((int)c.flag) + ", want " + want);
        annulcoef(&c);
      }
      // doubles and quads give a double, intervals an interval even for 0
      coef d = resof<t_polrddbl, t_polrddbl>(ctx, x, p, q);
      coef dq = resof<t_polrdquad, t_polrdquad>(ctx, x, p, q);
      coef di = resof<t_polrdintdbl, t_polrdintdbl>(ctx, x, p, q);
      coef dm = resof<t_polrddbl, t_polrdintmp>(ctx, x, p, q);
      const double w = std::stod(want);
      for (coef* c : {&d, &dq, &dm})
        if ((w != 0 && c->flag != BH_DBL) || coef2dbl(*c) != w) child_fail(11, "double " + value(*c) + " kind " + std::to_string((int)c->flag) + " at " + std::to_string(c == &d ? 0 : c == &dq ? 1 : 2) + " want " + want);
      if (di.flag != BH_INTDBL || coef2dbl(di) != w) child_fail(12, "interval kind " + std::to_string((int)di.flag));
      annulcoef(&d), annulcoef(&dq), annulcoef(&di), annulcoef(&dm);
    }
  // 2x^2 + 2 against 3x - 3 with one operand rational: x/2 + 1/2 against x - 1
  {
    t_polrdratmp p;
    p.init_set(x, 0, 1);
    mpq_init(*p.getcoef(0)), mpq_set_si(*p.getcoef(0), 1, 2);
    mpq_init(*p.getcoef(1)), mpq_set_si(*p.getcoef(1), 1, 2);
    coef a = coef_zero();
    polrdimm_castcoef_an(a, BH_POLRDRATMP, &p);
    coef b = make<t_polrdintmp>(x, {-1, 1});
    coef r = res(ctx, a, b);
    if (value(r) != "-1") child_fail(13, "rational resultant " + value(r));
    annulcoef(&a), annulcoef(&b), annulcoef(&r);
  }
  // a pair without an entry: the table default names both kinds
  coef a = make<t_polrddbl>(x, {-1, 1}), b = coef_zero();
  {
    t_polrdfpmp p;
    p.init_set(x, 0, 1);
    mpfr_init2(*p.getcoef(0), 53), mpfr_set_si(*p.getcoef(0), -2, MPFR_RNDN);
    mpfr_init2(*p.getcoef(1), 53), mpfr_set_si(*p.getcoef(1), 1, MPFR_RNDN);
    polrdimm_castcoef_an(b, BH_POLRDFPMP, &p);
  }
  coef r = coef_zero();
  if (!raises(516, [&] { r = res(ctx, a, b); }) || r.flag != BH_ZERO) child_fail(14, "(25, 30) has an entry");
  annulcoef(&a), annulcoef(&b);
}

void check_random(t_cctx* ctx, t_variable* x) {
  std::mt19937 rng(3);
  for (int k = 0; k < 120; ++k) {
    auto draw = [&](size_t n) {
      t_c c(n);
      for (auto& v : c) v = (long)(rng() % 9) - 4;
      if (!c.back()) c.back() = 1 + (long)(rng() % 3);
      return c;
    };
    t_c p = draw(2 + rng() % 5), q = draw(2 + rng() % 5);
    if (k % 4 == 0) {  // a common factor x - 2
      auto times = [](const t_c& c) {
        t_c r(c.size() + 1, 0);
        for (size_t i = 0; i < c.size(); ++i) r[i + 1] += c[i], r[i] -= 2 * c[i];
        return r;
      };
      p = times(p), q = times(q);
    }
    coef sub = resof<t_polrdintmp, t_polrdintmp>(ctx, x, p, q);
    coef syl = coef_zero();
    {
      coef a = make<t_polrdratmp>(x, p), b = make<t_polrdratmp>(x, q);
      syl = polrdimm_resultant_univariate_samevar_sylvester_coef<t_polrdratmp>(ctx, &a, &b);
      annulcoef(&a), annulcoef(&b);
    }
    coef dbl = resof<t_polrddbl, t_polrddbl>(ctx, x, p, q);
    if (value(sub) != value(syl)) child_fail(20, "subresultant " + value(sub) + " sylvester " + value(syl));
    if (k % 4 == 0 && sub.flag != BH_ZERO) child_fail(21, "common factor " + value(sub));
    const double e = coef2dbl(sub), d = coef2dbl(dbl);
    if (std::fabs(d - e) > 1e-9 * std::max(1.0, std::fabs(e))) child_fail(22, "double " + value(dbl) + " exact " + value(sub));
    annulcoef(&sub), annulcoef(&syl), annulcoef(&dbl);
  }
}

void check_pseudo_remainder(t_cctx* ctx, t_variable* x) {
  struct {
    t_c a, b, r;
  } const rows[] = {
      {{1, 0, 0, 1}, {1, 2}, {7}},         // 2^3 (x^3 + 1) mod (2x + 1)
      {{0, 1, 0, 1}, {0, 0, 2}, {0, 4}},   // a skipped zero degree, then 2^1
      {{1, 2, 3}, {4, 5, 6}, {-6, -3}},    // equal degrees: 6A - 3B
      {{-1, 0, 1}, {-1, 1}, {}},           // divisible: empty
  };
  for (auto& r : rows) {
    coef a = make<t_polrdintmp>(x, r.a), b = make<t_polrdintmp>(x, r.b);
    t_polrdintmp& p = coef2type<t_polrdintmp>(a);
    polrdimm_pseudo_divR_same(ctx, p, coef2type<t_polrdintmp>(b));
    t_c got;
    if (!zlk_iszero(p))
      for (int d = 0; d <= p.getdegreemax(); ++d) got.push_back(d < p.getdegreemin() ? 0 : mpz_get_si(*p.getcoef(d)));
    if (got != r.r) child_fail(30, "pseudo-remainder");
    if (zlk_iszero(p)) a = coef_zero();
    annulcoef(&a), annulcoef(&b);
  }
}

// The resultant with polynomial coefficients: what the general algorithm
// receives from each entry, seen by a recorder installed in its cells (the
// converted kinds' row), and the general algorithm it reaches once the recorder
// is gone.
struct t_received {
  int calls = 0;
  coef a = coef_zero(), b = coef_zero();
  const coef *pa = nullptr, *pb = nullptr;
  int bounds[4] = {0, 0, 0, 0};
} g_received;
coef record(t_cctx*, const coef* a, int loa, int hia, const coef* b, int lob, int hib) {
  ++g_received.calls;
  g_received.a = copycoef(*a), g_received.b = copycoef(*b);
  g_received.pa = a, g_received.pb = b;
  const int bounds[4] = {loa, hia, lob, hib};
  std::copy(bounds, bounds + 4, g_received.bounds);
  return intmp_int2coef(77);
}
bool same(const coef& a, const coef& b) {
  if (a.flag != b.flag) return false;
  if (a.flag == BH_ZERO) return true;
  coef x = copycoef(a), y = copycoef(b);
  const bool r = coef_rec(x).cmpeq[(unsigned char)y.flag](&x, &y) != 0;
  annulcoef(&x), annulcoef(&y);
  return r;
}
coef multires(t_cctx* ctx, const coef& a, const coef& b, const int (&d)[4]) {
  return coef_rec(a).resultant_multivariate_samevar[(unsigned char)b.flag](ctx, &a, d[0], d[1], &b, d[2], d[3]);
}
template <class P>
coef seriesof(const coef& c) {
  coef t = coef_zero();
  polr_convert_to_coef(t, coef2type<P>(c));
  return t;
}
void check_multivariate(t_cctx* ctx, t_variable* x, t_variable* y) {
  // a = x^2 - 2 over the integers, b = y*x - 1 a dense series polynomial in x
  coef a = make<t_polrdintmp>(x, {-2, 0, 1});
  coef* cells = polplein_newcells(0, 1);
  cells[0] = intmp_int2coef(-1);
  cells[1] = make<t_polrdintmp>(y, {0, 1});
  coef b = coef_zero();
  polplein_set(&b, 0, 1, x, cells);
  coef ad = make<t_polrddbl>(x, {-2, 0, 1}), c2 = make<t_polrdintmp>(x, {3, 1, 5});
  coef three = make<t_polrdintmp>(x, {3}), empty = coef_zero();
  {
    t_polrdintmp e;
    e.setempty();
    polrdimm_castcoef_an(empty, BH_POLRDINTMP, &e);
  }
  const coef sa = seriesof<t_polrdintmp>(a), sad = seriesof<t_polrddbl>(ad), sc2 = seriesof<t_polrdintmp>(c2);
  const coef n3 = intmp_int2coef(3);
  struct {
    const char* what;
    const coef &p, &q;
    int bounds[4];
    const coef &wanta, &wantb;  // what the general algorithm receives
    bool passa, passb;          // handed on as they are (the same cell)
  } const rows[] = {
      {"(27, 4)", a, b, {0, 2, 0, 1}, sa, b, false, true},
      {"(4, 27)", b, a, {0, 1, 0, 2}, b, sa, true, false},
      {"(27, 27)", a, c2, {0, 2, 0, 2}, sa, sc2, false, false},
      {"(25, 27)", ad, c2, {0, 2, 0, 2}, sad, sc2, false, false},
      {"(27, 25)", c2, ad, {0, 2, 0, 2}, sc2, sad, false, false},
      {"bounds unchanged", a, b, {3, 7, -1, 5}, sa, b, false, true},
      {"degree 0 is its number", three, b, {0, 0, 0, 1}, n3, b, false, true},
      {"empty is zero", b, empty, {0, 1, 0, 0}, b, coef_zero(), true, false},
  };
  t_coef_vtable* t = g_zlk_coef_vtable;
  const int rowsof[] = {BH_ZERO, BH_POLP, BH_INTMP};
  std::remove_reference_t<decltype(t[0].resultant_multivariate_samevar[0])> saved[3][3];
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) {
      saved[i][k] = t[rowsof[i]].resultant_multivariate_samevar[rowsof[k]];
      t[rowsof[i]].resultant_multivariate_samevar[rowsof[k]] = record;
    }
  for (auto& r : rows) {
    g_received = t_received();
    coef res = multires(ctx, r.p, r.q, r.bounds);
    const t_received& g = g_received;
    if (g.calls != 1 || !same(g.a, r.wanta) || !same(g.b, r.wantb))
      child_fail(40, std::string(r.what) + ": operands received, kinds " + std::to_string((int)g.a.flag) + ", " +
                         std::to_string((int)g.b.flag));
    if ((g.pa == &r.p) != r.passa || (g.pb == &r.q) != r.passb) child_fail(41, std::string(r.what) + ": copies");
    if (!std::equal(g.bounds, g.bounds + 4, r.bounds)) child_fail(42, std::string(r.what) + ": bounds");
    if (res.flag != BH_INTMP || mpz_cmp_si(intmpof(res), 77)) child_fail(43, std::string(r.what) + ": result");
    annulcoef(&g_received.a), annulcoef(&g_received.b), annulcoef(&res);
  }
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) t[rowsof[i]].resultant_multivariate_samevar[rowsof[k]] = saved[i][k];
  // the general algorithm's cell as start-up left it: y^2 a(1/y) = 1 - 2 y^2
  coef r = coef_zero(), want = make<t_polrdintmp>(y, {1, 0, -2});
  coef diff = coef_zero();
  const bool got = quiet([&] { r = multires(ctx, a, b, {0, 2, 0, 1}); }) && !zlk_iszero(r);
  if (got) diff = zlk_addcoef(ctx, r, 0, zlk_mulcoef(ctx, want, 1, *ctx->getneg1(), 1), 0);
  if (!got || !zlk_iszero(diff)) child_fail(44, "the general algorithm's cell");
  annulcoef(&diff), annulcoef(&want);
  for (coef* c : {&a, &b, &ad, &c2, &three, &empty}) annulcoef(c);
  for (const coef* c : {&sa, &sad, &sc2, &n3}) annulcoef(const_cast<coef*>(c));
}

void check_resultants(const char* home) {
  t_cctx* ctx = child_started_cctx(home);
  t_variable x("x"), y("y");
  check_multivariate(ctx, &x, &y);
  check_worked(ctx, &x);
  check_random(ctx, &x);
  check_pseudo_remainder(ctx, &x);
  exit(0);
}

}  // namespace

TEST(PolrResultantStartupDeathTest, SubresultantsSylvesterAndPseudoRemainders) { expect_child_passes(check_resultants); }
