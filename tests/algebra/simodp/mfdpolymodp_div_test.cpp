// Exact division of dense multivariate polynomials modulo p: products divide
// back to their factor, a remainder is reported, against the term model.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include "algebra/simodp/mfdpolymodp.h"
#include "algebra/simodp/mfdpolymodp_testing.h"

namespace {

const unsigned P = 1073741827u;

// A loop in the other order than the plain one: the updates it runs must not
// depend on one another.
void backwards(int first, int last, const std::function<void(int)>& body) {
  for (int i = last; i >= first; --i) body(i);
}

// Random products G * Q in 0 to 4 variables divide back to Q; G * Q + a
// monomial does not, G having two terms or more (a divisor of a monomial is
// a monomial). The same through a loop that runs the updates backwards.
TEST(MfdPolyModpDivexact, ProductsAndRemaindersOnRandomOperands) {
  const auto m = mfd_modulus(P);
  std::mt19937_64 rng(20261230);
  for (int round = 0; round < 120; ++round) {
    const int n = round % 5;
    SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(n) + " variables");
    t_terms tg = random_terms(n, 1 + round % 3, 0.5, P, rng);
    const t_terms tq = random_terms(n, 2, 0.4, P, rng);
    for (int d = 0; n > 0 && tg.size() < 2; ++d) tg[std::vector<int>((size_t)n, d)] = 1 + (unsigned)round;
    const t_mfdpolymodp g = mfd_from_terms(tg, n, m), q = mfd_from_terms(tq, n, m);
    const t_mfdpolymodp a = g * q;
    for (simodp::t_mfdloop loop : {simodp::t_mfdloop(nullptr), backwards}) {
      t_mfdpolymodp out;
      ASSERT_TRUE(simodp::mfdpolymodp_divexact(a, g, out, loop));
      EXPECT_EQ(mfd_terms(out), tq);
      EXPECT_TRUE(mfd_identical(out, q)) << "the quotient is trimmed and canonical";
      if (n == 0) continue;
      t_terms e;
      std::vector<int> x((size_t)n);
      for (int& d : x) d = (int)(rng() % 4);
      e[x] = 1 + rng() % (P - 1);
      EXPECT_FALSE(simodp::mfdpolymodp_divexact(a + mfd_from_terms(e, n, m), g, out, loop));
    }
  }
}

// The edges of the long division: a zero dividend, a constant divisor, a
// power of x0 in the divisor only, a dividend of smaller degree, a divisor
// whose leading coefficient in x0 is not a constant, and a dividend whose
// nodes keep zeros at their ends (as evaluation leaves them).
TEST(MfdPolyModpDivexact, Edges) {
  const auto m = mfd_modulus(P);
  auto pol = [&](const t_terms& t, int n) { return mfd_from_terms(t, n, m); };
  t_mfdpolymodp out;
  const t_mfdpolymodp g = pol({{{1, 0}, 1}, {{0, 1}, 3}}, 2);  // x0 + 3 x1
  t_mfdpolymodp zero(2, m);
  zero.set_zero();
  EXPECT_TRUE(simodp::mfdpolymodp_divexact(zero, g, out) && out.cmpeq_zero());
  EXPECT_FALSE(simodp::mfdpolymodp_divexact(g, zero, out)) << "no division by zero";

  const struct {
    t_terms a, g;
    bool exact;
    t_terms q;
  } cases[] = {
      // 6 x0 x1 / 2 = 3 x0 x1
      {{{{1, 1}, 6}}, {{{0, 0}, 2}}, true, {{{1, 1}, 3}}},
      // x0 x1 / x0^2
      {{{{1, 1}, 1}}, {{{2, 0}, 1}}, false, {}},
      // x1 / (x0 + 3 x1): smaller degree in x0
      {{{{0, 1}, 1}}, {{{1, 0}, 1}, {{0, 1}, 3}}, false, {}},
      // (x1 x0 + 1)(x0 + x1) / (x1 x0 + 1): leading coefficient x1
      {{{{2, 1}, 1}, {{1, 2}, 1}, {{1, 0}, 1}, {{0, 1}, 1}}, {{{1, 1}, 1}, {{0, 0}, 1}}, true,
       {{{1, 0}, 1}, {{0, 1}, 1}}},
      // x0^2 x1 + x0 x1^2 + 1 by x1: the constant is left over
      {{{{2, 1}, 1}, {{1, 2}, 1}, {{0, 0}, 1}}, {{{0, 1}, 1}}, false, {}},
  };
  for (const auto& k : cases) {
    const bool exact = simodp::mfdpolymodp_divexact(pol(k.a, 2), pol(k.g, 2), out);
    EXPECT_EQ(exact, k.exact) << gp_terms(k.a) << " / " << gp_terms(k.g);
    if (exact && k.exact) EXPECT_EQ(mfd_terms(out), k.q) << gp_terms(k.a) << " / " << gp_terms(k.g);
  }

  // x0^2 (x1 - 1) + x0 + 1 at x1 = 1: the node of x0 keeps its degree 2 with
  // a zero leading residue
  const t_mfdpolymodp h = pol({{{2, 1}, 1}, {{2, 0}, P - 1}, {{1, 0}, 1}, {{0, 0}, 1}}, 2);
  const t_mfdpolymodp ev = h.evaluate_lastvar(m.one());
  ASSERT_EQ(ev.get_node(0).degmax, 2);
  ASSERT_TRUE(simodp::mfdpolymodp_divexact(ev, pol({{{1}, 1}, {{0}, 1}}, 1), out));
  EXPECT_EQ(mfd_terms(out), (t_terms{{{0}, 1}}));
  EXPECT_FALSE(simodp::mfdpolymodp_divexact(ev, pol({{{1}, 1}, {{0}, 2}}, 1), out));
}

}  // namespace
