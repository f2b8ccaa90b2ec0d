// Gcds and Bezout cofactors modulo a prime: zero and constant operands, one
// operand dividing the other, the identity S*A + T*B = G with its degree
// bounds on random operands, FLINT's gcd against Euclid's, and gcd and gcdext
// against GP.
#include <gtest/gtest.h>
#include <string>
#include "algebra/simodp/gp_testing.h"
#include "algebra/simodp/simodp_testing.h"

namespace {

using simodp::t_upolymodp;
typedef std::vector<unsigned long long> t_coefs;

template <class T>
t_upolymodp<T> monic(t_upolymodp<T> a) {
  a.divexact(a.get_lcoeff());
  return a;
}

template <class T>
void gcd_edges(unsigned long long N) {
  SCOPED_TRACE("width " + std::to_string(8 * sizeof(T)));
  std::mt19937_64 rng(21);
  const auto m = modulus<T>(N);
  const t_upolymodp<T> zero = modpoly(m, {0}), a = randompoly(m, 12, rng), b = randompoly(m, 7, rng);
  // a zero operand: the other one as it is, not made monic
  EXPECT_EQ(zero.gcd(b), b);
  EXPECT_EQ(a.gcd(zero), a);
  EXPECT_TRUE(zero.gcd(zero).zero_p());
  // coprime operands, and a constant: exactly 1
  const t_upolymodp<T> x = modpoly(m, {0, 1}), x1 = modpoly(m, {1, 1}), c = modpoly(m, {5});
  EXPECT_TRUE(x.gcd(x1).one_p());
  EXPECT_TRUE(c.gcd(a).one_p());
  EXPECT_TRUE(a.gcd(c).one_p());
  // gcd(A, A) and gcd(c A, A): A made monic
  t_upolymodp<T> ca = a;
  ca.mul(m.from_ext(3));
  EXPECT_EQ(a.gcd(a), monic(a));
  EXPECT_EQ(ca.gcd(a), monic(a));
  EXPECT_EQ(a.gcd(ca), monic(a));
  // a common factor of degree 3
  const t_upolymodp<T> g = randompoly(m, 3, rng);
  EXPECT_EQ((a * g).gcd(b * g), monic(a.gcd(b) * g));
}

// FLINT's gcd (where the kernel has it) against Euclid's remainders at the
// degrees it takes: common factors of every size, one operand dividing the
// other, coprime operands, non-monic operands.
template <class T>
void flint_against_euclid(unsigned long long N, std::mt19937_64& rng) {
  SCOPED_TRACE("width " + std::to_string(8 * sizeof(T)) + " N " + std::to_string(N));
  const auto m = modulus<T>(N);
  for (int k = 0; k < 12; ++k) {
    const int dg = (int)(rng() % 200), da = 64 + (int)(rng() % 150), db = 64 + (int)(rng() % 150);
    const t_upolymodp<T> g = randompoly(m, dg, rng);
    const t_upolymodp<T> a = randompoly(m, da, rng) * g, b = k % 4 == 1 ? a * randompoly(m, 3, rng)
                                                          : k % 4 == 2 ? randompoly(m, db, rng)
                                                                       : randompoly(m, db, rng) * g;
    const t_upolymodp<T> want = a.gcd_generic(b);
    ASSERT_EQ(a.gcd_flint(b), want) << k;
    ASSERT_EQ(b.gcd_flint(a), want) << k;
    ASSERT_EQ(a.gcd(b), want) << k;
    if (k % 4 == 0) ASSERT_GE(want.getdegree(), dg) << k;
  }
}

TEST(UpolyModpGcd, FlintAgreesWithEuclid) {
  const unsigned long long seed = 64;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 rng(seed);
  flint_against_euclid<unsigned short>(32749, rng);
  flint_against_euclid<unsigned int>(1073741827u, rng);
  flint_against_euclid<unsigned int>(101, rng);
  flint_against_euclid<unsigned long long>(9223372036854775783ull, rng);
}

TEST(UpolyModpGcd, EdgeOperands) {
  gcd_edges<unsigned char>(127);
  gcd_edges<unsigned short>(32749);
  gcd_edges<unsigned int>(2147483647u);
  gcd_edges<unsigned long long>(9223372036854775783ull);
}

template <class T>
void check_gcdext(const t_upolymodp<T>& a, const t_upolymodp<T>& b, const std::string& what) {
  SCOPED_TRACE(what);
  t_upolymodp<T> g, s, t;
  a.gcdext(b, g, s, t);
  EXPECT_EQ(s * a + t * b, g);
  EXPECT_EQ(g, a.gcd(b).zero_p() ? a.gcd(b) : monic(a.gcd(b)));
  const int dg = g.getdegree();
  const bool divides = b.getdegree() == dg || a.getdegree() == dg;
  if (!divides) {
    EXPECT_LT(s.getdegree(), b.getdegree() - dg);
    EXPECT_LT(t.getdegree(), a.getdegree() - dg);
  }
  EXPECT_TRUE(s.zero_p() || s.get_lcoeff() != 0);
  EXPECT_TRUE(t.zero_p() || t.get_lcoeff() != 0);
}

template <class T>
void gcdext_rows(unsigned long long N) {
  SCOPED_TRACE("width " + std::to_string(8 * sizeof(T)));
  std::mt19937_64 rng(22);
  const auto m = modulus<T>(N);
  const t_upolymodp<T> zero = modpoly(m, {0});
  for (int k = 0; k < 40; ++k) {
    const int dg = (int)(rng() % 6), da = (int)(rng() % 30), db = (int)(rng() % 30);
    const t_upolymodp<T> g = randompoly(m, dg, rng);
    const t_upolymodp<T> a = randompoly(m, da, rng) * g, b = randompoly(m, db, rng) * g;
    check_gcdext(a, b, "random " + std::to_string(k));
    check_gcdext(b, a, "random swapped " + std::to_string(k));
  }
  // B | A: (monic B, 0, 1/lc B)
  const t_upolymodp<T> b = randompoly(m, 5, rng), a = b * randompoly(m, 9, rng);
  t_upolymodp<T> g, s, t;
  a.gcdext(b, g, s, t);
  EXPECT_EQ(g, monic(b));
  EXPECT_TRUE(s.zero_p());
  EXPECT_EQ(t * b, g);
  EXPECT_EQ(t.getdegree(), 0);
  // deg A < deg B: the cofactors of (B, A) exchanged
  t_upolymodp<T> g2, s2, t2;
  const t_upolymodp<T> small = randompoly(m, 4, rng), large = randompoly(m, 11, rng);
  small.gcdext(large, g, s, t);
  large.gcdext(small, g2, s2, t2);
  EXPECT_EQ(g, g2);
  EXPECT_EQ(s, t2);
  EXPECT_EQ(t, s2);
  // a zero first operand: (monic B, 0, 1/lc B)
  zero.gcdext(b, g, s, t);
  EXPECT_EQ(g, monic(b));
  EXPECT_TRUE(s.zero_p());
  EXPECT_EQ(t * b, g);
  // a zero second operand: (monic A, 1/lc A, 0); both zero: all zero.
  // The outputs are overwritten whatever they held.
  g = randompoly(m, 3, rng);
  s = randompoly(m, 3, rng);
  t = randompoly(m, 3, rng);
  a.gcdext(zero, g, s, t);
  EXPECT_EQ(g, monic(a));
  EXPECT_EQ(s * a, g);
  EXPECT_EQ(s.getdegree(), 0);
  EXPECT_TRUE(t.zero_p());
  zero.gcdext(zero, g, s, t);
  EXPECT_TRUE(g.zero_p());
  EXPECT_TRUE(s.zero_p());
  EXPECT_TRUE(t.zero_p());
  // coprime: exactly 1
  modpoly(m, {0, 1}).gcdext(modpoly(m, {1, 1}), g, s, t);
  EXPECT_TRUE(g.one_p());
  // constants
  modpoly(m, {3}).gcdext(modpoly(m, {5}), g, s, t);
  EXPECT_TRUE(g.one_p());
  EXPECT_EQ(s * modpoly(m, {3}) + t * modpoly(m, {5}), g);
}

TEST(UpolyModpGcd, GcdextCofactors) {
  gcdext_rows<unsigned char>(127);
  gcdext_rows<unsigned char>(3);
  gcdext_rows<unsigned short>(32749);
  gcdext_rows<unsigned int>(2147483647u);
  gcdext_rows<unsigned long long>(9223372036854775783ull);
}

// 200 pairs G*A1, G*B1 against GP's gcd made monic and gcdext's G.
template <class T>
void gp_gcds(unsigned long long lo, unsigned long long hi, int count, std::mt19937_64& rng) {
  SCOPED_TRACE("width " + std::to_string(8 * sizeof(T)));
  struct t_case {
    t_upolymodp<T> a, b;
    std::string what;
  };
  std::vector<t_case> cases;
  std::string script = "v(P)=P=lift(P);if(P==0,[0],Vecrev(P));\n";
  for (int k = 0; k < count; ++k) {
    const unsigned long long N = gp_random_prime(lo, hi, rng);
    const auto m = modulus<T>(N);
    const t_upolymodp<T> g = randompoly(m, (int)(rng() % 40), rng);
    const t_upolymodp<T> a = g * randompoly(m, (int)(rng() % 150), rng), b = g * randompoly(m, (int)(rng() % 150), rng);
    script += "p=" + std::to_string(N) + ";a=Polrev(" + gp_list(ordinary(a)) + ")*Mod(1,p);b=Polrev(" +
              gp_list(ordinary(b)) + ")*Mod(1,p);g=gcd(a,b);print(v(g/pollead(g)));e=gcdext(a,b);print(v(e[3]/pollead(e[3])));\n";
    cases.push_back({a, b, "pair " + std::to_string(k) + " mod " + std::to_string(N)});
  }
  std::vector<std::string> got;
  ASSERT_TRUE(gp_lines(script, 2 * cases.size(), got));
  for (size_t k = 0; k < cases.size(); ++k) {
    const t_upolymodp<T> g = cases[k].a.gcd(cases[k].b);
    t_upolymodp<T> ge, s, t;
    cases[k].a.gcdext(cases[k].b, ge, s, t);
    EXPECT_EQ(ordinary(g), gp_vector(got[2 * k])) << cases[k].what;
    EXPECT_EQ(ordinary(ge), gp_vector(got[2 * k + 1])) << cases[k].what;
    EXPECT_EQ(s * cases[k].a + t * cases[k].b, ge) << cases[k].what;
  }
}

TEST(UpolyModpGcd, AgreesWithGp) {
  SKIP_WITHOUT_GP();
  const unsigned long long seed = 4000;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 rng(seed);
  gp_gcds<unsigned short>(3, 32749, 100, rng);
  gp_gcds<unsigned int>(32771, 2147483647u, 100, rng);
}

}  // namespace
