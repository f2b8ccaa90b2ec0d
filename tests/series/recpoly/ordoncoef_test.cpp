// Rebuilding coefficients in another variable order.
#include "series/recpoly/ordoncoef.h"
#include "series/poly_testing.h"
#include "series/trunc/troncature.h"
#include "runtime/containers/containers.h"

class OrdoncoefTest : public PolyTest {
 protected:
  // Ranks of x, y, z set to rx, ry, rz for the life of the object.
  void rank(int rx, int ry, int rz) {
    t_ordre* o = ctx.getpOrder();
    (*o)[x->getcctxindex()] = rx, (*o)[y->getcctxindex()] = ry, (*o)[z->getcctxindex()] = rz;
  }
};

TEST_F(OrdoncoefTest, YBeforeXGivesPolynomialInY) {
  coef c = make({{{1, 0, 0, 0, 0}, 1}, {{1, 1, 0, 0, 0}, 1}});  // x*(1+y)
  rank(2, 1, 3);
  coef r = ordoncoef(c);
  ASSERT_EQ(r.flag, BH_POLY);
  EXPECT_EQ(coef2poly(r).getvar(), y);
  for (const terme* t = coef2poly(r).getrootterm(); t; t = t->next) {
    ASSERT_EQ(t->c.flag, BH_POLY);
    EXPECT_EQ(coef2poly(t->c).getvar(), x);
  }
  EXPECT_EQ(normal(r), "");
  rank(1, 2, 3);
  EXPECT_EQ(terms(r), (t_terms{{{1, 0, 0, 0, 0}, 1}, {{1, 1, 0, 0, 0}, 1}}));
  annulcoef(&r);
}

TEST_F(OrdoncoefTest, RandomValuesKeepTheirTermsUnderEveryOrder) {
  std::mt19937 g(7);
  const int orders[][3] = {{3, 2, 1}, {2, 3, 1}, {1, 3, 2}, {1, 2, 3}};
  for (auto& o : orders) {
    t_terms m = random_terms(g, 40, 3, 0, 4);
    coef c = make(m);
    rank(o[0], o[1], o[2]);
    coef r = ordoncoef(c);
    EXPECT_EQ(normal(r), "");
    rank(1, 2, 3);
    EXPECT_EQ(terms(r), m);
    annulcoef(&r);
  }
}

TEST_F(OrdoncoefTest, ActiveTruncationDoesNotCutTerms) {
  t_terms m = {{{0, 0, 0, 0, 0}, 1}, {{3, 0, 0, 0, 0}, 2}, {{1, 4, 0, 0, 0}, 5}};
  coef c = make(m);
  troncature g;
  cretronc_adr(&g, 1, x);
  ctx.setTronc(&g);
  rank(2, 1, 3);
  coef r = ordoncoef(c);
  ctx.setTronc(nullptr);
  list_var_delete(g.variables);
  rank(1, 2, 3);
  EXPECT_EQ(terms(r), m);
  annulcoef(&r);
}

TEST_F(OrdoncoefTest, RangeReorderMatchesFullRebuild) {
  std::mt19937 g(5);
  for (int keep : {0, 1}) {
    t_terms m = random_terms(g, 40, 3, 0, 4);
    coef c = make(m);
    // z and y swap: the changed range runs from z (now first) to y.
    rank(1, 3, 2);
    coef r = polynome_ordvar(&ctx, &c, keep, z->getcctxindex(), y->getcctxindex(), false);
    EXPECT_EQ(normal(r), "") << keep;
    coef full = ordoncoef(keep ? copycoef(c) : make(m));
    rank(1, 2, 3);
    EXPECT_EQ(terms(r), m) << keep;
    EXPECT_EQ(terms(full), m);
    if (keep) {
      EXPECT_EQ(terms(c), m);
      annulcoef(&c);
    }
    annulcoef(&r);
    annulcoef(&full);
  }
}

TEST_F(OrdoncoefTest, RangeReorderLeavesLaterVariablesAlone) {
  coef c = make({{{0, 0, 1, 0, 0}, 1}, {{0, 0, 2, 3, 0}, 2}});  // in z and t
  const terme* root = coef2poly(c).getrootterm();
  coef r = polynome_ordvar(&ctx, &c, 0, x->getcctxindex(), y->getcctxindex(), false);
  ASSERT_EQ(r.flag, BH_POLY);
  EXPECT_EQ(coef2poly(r).getrootterm(), root);  // moved, not rebuilt
  coef k = polynome_ordvar(&ctx, &r, 1, x->getcctxindex(), y->getcctxindex(), false);
  EXPECT_NE(coef2poly(k).getrootterm(), root);  // kept: a copy
  EXPECT_EQ(terms(k), terms(r));
  annulcoef(&r);
  annulcoef(&k);
}

namespace {
// The same structure: kinds, variables, degrees and double leaves.
bool same(const coef& a, const coef& b) {
  if (a.flag != b.flag) return false;
  if (a.flag != BH_POLY) return a.flag != BH_DBL || coef2type<double>(a) == coef2type<double>(b);
  if (coef2poly(a).getvar() != coef2poly(b).getvar()) return false;
  const terme* s = coef2poly(a).getrootterm();
  const terme* t = coef2poly(b).getrootterm();
  for (; s && t; s = s->next, t = t->next)
    if (s->deg != t->deg || !same(s->c, t->c)) return false;
  return !s && !t;
}
}  // namespace

// A value made in one order, asked in another: it is ordered exactly when it
// is in normal form there, and then the rebuild gives it back as it is.
TEST_F(OrdoncoefTest, OrderedValuesAreThoseTheRebuildKeeps) {
  std::mt19937 g(11);
  const int orders[][3] = {{1, 2, 3}, {3, 2, 1}, {2, 1, 3}, {1, 3, 2}};
  int kept = 0, rebuilt = 0;
  for (auto& made : orders)
    for (auto& asked : orders)
      for (int nv : {1, 3}) {
        t_terms m = random_terms(g, nv == 1 ? 3 : 30, nv, 0, 3);
        rank(made[0], made[1], made[2]);
        coef c = make(m);
        rank(asked[0], asked[1], asked[2]);
        const bool ordered = ordoncoef_isordered(&ctx, c);
        EXPECT_EQ(ordered, normal(c).empty());
        coef r = ordoncoef(copycoef(c));
        EXPECT_TRUE(ordoncoef_isordered(&ctx, r));
        if (ordered) EXPECT_TRUE(same(r, c));
        (ordered ? kept : rebuilt) += 1;
        annulcoef(&r);
        annulcoef(&c);
      }
  EXPECT_GT(kept, 0);
  EXPECT_GT(rebuilt, 0);
  rank(1, 2, 3);
  EXPECT_TRUE(ordoncoef_isordered(&ctx, coef_zero()));
}

namespace {
// The same dense structure: kinds, variables, degree ranges and double leaves.
bool same_dense(const coef& a, const coef& b) {
  if (a.flag != b.flag) return false;
  if (a.flag != BH_POLP) return a.flag != BH_DBL || coef2type<double>(a) == coef2type<double>(b);
  const polplein &p = coef2polp(a), &q = coef2polp(b);
  if (p.var != q.var || p.degreemin != q.degreemin || p.degreemax != q.degreemax) return false;
  for (int d = p.degreemin; d <= p.degreemax; ++d)
    if (!same_dense(*p.getcoef(d), *q.getcoef(d))) return false;
  return true;
}
}  // namespace

// Sparse values rebuilt in the dense mode, in the order they were made in and
// in others, with negative powers and with gaps that leave most cells empty:
// the same cells as the sum of their terms times the dense monomials gives.
TEST_F(OrdoncoefTest, DenseRebuildIsTheSumOfItsTerms) {
  polp_test_tables();
  std::mt19937 g(23);
  const int orders[][3] = {{1, 2, 3}, {3, 1, 2}};
  struct Shape {
    int n, nv, dmin, dmax;
  };
  const Shape shapes[] = {{1, 1, 0, 3}, {30, 3, 0, 4}, {40, 3, -2, 3}, {6, 2, 0, 400}, {200, 3, 0, 6}};
  int dense = 0;
  for (auto& made : orders)
    for (const Shape& sh : shapes) {
      rank(made[0], made[1], made[2]);
      coef c = make(random_terms(g, sh.n, sh.nv, sh.dmin, sh.dmax));
      rank(1, 2, 3);
      ctx.setMode((int32_t)ZLK_MODE_POLP);
      coef r = ordoncoef(copycoef(c));
      t_cctx local;
      local.pushandcopyLocalCctx(&ctx);
      coef sum = ordonneran(&local, copycoef(c));
      local.popLocalCctx();
      ctx.setMode((int32_t)ZLK_MODE_POLY);
      EXPECT_TRUE(same_dense(r, sum)) << sh.n << " terms in " << sh.nv << " variables, made in order " << made[0]
                                      << made[1] << made[2];
      dense += r.flag == BH_POLP;
      annulcoef(&r);
      annulcoef(&sum);
      annulcoef(&c);
    }
  EXPECT_GT(dense, 0);
}
