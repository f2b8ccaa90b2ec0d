// dest += c*b and dest += a*b at degree 0 in a numeric polynomial's own
// storage: every class against sums over exact integers, truncated and not;
// the shapes the dense range and the sparse list take.
#include <random>
#include <string>
#include "polynomials/polr_fmacc_testing.h"
#include "polynomials/polr_fmacccst.h"

namespace {

class PolrFmaccCst : public PolrTest {};

template <class P>
void build(P& p, t_variable* v, const t_gterms& t) {
  if constexpr (polr_isdense<P>) dbuild(p, v, t);
  else sbuild(p, v, t, t.empty() ? 0 : t.rbegin()->first);
}
template <class P>
t_gterms terms(const P& p) {
  if constexpr (polr_isdense<P>) return dterms(p);
  else return sterms(p);
}
// Dense: trimmed at both ends; sparse: the recorded highest degree is the
// last node's.
template <class P>
void expect_shape(const P& p, const t_gterms& want, const std::string& what) {
  if constexpr (polr_isdense<P>) {
    if (want.empty()) {
      EXPECT_EQ(p.getlen(), 0) << what;
    } else {
      EXPECT_EQ(p.getdegreemin(), want.begin()->first) << what;
      EXPECT_EQ(p.getdegreemax(), want.rbegin()->first) << what;
    }
  } else {
    EXPECT_EQ(p.getdegreemax(), want.empty() ? 0 : want.rbegin()->first) << what;
  }
}

// Random destinations (some cancelling the product) and factors of class P:
// the untruncated worker, the truncated one at random orders and lowest kept
// degrees (dense only), a truncation of another variable, and number times
// number, all against the exact sums.
template <class P>
void random_class(t_cctx& ctx, t_variable* v, std::mt19937& g, const char* name) {
  typedef typename P::elem_t T;
  const bool cplx = num_iscomplex<T>;
  std::uniform_int_distribution<int> len(1, 7), lo(-6, 6), coin(0, 3), cut(-4, 12), low(-8, 4);
  for (int round = 0; round < 30; ++round) {
    const t_gterms tb = randterms(g, len(g), lo(g), coin(g) == 0, cplx);
    const t_gterms tc = randterms(g, 1, 0, false, cplx), ta = randterms(g, 1, 0, false, cplx);
    t_gterms td = randterms(g, len(g), lo(g), coin(g) != 0, cplx);
    if (coin(g) == 0) {  // cancel the product where the destination has terms
      for (auto& [d, c] : gfmacc({}, tc, tb)) td[d] = {-c.re, -c.im};
    }
    T c, a;
    setnum(c, tc.begin()->second);
    setnum(a, ta.begin()->second);
    P b, d;
    build(b, v, tb);
    const std::string what = std::string(name) + " round " + std::to_string(round);
    for (int form = 0; form < 4; ++form) {
      // 0 untruncated, 1 truncated, 2 another variable truncated, 3 a*c
      build(d, v, td);
      t_gterms want;
      if (form == 0) {
        polr_fmaccnotr_cst_polr_same(d, c, b, 0);
        want = gfmacc(td, tc, tb);
      } else if (form == 3) {
        polr_fmaccnotr_cst_cst_same(d, a, c, 0);
        want = gfmacc(td, ta, tc);
      } else {
        t_variable other("other");
        const int order = lo(g) + cut(g), lowest = low(g);
        t_trunc tr(ctx, form == 1 ? v : &other, order);
        const int32_t saved = v->gettrdegmin();
        v->settrdegmin(lowest);
        polr_fmacctr_cst_polr_same(&ctx, d, c, b, tr.W.get(), 0);
        v->settrdegmin(saved);
        if (form == 2) want = gfmacc(td, tc, tb);
        else want = gfmacc(td, tc, tb, order, polr_isdense<P> ? lowest : INT64_MIN);
      }
      EXPECT_EQ(terms(d), want) << what << " form " << form;
      expect_shape(d, want, what + " form " + std::to_string(form));
      clear(d);
    }
    clear(b);
    clear(c), clear(a);
  }
}

TEST_F(PolrFmaccCst, EveryClassGivesTheExactSums) {
  std::mt19937 g(27204);
#define ZLK_POLR_CST(S, T, K)                             \
  random_class<t_polrd##S>(ctx, x, g, "t_polrd" #S); \
  random_class<t_polrs##S>(ctx, x, g, "t_polrs" #S);
  ZLK_POLR_NUMBERS(ZLK_POLR_CST)
#undef ZLK_POLR_CST
}

// The shapes: number times number into [3, 7] widens to [0, 7] with zero
// cells at 1 and 2; a cancellation at degree 0 trims an end but stays as an
// interior zero; the sparse degree-0 node that cancels goes and the highest
// degree follows; a truncated factor over 0..10 adds only 0..4 and dest's own
// higher terms stay.
TEST_F(PolrFmaccCst, RangesListsAndTheTruncationWindow) {
  double two = 2, three = 3, minus = -3;
  {
    t_polrddbl d;
    dbuild(d, x, {{3, {1, 0}}, {7, {1, 0}}});
    polr_fmaccnotr_cst_cst_same(d, two, three, 0);
    ASSERT_EQ(d.getdegreemin(), 0);
    ASSERT_EQ(d.getdegreemax(), 7);
    EXPECT_EQ(*d.getcoef(0), 6);
    EXPECT_EQ(*d.getcoef(1), 0);
    EXPECT_EQ(*d.getcoef(2), 0);
    d.clear();
  }
  for (int inside : {0, 1}) {
    t_polrddbl d;
    if (inside) dbuild(d, x, {{-1, {1, 0}}, {0, {6, 0}}, {2, {1, 0}}});
    else dbuild(d, x, {{0, {6, 0}}, {2, {1, 0}}});
    polr_fmaccnotr_cst_cst_same(d, two, minus, 0);
    EXPECT_EQ(d.getdegreemin(), inside ? -1 : 2);
    EXPECT_EQ(d.getdegreemax(), 2);
    if (inside) {
      EXPECT_EQ(*d.getcoef(0), 0);
    }
    d.clear();
  }
  {
    t_polrsdbl d;
    sbuild(d, x, {{-2, {1, 0}}, {0, {6, 0}}}, 0);
    polr_fmaccnotr_cst_cst_same(d, two, minus, 0);
    EXPECT_EQ(sterms(d), (t_gterms{{-2, {1, 0}}}));
    EXPECT_EQ(d.getdegreemax(), -2);
    // a new degree-0 node after every other one
    polr_fmaccnotr_cst_cst_same(d, two, three, 0);
    EXPECT_EQ(d.getdegreemax(), 0);
    d.clear();
  }
  t_gterms b;
  for (int k = 0; k <= 10; ++k) b[k] = {1, 0};
  for (int dense : {1, 0}) {
    t_trunc tr(ctx, x, 4);
    const t_gterms want{{0, {2, 0}}, {1, {2, 0}}, {2, {2, 0}}, {3, {2, 0}}, {4, {3, 0}}, {9, {5, 0}}};
    const t_gterms td{{4, {1, 0}}, {9, {5, 0}}};
    if (dense) {
      t_polrddbl d, f;
      dbuild(d, x, td), dbuild(f, x, b);
      polr_fmacctr_cst_polr_same(&ctx, d, two, f, tr.W.get(), 0);
      EXPECT_EQ(dterms(d), want);
      d.clear(), f.clear();
    } else {
      t_polrsdbl d, f;
      sbuild(d, x, td, 9), sbuild(f, x, b, 10);
      polr_fmacctr_cst_polr_same(&ctx, d, two, f, tr.W.get(), 0);
      EXPECT_EQ(sterms(d), want);
      d.clear(), f.clear();
    }
  }
}

}  // namespace
