// Resultants modulo a prime: linear and constant operands, common factors,
// the sign of an exchange, the operands' storage kept, and polresultant of
// random pairs against GP.
#include <gtest/gtest.h>
#include <string>
#include "algebra/simodp/gp_testing.h"
#include "algebra/simodp/simodp_testing.h"

namespace {

using simodp::t_upolymodp;
typedef t_upolymodp<unsigned int> t_poly;
const unsigned int kP = 1073741827u;

// the resultant of copies, as an ordinary residue
unsigned long long res(const t_poly& a, const t_poly& b) {
  t_poly x = a, y = b;
  return a.getmodp().to_ext(x.resultant(y));
}

unsigned long long powmod(unsigned long long b, int e, unsigned long long p) {
  unsigned long long r = 1;
  for (int i = 0; i < e; ++i) r = r * b % p;
  return r;
}

TEST(UpolyModpResultant, SmallOperands) {
  const auto m = modulus<unsigned int>(kP);
  // Res(x - u, x - v) = u - v
  const struct {
    unsigned long long u, v;
  } linear[] = {{3, 5}, {5, 3}, {0, 7}, {kP - 1, 1}, {9, 9}};
  for (const auto& l : linear)
    EXPECT_EQ(res(modpoly(m, {kP - l.u, 1}), modpoly(m, {kP - l.v, 1})), (l.u + kP - l.v) % kP) << l.u << " " << l.v;
  std::mt19937_64 rng(31);
  for (int d : {1, 2, 5, 30}) {
    const t_poly a = randompoly(m, d, rng);
    // Res(A, b0) = b0^deg A and Res(a0, A) = a0^deg A
    EXPECT_EQ(res(a, modpoly(m, {7})), powmod(7, d, kP)) << d;
    EXPECT_EQ(res(modpoly(m, {11}), a), powmod(11, d, kP)) << d;
  }
  // two non-zero constants: the empty determinant, 1; a zero constant: 0
  EXPECT_EQ(res(modpoly(m, {3}), modpoly(m, {5})), 1u);
  EXPECT_EQ(res(modpoly(m, {0}), modpoly(m, {5})), 0u);
  // a common factor gives 0, at any degrees
  for (int k = 0; k < 10; ++k) {
    const t_poly g = randompoly(m, 1 + (int)(rng() % 4), rng);
    const t_poly a = g * randompoly(m, (int)(rng() % 20), rng), b = g * randompoly(m, (int)(rng() % 20), rng);
    EXPECT_EQ(res(a, b), 0u) << k;
  }
}

TEST(UpolyModpResultant, ExchangeSignAndStorage) {
  const auto m = modulus<unsigned int>(kP);
  std::mt19937_64 rng(32);
  const int pairs[][2] = {{1, 1}, {3, 5}, {2, 5}, {4, 4}, {7, 2}, {0, 3}, {9, 11}, {40, 41}, {1, 0}};
  for (const auto& pr : pairs) {
    SCOPED_TRACE(std::to_string(pr[0]) + "/" + std::to_string(pr[1]));
    t_poly a = randompoly(m, pr[0], rng), b = randompoly(m, pr[1], rng);
    const unsigned long long ab = res(a, b), ba = res(b, a);
    const bool odd = (pr[0] & 1) && (pr[1] & 1);
    EXPECT_EQ(ab, odd ? (kP - ba) % kP : ba);
    // each operand keeps its degree and block, whichever is longer
    const unsigned int *ca = a.cdata(), *cb = b.cdata();
    a.resultant(b);
    EXPECT_EQ(a.getdegree(), pr[0]);
    EXPECT_EQ(b.getdegree(), pr[1]);
    EXPECT_EQ(a.cdata(), ca);
    EXPECT_EQ(b.cdata(), cb);
  }
}

TEST(UpolyModpResultant, AgreesWithGp) {
  SKIP_WITHOUT_GP();
  const unsigned long long seed = 5000;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 rng(seed);
  std::string script;
  std::vector<std::pair<t_poly, t_poly>> cases;
  std::vector<std::string> what;
  for (int k = 0; k < 200; ++k) {
    const unsigned long long N = gp_random_prime(65537, 2147483647u, rng);
    const auto m = modulus<unsigned int>(N);
    t_poly a = randompoly(m, (int)(rng() % 301), rng), b = randompoly(m, (int)(rng() % 301), rng);
    // now and then a shared factor
    if (k % 8 == 0) {
      const t_poly g = randompoly(m, 1 + (int)(rng() % 5), rng);
      a = a * g;
      b = b * g;
    }
    // over F_p: the integer resultant reduced mod p, without its huge digits
    script += "p=" + std::to_string(N) + ";print(lift(polresultant(Mod(1,p)*Polrev(" + gp_list(ordinary(a)) +
              ")+0*x,Mod(1,p)*Polrev(" + gp_list(ordinary(b)) + ")+0*x)));\n";
    what.push_back("pair " + std::to_string(k) + " mod " + std::to_string(N) + ", degrees " +
                   std::to_string(a.getdegree()) + "/" + std::to_string(b.getdegree()));
    cases.emplace_back(a, b);
  }
  std::vector<std::string> got;
  ASSERT_TRUE(gp_lines(script, cases.size(), got));
  for (size_t k = 0; k < cases.size(); ++k)
    EXPECT_EQ(std::to_string(res(cases[k].first, cases[k].second)), got[k]) << what[k];
}

}  // namespace
