// Pseudo-division of sparse polynomials and monomials built over listed variables.
#include "coef/coefcree.h"
#include "coef/division.h"
#include "series/poly_testing.h"
#include "coef/coefnum_testing.h"
#include "runtime/containers/containers.h"
#include "series/recpoly/polplein.h"

namespace {

class PolyPseudoDiv : public PolyTest {
 protected:
  // q and r of a by b over x, y, z
  void divide(const coef& a, const coef& b, coef& q, coef& r) {
    t_basicvector<t_variable const*> V(3);
    V[0] = x, V[1] = y, V[2] = z;
    pseudo_div(&ctx, a, b, V, q, r);
  }
  // lexicographic leading exponents, x first
  static std::vector<int> leading(const t_terms& m) { return m.rbegin()->first; }
  static bool divides(const std::vector<int>& l, const std::vector<int>& e) {
    for (size_t i = 0; i < l.size(); ++i)
      if (e[i] < l[i]) return false;
    return true;
  }
};

TEST_F(PolyPseudoDiv, MonomialTimesCoefficient) {
  t_basicvector<t_variable*> V(2);
  t_basicvector<int> E(2);
  V[0] = x, V[1] = y;
  E[0] = 0, E[1] = 2;
  coef c = dbl(3);
  coef m = zlk_coef_cree_rec(&ctx, V, E, &c);
  EXPECT_EQ(terms(m), (t_terms{{{0, 2, 0, 0, 0}, 3}}));
  EXPECT_EQ(normal(m), "");
  annulcoef(&m);
  E[0] = 1, E[1] = -1;
  c = dbl(-0.5);
  m = zlk_coef_cree_rec(&ctx, V, E, &c);
  EXPECT_EQ(terms(m), (t_terms{{{1, -1, 0, 0, 0}, -0.5}}));
  annulcoef(&m);
}

TEST_F(PolyPseudoDiv, QuotientAndRemainder) {
  struct Case {
    t_terms a, b, q, r;
  } cases[] = {
      // x^2 + y by x: q = x, r = y
      {{{{2, 0, 0, 0, 0}, 1}, {{0, 1, 0, 0, 0}, 1}}, {{{1, 0, 0, 0, 0}, 1}}, {{{1, 0, 0, 0, 0}, 1}},
       {{{0, 1, 0, 0, 0}, 1}}},
      // x^2 y + 3 y by 2 x y: q = x/2, r = 3y
      {{{{2, 1, 0, 0, 0}, 1}, {{0, 1, 0, 0, 0}, 3}}, {{{1, 1, 0, 0, 0}, 2}}, {{{1, 0, 0, 0, 0}, 0.5}},
       {{{0, 1, 0, 0, 0}, 3}}},
      // y by x: nothing divides
      {{{{0, 1, 0, 0, 0}, 1}}, {{{1, 0, 0, 0, 0}, 1}}, {}, {{{0, 1, 0, 0, 0}, 1}}},
      // x y + x by x + 1: q = y + 1, r = -y - 1
      {{{{1, 1, 0, 0, 0}, 1}, {{1, 0, 0, 0, 0}, 1}}, {{{1, 0, 0, 0, 0}, 1}, {{0, 0, 0, 0, 0}, 1}},
       {{{0, 1, 0, 0, 0}, 1}, {{0, 0, 0, 0, 0}, 1}}, {{{0, 1, 0, 0, 0}, -1}, {{0, 0, 0, 0, 0}, -1}}},
      // a number by a number
      {{{{0, 0, 0, 0, 0}, 6}}, {{{0, 0, 0, 0, 0}, 4}}, {{{0, 0, 0, 0, 0}, 1.5}}, {}},
  };
  for (const Case& c : cases) {
    coef a = make(c.a), b = make(c.b), q, r;
    divide(a, b, q, r);
    EXPECT_EQ(terms(q), c.q);
    EXPECT_EQ(terms(r), c.r);
    EXPECT_EQ(normal(q), "");
    EXPECT_EQ(normal(r), "");
    EXPECT_EQ(zlk_errorflag(), 0);
    for (coef* k : {&a, &b, &q, &r}) annulcoef(k);
  }
}

// a = q b + r, and no term of r is divisible by b's leading monomial
TEST_F(PolyPseudoDiv, RandomDivisionsRecomposeTheDividend) {
  std::mt19937 g(11);
  for (int round = 0; round < 40; ++round) {
    t_terms ta = random_terms(g, 1 + round % 9, 3, 0, 4);
    t_terms tb = random_terms(g, 1 + round % 3, 3, 0, 2);
    tb.rbegin()->second = (round & 1) ? 1 : -2;  // exact inverses
    coef a = make(ta), b = make(tb), q, r;
    divide(a, b, q, r);
    ASSERT_EQ(zlk_errorflag(), 0);
    t_terms tq = terms(q), tr = terms(r), sum = product(tq, tb);
    for (auto& [e, v] : tr) sum[e] += v;
    for (auto it = sum.begin(); it != sum.end();) it = it->second == 0.0 ? sum.erase(it) : std::next(it);
    EXPECT_EQ(sum, ta) << "round " << round;
    std::vector<int> lb = leading(tb);
    for (auto& [e, v] : tr) EXPECT_FALSE(divides(lb, e)) << "round " << round;
    EXPECT_EQ(terms(a), ta) << "the operands are only read";
    for (coef* k : {&a, &b, &q, &r}) annulcoef(k);
  }
}

}  // namespace

// The dense steps give the quotient and remainder of the sparse ones.
TEST_F(PolyPseudoDiv, DenseOperandsDivideAsSparseOnes) {
  polp_test_tables();
  std::mt19937 g(23);
  for (int round = 0; round < 20; ++round) {
    t_terms ta = random_terms(g, 1 + round % 9, 3, 0, 4);
    t_terms tb = random_terms(g, 1 + round % 3, 3, 0, 2);
    tb.rbegin()->second = (round & 1) ? 1 : -2;
    coef a = make(ta), b = make(tb), q, r;
    divide(a, b, q, r);
    coef da = polplein_todense(a), db = polplein_todense(b), dq, dr;
    ctx.setMode(3);
    divide(da, db, dq, dr);
    ctx.setMode(2);
    ASSERT_EQ(zlk_errorflag(), 0);
    for (coef* k : {&dq, &dr}) pleintocreu(k, 0);
    EXPECT_EQ(terms(dq), terms(q)) << "round " << round;
    EXPECT_EQ(terms(dr), terms(r)) << "round " << round;
    for (coef* k : {&a, &b, &q, &r, &da, &db, &dq, &dr}) annulcoef(k);
  }
}

namespace {

// A polynomial divided by a number, through the division front door.
TEST_F(PolyPseudoDiv, DivisionByANumber) {
  std::mt19937 g(5);
  for (int round = 0; round < 20; ++round) {
    t_terms ta = random_terms(g, 1 + round % 7, 3, -2, 3);
    double d = (round & 1) ? 4.0 : -0.5;
    t_terms want;
    for (auto& [e, v] : ta) want[e] = v / d;
    coef a = make(ta);
    // kept numerator: unchanged afterwards
    coef q = division(a, 1, dbl(d), 0);
    EXPECT_EQ(terms(q), want) << "round " << round;
    EXPECT_EQ(normal(q), "");
    EXPECT_EQ(terms(a), ta);
    annulcoef(&q);
    // handed over
    q = division(a, 0, dbl(d), 0);
    EXPECT_EQ(terms(q), want);
    annulcoef(&q);
  }
  // a zero divisor: error 302, no value
  t_test_errors err;
  coef a = make({{{1, 0, 0, 0, 0}, 2}});
  coef q = division(a, 0, coef_zero(), 0);
  EXPECT_EQ(zlk_errorflag(), 1);
  EXPECT_EQ(q.flag, BH_ZERO);
  EXPECT_NE(err.get().find("division par zéro"), std::string::npos);
}

}  // namespace
