// Exact equality of numeric polynomials across the number kinds of one family,
// dense and sparse, and its agreement with the values on random pairs.
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include "polynomials/polr_container.h"
#include "polynomials/polr_equal.h"
#include "polynomials/polr_fmacc_testing.h"

namespace {

// Each test builds polynomials whose values are known, asks polrd_cmp_egal or polrs_cmp_egal for a
// verdict, and clears what it built. Most comparisons are made with the operands in both orders,
// since the two sides often hold different number types. The hand-written tests pin the edge cases
// of degree, variable, precision and imaginary part. The random test takes its expected answer
// from the term maps that the polynomials were built from.
class PolrEqual : public PolrTest {};

// Turns degree and value pairs into a term map with zero imaginary parts; a degree listed twice
// keeps its last value.
t_gterms gi(std::initializer_list<std::pair<const int, long>> l) {
  t_gterms t;
  for (auto& [d, v] : l) t[d] = t_gi{v, 0};
  return t;
}

TEST_F(PolrEqual, DenseAcrossKinds) {
  t_polrddbl a, big, nan, half, third, onexy;
  t_polrdintmp b;
  t_polrdratmp q, q3;
  t_polrdzdbl z;
  dbuild(a, x, gi({{0, 1}, {2, 1}}));
  dbuild(b, x, gi({{0, 1}, {2, 1}}));
  dbuild(big, x, gi({{0, 1}, {2, 1}, {3, 1}}));
  EXPECT_TRUE(polrd_cmp_egal(a, b));
  EXPECT_TRUE(polrd_cmp_egal(b, a));
  EXPECT_FALSE(polrd_cmp_egal(a, big));
  EXPECT_FALSE(polrd_cmp_egal(big, b));
  // the same numbers over another variable
  dbuild(onexy, y, gi({{0, 1}, {2, 1}}));
  EXPECT_FALSE(polrd_cmp_egal(a, onexy));
  // 1 + 0.5x against 1 + (1/2)x
  half.init_set(x, 0, 1);
  *half.getcoef(0) = 1;
  *half.getcoef(1) = 0.5;
  q.init_set(x, 0, 1);
  // A GMP cell has to be initialised before mpq_set_si may write to it.
  mpq_init(*q.getcoef(0));
  mpq_set_si(*q.getcoef(0), 1, 1);
  mpq_init(*q.getcoef(1));
  mpq_set_si(*q.getcoef(1), 1, 2);
  EXPECT_TRUE(polrd_cmp_egal(half, q));
  EXPECT_TRUE(polrd_cmp_egal(q, half));
  // (1/3)x equals only the double mpq_get_d(1/3)
  q3.init_set(x, 1, 1);
  mpq_init(*q3.getcoef(1));
  mpq_set_si(*q3.getcoef(1), 1, 3);
  third.init_set(x, 1, 1);
  *third.getcoef(1) = mpq_get_d(*q3.getcoef(1));
  EXPECT_TRUE(polrd_cmp_egal(q3, third));
  *third.getcoef(1) = std::nextafter(*third.getcoef(1), 1.0);
  EXPECT_FALSE(polrd_cmp_egal(q3, third));
  // an imaginary part of 1e-300 is not zero
  z.init_set(x, 0, 2);
  *z.getcoef(0) = complexe{1, 0};
  *z.getcoef(1) = complexe{0, 0};
  *z.getcoef(2) = complexe{1, 1e-300};
  EXPECT_FALSE(polrd_cmp_egal(a, z));
  EXPECT_FALSE(polrd_cmp_egal(z, a));
  // With only the imaginary part reset, the cells are 1, 0, 1, the same values as 1 + x^2 in a.
  z.getcoef(2)->im = 0;
  EXPECT_TRUE(polrd_cmp_egal(z, a));
  // a NaN equals nothing, itself included
  nan.init_set(x, 0, 1);
  *nan.getcoef(0) = NAN;
  *nan.getcoef(1) = 1;
  EXPECT_FALSE(polrd_cmp_egal(nan, nan));
  clear(a), clear(b), clear(big), clear(nan), clear(half), clear(third), clear(onexy), clear(q), clear(q3), clear(z);
}

TEST_F(PolrEqual, PrecisionsAndIntervals) {
  t_polrdfpmp f1, f2;
  f1.init_set(x, 1, 1);
  f2.init_set(x, 1, 1);
  mpfr_init2(*f1.getcoef(1), 64);
  mpfr_init2(*f2.getcoef(1), 300);
  // 0.375 is 3/8, exact in binary, so 64 and 300 bits hold the same value and only the precisions
  // differ.
  mpfr_set_d(*f1.getcoef(1), 0.375, MPFR_RNDN);
  mpfr_set_d(*f2.getcoef(1), 0.375, MPFR_RNDN);
  EXPECT_TRUE(polrd_cmp_egal(f1, f2));
  t_polrdzfpmp c;
  c.init_set(x, 1, 1);
  mpc_init2(*c.getcoef(1), 100);
  mpc_set_d_d(*c.getcoef(1), 0.375, 0, MPC_RNDNN);
  EXPECT_TRUE(polrd_cmp_egal(f1, c));
  // Each part of an mpc number has its own exponent, so 1e-30 survives beside 0.375 at 100 bits.
  mpc_set_d_d(*c.getcoef(1), 0.375, 1e-30, MPC_RNDNN);
  EXPECT_FALSE(polrd_cmp_egal(c, f2));
  t_polrdintdbl i1, i2;
  i1.init_set(x, 0, 0);
  i2.init_set(x, 0, 0);
  *i1.getcoef(0) = t_dbiasinterval{1, 2};
  *i2.getcoef(0) = t_dbiasinterval{1, 2};
  EXPECT_TRUE(polrd_cmp_egal(i1, i2));
  // The lower bounds still agree at 1, so the upper bound alone must decide.
  i2.getcoef(0)->sup = 3;
  EXPECT_FALSE(polrd_cmp_egal(i1, i2));
  clear(f1), clear(f2), clear(c), clear(i1), clear(i2);
}

// The first row has equal lengths and coefficients, so only degree 3 against 5 tells the sides
// apart. In the next two rows one side is the beginning of the other, so stopping at the end of
// the shorter one would wrongly report equality.
TEST_F(PolrEqual, SparseDegreesAndLengths) {
  const struct {
    t_gterms a, b;
    bool eq;
  } cases[] = {
      {gi({{0, 1}, {3, 2}}), gi({{0, 1}, {5, 2}}), false},
      {gi({{0, 1}, {1, 1}}), gi({{0, 1}, {1, 1}, {2, 1}}), false},
      {gi({{0, 1}, {1, 1}, {2, 1}}), gi({{0, 1}, {1, 1}}), false},
      {gi({{-1, 1}, {0, 3}}), gi({{-1, 1}, {0, 3}}), true},
      {gi({{-1, 1}, {0, 3}}), gi({{-1, 1}, {0, 4}}), false},
  };
  for (auto& c : cases) {
    t_polrsdbl a;
    t_polrsintmp b;
    // The map is ordered by degree, so rbegin gives the highest one; this needs at least one term.
    sbuild(a, x, c.a, c.a.rbegin()->first);
    sbuild(b, x, c.b, c.b.rbegin()->first);
    EXPECT_EQ(polrs_cmp_egal(a, b), c.eq);
    EXPECT_EQ(polrs_cmp_egal(b, a), c.eq);
    // The same terms in y must differ from a even in the row where the terms agree.
    t_polrsintmp by;
    sbuild(by, y, c.b, c.b.rbegin()->first);
    EXPECT_FALSE(polrs_cmp_egal(a, by));
    clear(a), clear(b), clear(by);
  }
}

// Random small Gaussian integers held by two kinds of one family compare as
// their values do, dense and sparse.
template <class A, class B>
void random_pairs(t_variable* v, std::mt19937& g) {
  constexpr bool dense = polr_isdense<A>;
  // Imaginary parts are drawn only if both kinds can store them; otherwise a real kind could not
  // hold the terms that the expected answer is based on.
  constexpr bool cplx = num_iscomplex<typename A::elem_t> && num_iscomplex<typename B::elem_t>;
  std::uniform_int_distribution<int> n(1, 5), lo(-3, 3), coin(0, 1);
  for (int round = 0; round < 40; ++round) {
    const t_gterms ta = randterms(g, n(g), lo(g), coin(g), cplx, 2);
    // About half the rounds reuse ta, because independent draws would seldom be equal. Two
    // separate draws can still coincide, so the checks expect ta == tb and not the coin's result.
    const t_gterms tb = coin(g) ? ta : randterms(g, n(g), lo(g), coin(g), cplx, 2);
    A a;
    B b;
    if constexpr (dense) {
      dbuild(a, v, ta);
      dbuild(b, v, tb);
      ASSERT_EQ(polrd_cmp_egal(a, b), ta == tb);
      ASSERT_EQ(polrd_cmp_egal(b, a), ta == tb);
    } else {
      sbuild(a, v, ta, ta.rbegin()->first);
      sbuild(b, v, tb, tb.rbegin()->first);
      ASSERT_EQ(polrs_cmp_egal(a, b), ta == tb);
      ASSERT_EQ(polrs_cmp_egal(b, a), ta == tb);
    }
    clear(a), clear(b);
  }
}

TEST_F(PolrEqual, RandomPairsOfOneFamilyCompareAsTheirValues) {
  // The fixed seed makes runs repeatable. The generator is passed by reference through all the
  // calls, so inserting or moving one changes the polynomials drawn by those after it.
  std::mt19937 g(11);
  random_pairs<t_polrddbl, t_polrdzratmp>(x, g);
  random_pairs<t_polrdzdbl, t_polrdzintmp>(x, g);
  random_pairs<t_polrdintmp, t_polrdratmp>(x, g);
  random_pairs<t_polrdzintmp, t_polrdzratmp>(x, g);
  random_pairs<t_polrdfpmp, t_polrdzfpmp>(x, g);
  random_pairs<t_polrdzquad, t_polrdzquad>(x, g);
  random_pairs<t_polrsdbl, t_polrszdbl>(x, g);
  random_pairs<t_polrszintmp, t_polrszdbl>(x, g);
  random_pairs<t_polrsratmp, t_polrszratmp>(x, g);
  random_pairs<t_polrsquad, t_polrszquad>(x, g);
  random_pairs<t_polrsintdbl, t_polrsintdbl>(x, g);
}

}  // namespace
