/*
 * Checks sums of sparse polynomials and their products by a constant against plain maps from
 * exponent lists to doubles. Operands are built from such maps with make, run through the
 * arithmetic and read back with terms, while normal has to return an empty string for the result.
 * The 0 or 1 after an operand in a call says whether it is given away or kept, and the test frees
 * the kept operands and the results. Sequential and parallel forms have to agree.
 */
#include "series/poly_testing.h"
#include "series/trunc/troncature.h"
#include "series/trunc/troncwork.h"

namespace {

class PolyAdd : public PolyTest {
 protected:
  // a + b through the add row, both operands given away.
  coef add(coef a, coef b) { return g_zlk_coef_vtable[a.flag].add[b.flag](&ctx, &a, 0, &b, 0, 0); }
  // X(2, 4) stands for 4·x^2: the first of the five exponents is that of x.
  t_terms X(int d, double v) { return {{{d, 0, 0, 0, 0}, v}}; }
};

TEST_F(PolyAdd, SumsInNormalForm) {
  const std::vector<int> O = {0, 0, 0, 0, 0};
  struct {
    t_terms a, b, sum;
    // The kind the sum has to collapse to: x + (-x) is BH_ZERO with no terms, and (1 + x) + (-x)
    // is the plain number 1, not a polynomial with one constant term.
    int kind;
  } cases[] = {
      {X(1, 1), X(1, -1), {}, BH_ZERO},
      {{{O, 1}, {{1, 0, 0, 0, 0}, 1}}, X(1, -1), {{O, 1}}, BH_DBL},
      {{{{-2, 0, 0, 0, 0}, 1}, {{3, 0, 0, 0, 0}, 1}}, {{O, 4}}, {{{-2, 0, 0, 0, 0}, 1}, {O, 4}, {{3, 0, 0, 0, 0}, 1}}, BH_POLY},
      {{{O, 1}, {{1, 0, 0, 0, 0}, 1}}, {{O, -1}}, X(1, 1), BH_POLY},
      // inner and outer variables
      {X(2, 1), {{{0, 1, 0, 0, 0}, 2}}, {{{2, 0, 0, 0, 0}, 1}, {{0, 1, 0, 0, 0}, 2}}, BH_POLY},
      {{{{0, 3, 0, 0, 0}, 2}}, X(1, 5), {{{0, 3, 0, 0, 0}, 2}, {{1, 0, 0, 0, 0}, 5}}, BH_POLY},
      {{{{1, 1, 0, 0, 0}, 2}, {{2, 0, 0, 0, 0}, 1}}, {{{1, 1, 0, 0, 0}, -2}, {{2, 0, 0, 0, 0}, 3}}, X(2, 4), BH_POLY},
  };
  for (auto& k : cases) {
    coef s = add(make(k.a), make(k.b));
    EXPECT_EQ(s.flag, k.kind);
    EXPECT_EQ(terms(s), k.sum);
    EXPECT_EQ(normal(s), "");
    annulcoef(&s);
  }
}

// Kept operands stay as they were; given-away ones are left zero.
TEST_F(PolyAdd, KeepFlags) {
  std::mt19937 g(7);
  for (int ka = 0; ka <= 1; ++ka)
    for (int kb = 0; kb <= 1; ++kb) {
      t_terms ma = random_terms(g, 30, 2, -3, 6), mb = random_terms(g, 30, 2, -3, 6);
      coef a = make(ma), b = make(mb);
      t_terms want = ma;
      for (auto& [e, v] : mb) want[e] += v;
      // Coefficients that cancel, such as 2 and -2, leave a 0 in the map, while the sum has no
      // such term, so these entries go before the comparison.
      for (auto it = want.begin(); it != want.end();) it = it->second == 0 ? want.erase(it) : std::next(it);
      coef s = poly_add(&ctx, &a, ka, &b, kb, 0);
      EXPECT_EQ(terms(s), want);
      EXPECT_EQ(normal(s), "");
      if (ka) { EXPECT_EQ(terms(a), ma); }
      else EXPECT_EQ(a.flag, BH_ZERO);
      if (kb) { EXPECT_EQ(terms(b), mb); }
      else EXPECT_EQ(b.flag, BH_ZERO);
      // Given-away operands are already zero here, so the same calls serve all four flag pairs.
      annulcoef(&s), annulcoef(&a), annulcoef(&b);
    }
}

// The merge with posted sums gives the same list as the sequential one.
TEST_F(PolyAdd, SameVariableSequentialAndParallel) {
  std::mt19937 g(11);
  t_terms ma = random_terms(g, 500, 3, 0, 12), mb = random_terms(g, 500, 3, 0, 12);
  // This overwrites what mb had at these exponents, so all of ma cancels and the sum keeps just
  // the terms whose exponents ma lacks.
  for (auto& [e, v] : ma) mb[e] = -v;  // many cancellations
  for (int kb = 0; kb <= 1; ++kb) {
    // Each merge consumes its first operand, and the second too when kb is 0, so each gets its own
    // copies.
    coef a1 = make(ma), b1 = make(mb), a2 = make(ma), b2 = make(mb);
    polynome R1, R2;
    poly_add_poly_same_seq(&ctx, R1, coef2poly(a1), 0, coef2poly(b1), kb);
    poly_add_poly_same_par(&ctx, R2, coef2poly(a2), 0, coef2poly(b2), kb);
    coef s1 = move2coef(R1), s2 = move2coef(R2);
    EXPECT_EQ(terms(s1), terms(s2));
    EXPECT_EQ(normal(s2), "");
    annulcoef(&s1), annulcoef(&s2);
    if (kb) annulcoef(&b1), annulcoef(&b2);
  }
}

TEST_F(PolyAdd, ProductByConstant) {
  t_terms m = {{{0, 0, 0, 0, 0}, 1}, {{1, 2, 0, 0, 0}, -2}, {{3, 0, 0, 0, 0}, 4}};
  t_par_always always;  // the parallel form at every size
  for (int par = 0; par <= 1; ++par)
    for (int ka = 0; ka <= 1; ++ka) {
      coef p = make(m), c = dbl(3);
      coef r = Jmulpoly_cst(&ctx, &p, ka, &c, 0, par);
      EXPECT_EQ(terms(r), product(m, {{{0, 0, 0, 0, 0}, 3}}));
      if (ka) annulcoef(&p);
      annulcoef(&r);
    }
  // by a polynomial in a later variable
  coef p = make(m), c = make({{{0, 0, 1, 0, 0}, 2}});
  coef r = Jmulpoly_cst(&ctx, &p, 1, &c, 1, 0);
  EXPECT_EQ(terms(r), product(m, terms(c)));
  EXPECT_EQ(normal(r), "");
  annulcoef(&r), annulcoef(&p), annulcoef(&c);
}

// A product that underflows to zero leaves the list, in both forms.
TEST_F(PolyAdd, UnderflowedProductsLeaveTheList) {
  t_par_always always;
  for (int par = 0; par <= 1; ++par)
    for (int ka = 0; ka <= 1; ++ka) {
      // 1e-200 · 1e-200 is below the smallest double and rounds to 0, so the x^2 term vanishes and
      // 2 · 1e-200 remains as a plain number.
      coef p = make({{{0, 0, 0, 0, 0}, 2}, {{2, 0, 0, 0, 0}, 1e-200}}), c = dbl(1e-200);
      coef r = Jmulpoly_cst(&ctx, &p, ka, &c, 1, par);
      EXPECT_EQ(r.flag, BH_DBL) << par << ka;
      EXPECT_EQ(dblof(r), 2e-200);
      if (ka) annulcoef(&p);
      annulcoef(&r);
      coef q = make({{{1, 0, 0, 0, 0}, 1e-200}, {{2, 0, 0, 0, 0}, 1e-200}}), d = dbl(1e-200);
      coef z0 = Jmulpoly_cst(&ctx, &q, ka, &d, 1, par);
      EXPECT_EQ(z0.flag, BH_ZERO);
      if (ka) annulcoef(&q);
    }
}

TEST_F(PolyAdd, TruncatedProductByConstant) {
  troncature g;
  cretronc_adr(&g, 3, x);
  ctx.setTronc(&g);
  alignas(16) int buf[8];
  t_troncworkstack W(ctx.getTroncwork(), buf);
  coef p = make({{{1, 0, 0, 0, 0}, 1}, {{5, 0, 0, 0, 0}, 1}}), c = dbl(2.5);
  // With the limit 3 in x, x^5 is dropped and x becomes 2.5·x.
  coef r = Jmultrpoly_cst(&ctx, &p, 0, &c, 0, &W, 0);
  EXPECT_EQ(terms(r), X(1, 2.5));
  EXPECT_EQ(normal(r), "");
  annulcoef(&r);
  // nothing kept: zero, and the constant given away is freed
  coef q = make(X(4, 1)), d = make({{{0, 1, 0, 0, 0}, 1}, {{0, 2, 0, 0, 0}, 1}});
  coef z0 = Jmultrpoly_cst(&ctx, &q, 0, &d, 0, &W, 0);
  EXPECT_EQ(z0.flag, BH_ZERO);
  EXPECT_EQ(d.flag, BH_ZERO);
  // The context still points to the local g, so it is detached before g is released.
  ctx.setTronc(nullptr);
  deltronc(&g);
}

}  // namespace
