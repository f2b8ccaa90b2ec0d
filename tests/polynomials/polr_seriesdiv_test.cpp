// The power-series quotient of two dense numeric polynomials, as the started
// kernel's table holds it: every pair of the grid on random integer data
// against the same recurrence over Gaussian integers (a divisor starting with
// 1 or -1 keeps the quotient integral, so every kind must give it exactly),
// the window's edge cases, the error flag, the keep flags, and two variables
// against the series division of the converted operands. Run in a child:
// start-up is once per process.
#include <gtest/gtest.h>
#include <cstdlib>
#include <random>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "polynomials/polr_fmacc_testing.h"
#include "polynomials/polr_seriesdiv.h"
#include "runtime/errors/errors.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"

namespace {

coef divide(t_cctx* ctx, coef& a, int ka, coef& b, int kb) {
  return coef_rec(a).division[(unsigned char)b.flag](ctx, &a, ka, &b, kb);
}
template <class P>
coef dense(t_variable* v, const t_gterms& t) {
  P p;
  dbuild(p, v, t);
  return move2coef(p);
}
coef dense_kind(int kind, t_variable* v, const t_gterms& t) {
#define ZLK_SERIESDIV_MAKE(S, T, K) \
  if (kind == BH_POLRD##K) return dense<t_polrd##S>(v, t);
  ZLK_POLR_NUMBERS(ZLK_SERIESDIV_MAKE)
#undef ZLK_SERIESDIV_MAKE
  return coef_zero();
}
// The terms of a dense polynomial of any kind, and its number kind; -1 for
// any other coefficient.
int dense_terms(const coef& c, t_gterms& t) {
#define ZLK_SERIESDIV_TERMS(S, T, K) \
  if (c.flag == BH_POLRD##K) {       \
    t = dterms(coef2type<t_polrd##S>(c)); \
    return BH_##K;                    \
  }
  ZLK_POLR_NUMBERS(ZLK_SERIESDIV_TERMS)
#undef ZLK_SERIESDIV_TERMS
  return -1;
}
// a / b over Gaussian integers within [lowest degree of a, H]; b[0] is 1 or -1.
t_gterms reference(const t_gterms& a, const t_gterms& b, int H) {
  t_gterms q;
  const int lo = a.begin()->first;
  const t_gi b0 = b.at(0);
  for (int i = lo; i <= H; ++i) {
    t_gi s{};
    for (auto& [j, bj] : b)
      if (j >= 1 && q.count(i - j)) s = s + bj * q.at(i - j);
    t_gi t = (a.count(i) ? a.at(i) : t_gi{}) + t_gi{-s.re, -s.im};
    t = t * b0;
    if (!t.iszero()) q[i] = t;
  }
  return q;
}
bool iscplx(int k) { return coefkind_iscomplexnumber(k); }

template <int A, int B>
void pair(t_cctx* ctx, t_variable* x, std::mt19937& g, int& pairs) {
  constexpr int k = polr_seriesdiv_kind(A, B);
  if constexpr (k >= 0) {
    typedef t_polr_formof<true, A> P1;
    typedef t_polr_formof<true, B> P2;
    ++pairs;
    for (int round = 0; round < 6; ++round) {
      const int H = 2 + round;
      t_gterms ta = randterms(g, 3, -2 + round % 3, true, iscplx(A), 3);
      t_gterms tb = randterms(g, 2, 1, true, iscplx(B), 2);
      tb[0] = {round % 2 ? -1 : 1, 0};
      t_gterms want = reference(ta, tb, H);
      if (want.size() < 2) continue;
      t_trunc tr(*ctx, x, H);
      coef a = dense<P1>(x, ta), b = dense<P2>(x, tb);
      coef q = divide(ctx, a, 1, b, 1);
      // all denominators 1 or all imaginary parts 0 step down to the narrower kind
      t_gterms got;
      const int n = dense_terms(q, got);
      if (n < 0 || polr_promoted_kind(n, k) != k || got != want) {
        fprintf(stderr, "%d / %d gives kind %d\n", A, B, (int)q.flag);
        exit(10);
      }
      annulcoef(&q);
      annulcoef(&a);
      annulcoef(&b);
    }
  }
}
template <int A>
void row(t_cctx* ctx, t_variable* x, std::mt19937& g, int& pairs) {
#define ZLK_SERIESDIV_PAIR(S, T, K) pair<A, BH_##K>(ctx, x, g, pairs);
  ZLK_POLR_NUMBERS(ZLK_SERIESDIV_PAIR)
#undef ZLK_SERIESDIV_PAIR
}

void quotients(const char* home) {
  t_cctx* ctx = child_started_cctx(home);
  t_variable x("x"), y("y");
  std::mt19937 g(75);
  int pairs = 0;
#define ZLK_SERIESDIV_ROW(S, T, K) row<BH_##K>(ctx, &x, g, pairs);
  ZLK_POLR_NUMBERS(ZLK_SERIESDIV_ROW)
#undef ZLK_SERIESDIV_ROW
  // the grid has an entry for every pair of one family
  child_check(pairs == 45, 11);
  // kinds of the quotient, the pair missing from the start-up rows included
  struct {
    int a, b, q;
  } const kinds[] = {{BH_POLRDINTMP, BH_POLRDINTMP, BH_POLRDRATMP}, {BH_POLRDZINTMP, BH_POLRDRATMP, BH_POLRDZRATMP},
                     {BH_POLRDINTMP, BH_POLRDDBL, BH_POLRDDBL},     {BH_POLRDFPMP, BH_POLRDZFPMP, BH_POLRDZFPMP},
                     {BH_POLRDZQUAD, BH_POLRDQUAD, BH_POLRDZQUAD},   {BH_POLRDINTDBL, BH_POLRDINTDBL, BH_POLRDINTDBL}};
  for (auto& r : kinds) {
    t_trunc tr(*ctx, &x, 3);
    // imaginary parts (dropped by a real kind) keep a complex quotient complex
    coef a = dense_kind(r.a, &x, {{1, {1, 1}}, {2, {1, 0}}}), b = dense_kind(r.b, &x, {{0, {2, 1}}, {1, {1, 0}}});
    coef q = divide(ctx, a, 0, b, 0);
    child_check(q.flag == r.q && a.flag == BH_ZERO && b.flag == BH_ZERO, 12);
    annulcoef(&q);
  }
  // x/(2 + x), integers, order 3: x/2 - x^2/4 + x^3/8
  {
    t_trunc tr(*ctx, &x, 3);
    coef a = dense<t_polrdintmp>(&x, {{1, {1, 0}}}), b = dense<t_polrdintmp>(&x, {{0, {2, 0}}, {1, {1, 0}}});
    coef q = divide(ctx, a, 0, b, 0);
    child_check(q.flag == BH_POLRDRATMP, 20);
    const t_polrdratmp& r = coef2type<t_polrdratmp>(q);
    child_check(r.getdegreemin() == 1 && r.getdegreemax() == 3, 21);
    child_check(!mpq_cmp_si(*r.getcoef(1), 1, 2) && !mpq_cmp_si(*r.getcoef(2), -1, 4) && !mpq_cmp_si(*r.getcoef(3), 1, 8),
                22);
    annulcoef(&q);
  }
  // (1 + x)/(1 + x) in doubles: the higher cells are (negative) zeros, trimmed
  // down to the number 1; x^-2 + x over 1 - x starts at degree -2
  {
    t_trunc tr(*ctx, &x, 4);
    coef a = dense<t_polrddbl>(&x, {{0, {1, 0}}, {1, {1, 0}}}), b = dense<t_polrddbl>(&x, {{0, {1, 0}}, {1, {1, 0}}});
    coef q = divide(ctx, a, 1, b, 1);
    child_check(q.flag == BH_DBL && coef2type<double>(q) == 1.0, 30);
    annulcoef(&a);
    annulcoef(&b);
    coef c = dense<t_polrdintmp>(&x, {{-2, {1, 0}}, {1, {1, 0}}}), d = dense<t_polrdintmp>(&x, {{0, {1, 0}}, {1, {-1, 0}}});
    coef r = divide(ctx, c, 0, d, 0);
    // integral: the rational quotient steps down to kind 27
    child_check(r.flag == BH_POLRDINTMP && coef2type<t_polrdintmp>(r).getdegreemin() == -2, 31);
    child_check(dterms(coef2type<t_polrdintmp>(r)) ==
                    (t_gterms{{-2, {1, 0}}, {-1, {1, 0}}, {0, {1, 0}}, {1, {2, 0}}, {2, {2, 0}}, {3, {2, 0}}, {4, {2, 0}}}),
                32);
    annulcoef(&r);
  }
  // the lowest degree above the order, or the error flag already set: zero,
  // the handed-over operand released, the kept one unchanged
  for (int flagged : {0, 1}) {
    t_trunc tr(*ctx, &x, flagged ? 5 : 2);
    coef a = dense<t_polrdintmp>(&x, {{3, {1, 0}}, {4, {1, 0}}}), b = dense<t_polrdintmp>(&x, {{0, {1, 0}}, {1, {1, 0}}});
    if (flagged) zlk_seterrorflag(1);
    coef q = divide(ctx, a, 0, b, 1);
    child_check(q.flag == BH_ZERO && a.flag == BH_ZERO && b.flag == BH_POLRDINTMP, 40 + flagged);
    zlk_seterrorflag(0);
    annulcoef(&b);
  }
  // dividend terms above the order are never read: the same quotient without them
  {
    t_trunc tr(*ctx, &x, 2);
    coef a = dense<t_polrdintmp>(&x, {{0, {1, 0}}, {1, {3, 0}}, {9, {7, 0}}}),
         a2 = dense<t_polrdintmp>(&x, {{0, {1, 0}}, {1, {3, 0}}}), b = dense<t_polrdintmp>(&x, {{0, {1, 0}}, {1, {1, 0}}});
    coef q = divide(ctx, a, 0, b, 1), q2 = divide(ctx, a2, 0, b, 0);
    child_check(q.flag == BH_POLRDINTMP && coef_rec(q).cmpeq[(unsigned char)q2.flag](&q, &q2), 50);
    child_check(coef2type<t_polrdintmp>(q).getdegreemax() == 2, 51);
    annulcoef(&q);
    annulcoef(&q2);
  }
  // two variables: the series division of the converted polynomials, both
  // orders of the keep flags
  for (int keep : {0, 1}) {
    t_trunc tr(*ctx, &x, 3);
    coef a = dense<t_polrdintmp>(&y, {{0, {1, 0}}, {1, {2, 0}}}), b = dense<t_polrdintmp>(&x, {{0, {1, 0}}, {1, {1, 0}}});
    coef sa = coef_zero(), sb = coef_zero();
    polr_convert_to_coef(sa, coef2type<t_polrdintmp>(a));
    polr_convert_to_coef(sb, coef2type<t_polrdintmp>(b));
    coef want = divide(ctx, sa, 0, sb, 0);
    coef q = divide(ctx, a, keep, b, 1 - keep);
    child_check(!zlk_errorflag() && want.flag != BH_ZERO, 60);
    child_check(q.flag == want.flag && coef_rec(q).cmpeq[(unsigned char)want.flag](&q, &want), 61);
    child_check((a.flag == BH_ZERO) == !keep && (b.flag == BH_ZERO) == !!keep, 62);
    annulcoef(&q);
    annulcoef(&want);
    annulcoef(&a);
    annulcoef(&b);
  }
  exit(0);
}

}  // namespace

TEST(PolrSeriesdivDeathTest, EveryPairAgainstTheRecurrence) { expect_child_passes(quotients); }
