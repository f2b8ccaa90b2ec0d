// The GMP-integer division kernels (worked cases and random products against
// their factors) and the division entries where a numeric polynomial meets a
// series polynomial or a number, against the same division made on the series
// form. Run in a child of a started kernel: the entries go through its table.
#include <gtest/gtest.h>
#include <gmp.h>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/mp/mp.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_division.h"
#include "polynomials/polr_monomial.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/recpoly.h"
#include "polynomials/polrs.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"

namespace {


typedef std::vector<long> t_c;  // coefficients from degree 0 up
t_polrdintmp poly(t_variable* v, const t_c& c) {
  t_polrdintmp p;
  p.init_set0(v, 0, (int)c.size() - 1);
  for (size_t d = 0; d < c.size(); ++d) mpz_set_si(*p.getcoef((int)d), c[d]);
  p.remove0();
  return p;
}
// The coefficients from degree 0 up to the highest; empty for zero.
t_c values(const t_polrdintmp& p) {
  t_c r;
  if (zlk_iszero(p)) return r;
  for (int d = 0; d <= p.getdegreemax(); ++d) r.push_back(d < p.getdegreemin() ? 0 : mpz_get_si(*p.getcoef(d)));
  return r;
}
std::string show(const t_c& c) {
  std::string s = "(";
  for (long x : c) s += " " + std::to_string(x);
  return s + " )";
}
t_c mul(const t_c& a, const t_c& b) {
  t_c r(a.size() + b.size() - 1, 0);
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < b.size(); ++j) r[i + j] += a[i] * b[j];
  while (!r.empty() && !r.back()) r.pop_back();
  return r;
}
t_c add(t_c a, const t_c& b) {
  if (a.size() < b.size()) a.resize(b.size(), 0);
  for (size_t i = 0; i < b.size(); ++i) a[i] += b[i];
  while (!a.empty() && !a.back()) a.pop_back();
  return a;
}

void check_kernels(t_cctx* ctx, t_variable* x) {
  struct {
    t_c a, b, q, r;
    bool exact;
  } const rows[] = {
      {{1, 0, 3}, {1, 2}, {}, {1, 0, 3}, false},   // 3 is not a multiple of 2: stops at once
      {{-1, 0, 4}, {1, 2}, {-1, 2}, {}, true},     // (2x - 1)(2x + 1)
      {{-1, 0, 0, 1}, {-1, 1}, {1, 1, 1}, {}, true},  // monic divisor
      {{1, 1}, {0, 0, 1}, {}, {1, 1}, false},      // deg A < deg B
      {{1, 5, 6}, {1, 2}, {1, 3}, {}, true},
      {{}, {1, 2}, {}, {}, true},                  // zero dividend
  };
  for (auto& r : rows) {
    t_polrdintmp a = poly(x, r.a), b = poly(x, r.b), q, rem, qe;
    polrdimm_div_euclid_same(ctx, a, b, q, rem);
    if (values(q) != r.q || values(rem) != r.r) child_fail(10, show(r.a) + ": Q" + show(values(q)) + " R" + show(values(rem)));
    const bool exact = polrdimm_try_div_exact_same(ctx, a, b, qe);
    if (exact != r.exact || (exact && values(qe) != r.q)) child_fail(11, show(r.a) + " exact test");
    a.clear(), b.clear(), q.clear(), rem.clear(), qe.clear();
  }
  // 6x^2 + 5x + 1 by 3x + 2: q = 2, then 5 - 4 = 1 is no multiple of 3
  {
    t_polrdintmp a = poly(x, {1, 5, 6}), b = poly(x, {2, 3}), q;
    if (polrdimm_try_div_exact_same(ctx, a, b, q)) child_fail(12, "3x+2 divides");
    a.clear(), b.clear(), q.clear();
  }
  // random: B*C is divided exactly; B*C + R with a monic B leaves R
  std::mt19937 rng(5);
  for (int k = 0; k < 200; ++k) {
    auto draw = [&](size_t n, bool monic) {
      t_c c(n);
      for (auto& v : c) v = (long)(rng() % 13) - 6;
      c.back() = monic ? 1 : (long)(rng() % 3) + 2;
      return c;
    };
    const t_c bc = draw(2 + rng() % 3, k % 2), cc = draw(1 + rng() % 4, false);
    t_c rc = draw(bc.size() - 1, false);
    rc.back() = (long)(rng() % 5) - 2;
    while (!rc.empty() && !rc.back()) rc.pop_back();
    const t_c prod = mul(bc, cc);
    t_polrdintmp a = poly(x, prod), b = poly(x, bc), q, rem, qe;
    if (!polrdimm_try_div_exact_same(ctx, a, b, qe) || values(qe) != cc) child_fail(13, show(prod) + " / " + show(bc));
    polrdimm_div_euclid_same(ctx, a, b, q, rem);
    if (values(q) != cc || !values(rem).empty()) child_fail(14, "euclid of a product");
    a.clear(), q.clear(), rem.clear(), qe.clear();
    if (k % 2 && !rc.empty()) {
      a = poly(x, add(prod, rc));
      polrdimm_div_euclid_same(ctx, a, b, q, rem);
      if (values(q) != cc || values(rem) != rc) child_fail(15, "monic euclid " + show(values(rem)));
      if (polrdimm_try_div_exact_same(ctx, a, b, qe)) child_fail(16, "a remainder left");
      a.clear(), q.clear(), rem.clear(), qe.clear();
    }
    b.clear();
  }
}

coef kind27(t_variable* v, const t_c& c) {
  t_polrdintmp p = poly(v, c);
  return move2coef(p);
}
coef series(t_variable* v, const t_c& c) {
  t_polrdintmp p = poly(v, c);
  coef r = coef_zero();
  polr_convert_to_coef(r, p);
  p.clear();
  return r;
}
bool equal(const coef& a, const coef& b) {
  coef x = copycoef(a), y = copycoef(b);
  const bool r = coef_rec(x).cmpeq[(unsigned char)y.flag](&x, &y) != 0;
  annulcoef(&x), annulcoef(&y);
  return r;
}

void check_entries(t_cctx* ctx, t_variable* x) {
  // 2 + 4t divided exactly by 2: the cell becomes the series polynomial 1 + 2t
  coef a = kind27(x, {2, 4}), two = intmp_int2coef(2);
  coef_rec(a).division_exact[BH_INTMP](ctx, &a, &two);
  coef want = series(x, {1, 2});
  if (a.flag != BH_POLP || !equal(a, want)) child_fail(20, "exact by 2: kind " + std::to_string((int)a.flag));
  annulcoef(&a), annulcoef(&want), annulcoef(&two);
  // each entry gives what the series form gives: (P, x), (x, P), exact both ways
  struct {
    t_c p, s;
  } const rows[] = {{{-1, 0, 1}, {-1, 1}}, {{1, 5, 6}, {1, 2}}, {{3, 0, 1}, {1, 2}}, {{0, 0, 0, 2}, {0, 1}}};
  for (auto& r : rows) {
    for (int order : {0, 1}) {
      coef n = kind27(x, order ? r.s : r.p), s = series(x, order ? r.p : r.s);
      coef np = series(x, order ? r.s : r.p);
      coef rem1 = coef_zero(), rem2 = coef_zero();
      coef q1 = order ? coef_rec(s).division_euclid[BH_POLRDINTMP](ctx, &s, &n, &rem1)
                      : coef_rec(n).division_euclid[BH_POLP](ctx, &n, &s, &rem1);
      coef q2 = order ? coef_rec(s).division_euclid[BH_POLP](ctx, &s, &np, &rem2)
                      : coef_rec(np).division_euclid[BH_POLP](ctx, &np, &s, &rem2);
      if (!equal(q1, q2) || !equal(rem1, rem2)) child_fail(21, "euclid " + show(r.p) + " order " + std::to_string(order));
      annulcoef(&q1), annulcoef(&q2), annulcoef(&rem1), annulcoef(&rem2);
      annulcoef(&n), annulcoef(&s), annulcoef(&np);
    }
  }
  // the dividend of degree 0 is a number; an empty divisor the zero kind
  coef six = coef_zero();
  {
    t_polrdintmp p;
    p.init_set0(x, 0, 0);
    mpz_set_si(*p.getcoef(0), 6);
    polrdimm_castcoef_an(six, BH_POLRDINTMP, &p);
  }
  coef four = intmp_int2coef(4), n6 = intmp_int2coef(6);
  coef r1 = coef_zero(), r2 = coef_zero();
  coef q1 = coef_rec(six).division_euclid[BH_INTMP](ctx, &six, &four, &r1);
  coef q2 = coef_rec(n6).division_euclid[BH_INTMP](ctx, &n6, &four, &r2);
  if (!equal(q1, q2) || !equal(r1, r2)) child_fail(22, "degree 0");
  annulcoef(&q1), annulcoef(&q2), annulcoef(&r1), annulcoef(&r2), annulcoef(&six), annulcoef(&four), annulcoef(&n6);
}

// The innermost step of the multivariate division, on the dense and sparse
// kinds over GMP integers and doubles: which exponents it writes, where lc
// ends and the number it copies.
// v into a live cell (dense) or a raw one (a new node)
inline void put(double& c, long v, bool) { c = (double)v; }
inline void put(__mpz_struct (&c)[1], long v, bool live) { live ? mpz_set_si(c, v) : mpz_init_set_si(c, v); }
template <class P>
coef numpoly(t_variable* v, const t_c& c) {
  t_polrdintmp d = poly(v, c);
  P p;
  if constexpr (polr_isdense<P>) {
    p.init_set0(v, d.getdegreemin(), d.getdegreemax());
    for (int k = d.getdegreemin(); k <= d.getdegreemax(); ++k) put(*p.getcoef(k), mpz_get_si(*d.getcoef(k)), true);
  } else {
    p.init_set(v, d.getdegreemax(), 0);
    typename P::node_t* last = nullptr;
    uint32_t n = 0;
    for (int k = d.getdegreemin(); k <= d.getdegreemax(); ++k)
      if (mpz_sgn(*d.getcoef(k))) last = p.insertnext(k, last), put(last->c, mpz_get_si(*d.getcoef(k)), false), ++n;
    p.settotalterm(n);
  }
  d.clear();
  coef r = coef_zero();
  polrdimm_castcoef_an(r, P::kind, &p);
  return r;
}
template <class P>
void check_pseudo_step(t_variable* x, t_variable* y) {
  const std::string kind = std::to_string(P::kind);
  struct {
    bool iny;        // the polynomial's variable: y, else x
    t_c p;           // its values
    int level;       // where the search starts
    int bx, by;      // B's leading exponents in (x, y)
    bool ok;
    int ax, ay;      // degA after the step
    long lc;         // the number copied; 0: lc aimed at the polynomial
  } const rows[] = {
      {true, {0, 0, 0, 1}, 1, 0, 2, true, 0, 1, 1},     // y^3 by y^2 (the level after x)
      {true, {0, -1}, 1, 0, 2, false, 0, 1, -1},        // -y by y^2: its own exponent
      {true, {0, 0, 1}, 0, 1, 0, false, 0, 0, 0},       // y^2 by x: x skipped
      {false, {0, 0, 1}, 0, 0, 1, false, 2, 0, 1},      // x^2 by y: y inside numbers
      {false, {5, 0, -3}, 0, 2, 0, true, 0, 0, -3},     // equal degrees: exponent 0
      {true, {1, 0, 0, 0, 0, 7}, 0, 0, 4, true, 0, 1, 7},  // the search walks past x
  };
  const t_variable* list[] = {x, y};
  t_basicvector<const t_variable*> vars(2);
  vars[0] = list[0], vars[1] = list[1];
  for (auto& r : rows) {
    coef a = numpoly<P>(r.iny ? y : x, r.p);
    t_basicvector<int> degB(2), degA(2);
    degB[0] = r.bx, degB[1] = r.by, degA[0] = degA[1] = 0;
    coef scratch = coef_zero();
    coef* lc = &scratch;
    const bool ok = coef_rec(a).pseudo_div_rec(&a, &a, nullptr, vars, degB, degA, lc, r.level);
    const std::string at = kind + " " + show(r.p) + " level " + std::to_string(r.level);
    if (ok != r.ok || degA[0] != r.ax || degA[1] != r.ay) child_fail(30, "step " + at);
    if (!r.lc) {
      if (lc != &a) child_fail(31, "lc not the polynomial " + at);
    } else {
      const int number = polr_isdense<P> ? (P::kind == BH_POLRDINTMP ? BH_INTMP : BH_DBL)
                                          : (P::kind == BH_POLRSINTMP ? BH_INTMP : BH_DBL);
      if (lc != &scratch || scratch.flag != number || coef_rec(scratch).coef2dbl(&scratch) != (double)r.lc)
        child_fail(32, "lc " + at + " kind " + std::to_string((int)scratch.flag));
    }
    annulcoef(&scratch), annulcoef(&a);
  }
  // through the series level: x*y^3 as a dense series polynomial in x over
  // y^3, divided by y^2 + 1 (degB (0, 2)), steps to the quotient term x*y
  coef* cells = polplein_newcells(0, 1);
  cells[1] = numpoly<P>(y, {0, 0, 0, 1});
  coef s = coef_zero();
  polplein_set(&s, 0, 1, x, cells);
  t_basicvector<int> degB(2), degA(2);
  degB[0] = 0, degB[1] = 2, degA[0] = degA[1] = 0;
  coef scratch = coef_zero();
  coef* lc = &scratch;
  const bool ok = coef_rec(s).pseudo_div_rec(&s, &s, nullptr, vars, degB, degA, lc, 0);
  if (!ok || degA[0] != 1 || degA[1] != 1 || lc != &scratch || coef_rec(scratch).coef2dbl(&scratch) != 1.0)
    child_fail(33, "x*y^3 by y^2 + 1, kind " + kind);
  annulcoef(&scratch), annulcoef(&s);
}

void check_division(const char* home) {
  t_cctx* ctx = child_started_cctx(home);
  t_variable x("x"), y("y");
  check_kernels(ctx, &x);
  check_entries(ctx, &x);
  check_pseudo_step<t_polrdintmp>(&x, &y);
  check_pseudo_step<t_polrsintmp>(&x, &y);
  check_pseudo_step<t_polrddbl>(&x, &y);
  check_pseudo_step<t_polrsdbl>(&x, &y);
  exit(0);
}

}  // namespace

TEST(PolrDivisionStartupDeathTest, KernelsAndMixedEntries) { expect_child_passes(check_division); }
