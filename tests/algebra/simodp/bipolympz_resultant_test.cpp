// Integer resultants by primes and points: small operands with known
// results, unlucky primes, the bound of Sylvester entries that are
// polynomials, the failures that return 0 instead of ending the process,
// the modular building blocks, and random pairs against GP's polresultant.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "algebra/simodp/bipolympz_resultant.h"
#include "algebra/simodp/gp_testing.h"
#include "algebra/simodp/primeprod.h"
#include "algebra/simodp/simodp_testing.h"

namespace {

// A sparse bivariate polynomial: coefficient (as decimal text) and exponents.
struct t_term {
  std::string c;
  int x, y;
};
typedef std::vector<t_term> t_bipoly;

struct t_mpzterms {
  std::vector<__mpz_struct> c;
  std::vector<int> x, y;
  explicit t_mpzterms(const t_bipoly& p) : c(p.size()) {
    for (size_t i = 0; i < p.size(); ++i) {
      mpz_init_set_str(&c[i], p[i].c.c_str(), 10);
      x.push_back(p[i].x);
      y.push_back(p[i].y);
    }
  }
  ~t_mpzterms() {
    for (auto& z : c) mpz_clear(&z);
  }
  int n() const { return (int)c.size(); }
};

// decimal text, in a buffer of ours: GMP's allocation is the kernel's
std::string text(const __mpz_struct* z) {
  std::string s(mpz_sizeinbase(z, 10) + 2, '\0');
  mpz_get_str(s.data(), 10, z);
  s.resize(strlen(s.c_str()));
  return s;
}

// The resultant's coefficients as decimal texts; empty when it failed.
std::vector<std::string> resultant(const t_bipoly& a, const t_bipoly& b) {
  const t_mpzterms ta(a), tb(b);
  __mpz_struct* out;
  int d;
  std::vector<std::string> r;
  if (!simodp::bipolympz_resultant(out, d, ta.c.data(), ta.x.data(), ta.y.data(), ta.n(), tb.c.data(), tb.x.data(),
                                   tb.y.data(), tb.n())) {
    EXPECT_TRUE(out == nullptr);
    EXPECT_EQ(d, -1);
    return r;
  }
  for (int i = 0; i <= d; ++i) {
    r.push_back(text(out + i));
    mpz_clear(out + i);
  }
  free(out);
  return r;
}

// 1 + y + ... + y^k
t_bipoly geometric(int k, int xexp, const char* c) {
  t_bipoly p;
  for (int i = 0; i <= k; ++i) p.push_back({c, xexp, i});
  return p;
}

TEST(BipolympzResultant, KnownResultants) {
  typedef std::vector<std::string> v;
  // x - y and x + y: 2y
  EXPECT_EQ(resultant({{"1", 1, 0}, {"-1", 0, 1}}, {{"1", 1, 0}, {"1", 0, 1}}), (v{"0", "2"}));
  // free of y: the integer resultant, Res(x^2 + 3x + 1, 2x - 5) = 59
  EXPECT_EQ(resultant({{"1", 2, 0}, {"3", 1, 0}, {"1", 0, 0}}, {{"2", 1, 0}, {"-5", 0, 0}}), (v{"59"}));
  // identically zero: a common factor
  EXPECT_EQ(resultant({{"1", 1, 0}, {"-1", 0, 1}}, {{"-2", 1, 0}, {"2", 0, 1}}), (v{"0"}));
  // a zero operand, and two operands free of x
  EXPECT_EQ(resultant({{"0", 3, 1}}, {{"1", 1, 0}}), (v{"0"}));
  EXPECT_EQ(resultant({}, {{"1", 1, 0}}), (v{"0"}));
  EXPECT_EQ(resultant({{"1", 0, 1}}, {{"3", 0, 0}}), (v{"1"}));
  // free of x in A alone: A^deg B, here (y + 1)^2
  EXPECT_EQ(resultant({{"1", 0, 1}, {"1", 0, 0}}, {{"1", 2, 0}, {"7", 0, 0}}), (v{"1", "2", "1"}));
  // terms with zero coefficients above the degrees do not count
  EXPECT_EQ(resultant({{"1", 1, 0}, {"-1", 0, 1}, {"0", 9, 9}}, {{"1", 1, 0}, {"1", 0, 1}}), (v{"0", "2"}));
}

// x - (1 + y + ... + y^20) and x^8: (1 + y + ... + y^20)^8, whose largest
// coefficients pass the one prime a bound from the largest coefficient would
// take. The coefficient of y^80 is 864287973.
TEST(BipolympzResultant, PolynomialEntriesBound) {
  t_bipoly a = geometric(20, 0, "-1");
  a.insert(a.begin(), {"1", 1, 0});
  const std::vector<std::string> r = resultant(a, {{"1", 8, 0}});
  ASSERT_EQ(r.size(), 161u);
  EXPECT_EQ(r[80], "864287973");
  EXPECT_EQ(r[0], "1");
  EXPECT_EQ(r[160], "1");
  // the bound of the tree form takes two primes; the sum of all
  // coefficients (no exponents given) is larger and takes as many or more
  const t_mpzterms ta(a), tb({{"1", 8, 0}});
  const int* expa[] = {ta.x.data(), ta.y.data(), ta.x.data()};
  const int* expb[] = {tb.x.data(), tb.y.data(), tb.x.data()};
  const int sizea[] = {ta.n(), ta.n(), ta.n()}, sizeb[] = {1, 1, 1};
  unsigned int* primes;
  int* counts;
  EXPECT_EQ(simodp::multipolympz_resultant_computeprimes(ta.c.data(), ta.n(), expa, sizea, tb.c.data(), 1, expb,
                                                         sizeb, 2, primes, counts),
            2);
  EXPECT_EQ(primes[0], 1073741827u);
  EXPECT_EQ(counts[0], 0);
  EXPECT_EQ(counts[1], 20 * 8 + 1 * 0 + 1);
  delete[] primes;
  delete[] counts;
  EXPECT_GE(simodp::polympz_resultant_computebound(ta.c.data(), 1, ta.n(), tb.c.data(), 8, 1, primes), 2);
  delete[] primes;
  unsigned long long* primes64;
  EXPECT_EQ(simodp::polympz_resultant_computebound(ta.c.data(), 1, ta.n(), tb.c.data(), 8, 1, primes64), 1);
  delete[] primes64;
}

// Primes that divide coefficients: the last term's (the prime is fine), the
// whole leading coefficient in x (the prime is replaced at once), and every
// evaluation point's check stays away from p.
TEST(BipolympzResultant, UnluckyPrimes) {
  const std::string p1 = "1073741827";
  typedef std::vector<std::string> v;
  // A = y x + p1 x: the last term's coefficient vanishes mod p1, the
  // leading coefficient y + p1 does not. Res(A, x - 1) = -(y + p1).
  EXPECT_EQ(resultant({{"1", 1, 1}, {p1, 1, 0}}, {{"1", 1, 0}, {"-1", 0, 0}}), (v{"-" + p1, "-1"}));
  // A = p1 (1 + y) x + y: the leading coefficient vanishes mod p1.
  // Res(A, x - 2) = -(2 p1 (1 + y) + y).
  EXPECT_EQ(resultant({{p1, 1, 0}, {p1, 1, 1}, {"1", 0, 1}}, {{"1", 1, 0}, {"-2", 0, 0}}),
            (v{"-2147483654", "-2147483655"}));
  // the product of the first two primes divides the leading coefficient
  const std::string p12 = "1152921515344265237";  // 1073741827 * 1073741831
  EXPECT_EQ(resultant({{p12, 2, 1}, {"1", 0, 0}}, {{"1", 1, 0}, {"-1", 0, 0}}), (v{"1", p12}));
}

TEST(BipolympzResultant, FailuresReturnZero) {
  // a bound beyond the whole prime table: refused before it is formed
  const std::vector<std::string> r = resultant({{"1", 30000, 0}, {"1", 0, 1}}, {{"1", 30000, 0}, {"2", 0, 0}});
  EXPECT_TRUE(r.empty());
  mpz_t one;
  mpz_init_set_ui(one, 1);
  unsigned int dummy;
  unsigned int* primes = &dummy;
  EXPECT_EQ(simodp::polympz_resultant_computebound(one, 30000, 1, one, 30000, 1, primes), -1);
  EXPECT_EQ(primes, nullptr);
  // a bound of about 2^400,000: beyond the 32-bit table, which reports its
  // shortfall, and within the 64-bit one
  mpz_t big;
  mpz_init(big);
  mpz_setbit(big, 200000);
  primes = &dummy;
  EXPECT_EQ(simodp::polympz_resultant_computebound(big, 1, 1, big, 1, 1, primes), -1);
  EXPECT_EQ(primes, nullptr);
  unsigned long long* primes64 = nullptr;
  const int n64 = simodp::polympz_resultant_computebound(big, 1, 1, big, 1, 1, primes64);
  EXPECT_GT(n64, 6000);
  EXPECT_LT(n64, 7000);
  delete[] primes64;
  mpz_clear(big);
  mpz_clear(one);
  // too few points below a small prime
  const auto m = modulus<unsigned int>(7);
  const simodp::t_upolymodp<unsigned int> a = modpoly(m, {1, 1}), b = modpoly(m, {1, 1});
  const int xa[] = {1, 0}, ya[] = {0, 1};
  void* work = simodp::bipolymodp_resultant_allocate(8, 1, 1, 1);
  ASSERT_NE(work, nullptr);
  unsigned int out[9];
  EXPECT_EQ(simodp::bipolymodp_resultant(out, 5, a, xa, ya, 1, b, xa, ya, 1, 1, work), 0);
  // a record too small for the call
  EXPECT_EQ(simodp::bipolymodp_resultant(out, 9, a, xa, ya, 1, b, xa, ya, 1, 1, work), 0);
  simodp::bipolymodp_resultant_free(work);
}

TEST(BipolympzResultant, ModularBlocks) {
  const auto m = modulus<unsigned int>(1073741827u);
  // powers: k = 0 writes entry 0 alone; the table equals the powers computed
  unsigned int d[40];
  d[1] = 12345;
  precompute_modpow(d, 9u, 0, m);
  EXPECT_EQ(d[0], m.one());
  EXPECT_EQ(d[1], 12345u);
  t_precomputepoint<unsigned int, t_modscalar1<unsigned int> > table;
  ASSERT_TRUE(table.precompute_multiplepoints(10, 5, m));
  for (unsigned int point : {0u, 3u, 10u, 11u, 500u})
    for (int k : {0, 1, 5, 6, 30}) {
      unsigned int want[40], got[40];
      precompute_modpow(want, point, k, m);
      table.getpow(got, point, k, m);
      EXPECT_EQ(std::vector<unsigned int>(got, got + k + 1), std::vector<unsigned int>(want, want + k + 1))
          << point << "^" << k;
    }
  // Newton interpolation: constant values give the constant; random values
  // are met at their points
  const unsigned int pts[] = {2, 3, 9, 4, 100, 7};
  unsigned int vals[6], out[7], basis[7];
  for (auto& v : vals) v = m.from_ext(42);
  simodp::bipolymodp_resultant_computecoef(out, 6, basis, vals, pts, m);
  EXPECT_EQ(m.to_ext(out[0]), 42u);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(out[i], 0u);
  std::mt19937_64 rng(71);
  for (auto& v : vals) v = m.from_ext((unsigned int)(rng() % 1073741827u));
  vals[3] = vals[1];
  simodp::bipolymodp_resultant_computecoef(out, 6, basis, vals, pts, m);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(simodp::upoly_eval(out, 5, m.from_ext(pts[k]), m), vals[k]) << k;
  EXPECT_EQ(out[6], 0u);
  // both forms of the modular resultant agree, the table being short of
  // both points and powers; the degrees 1 and 2 in x, 3 in y
  // A = x (1 + y^3) + y, B = x^2 + 2 y x + 5
  const simodp::t_upolymodp<unsigned int> a = modpoly(m, {1, 1, 1}), b = modpoly(m, {1, 2, 5});
  const int xa[] = {1, 1, 0}, ya[] = {0, 3, 1}, xb[] = {2, 1, 0}, yb[] = {0, 1, 0};
  const int n = 1 * 1 + 3 * 2 + 1;
  void* w1 = simodp::bipolymodp_resultant_allocate(n, 1, 2, 3);
  void* w2 = simodp::bipolymodp_resultant_duplicate(w1);
  unsigned int r1[n + 1], r2[n + 1];
  ASSERT_EQ(simodp::bipolymodp_resultant(r1, n, a, xa, ya, 1, b, xb, yb, 2, 3, w1), 1);
  t_precomputepoint<unsigned int, t_modscalar1<unsigned int> > small;
  ASSERT_TRUE(small.precompute_multiplepoints(4, 1, m));
  ASSERT_EQ(simodp::bipolymodp_resultant(r2, n, a, xa, ya, b, xb, yb, 3, w2, small), 1);
  EXPECT_EQ(std::vector<unsigned int>(r1, r1 + n + 1), std::vector<unsigned int>(r2, r2 + n + 1));
  simodp::bipolymodp_resultant_free(w1);
  simodp::bipolymodp_resultant_free(w2);
}

// "[a, b, c]" as its integers' texts
std::vector<std::string> gp_integers(const std::string& s) {
  std::vector<std::string> r;
  std::string cur;
  for (char c : s) {
    if (c == '-' || (c >= '0' && c <= '9')) {
      cur += c;
    } else if (!cur.empty()) {
      r.push_back(cur);
      cur.clear();
    }
  }
  return r;
}

std::string gp_poly(const t_bipoly& p) {
  std::string s = "0";
  for (const auto& t : p) s += "+(" + t.c + ")*x^" + std::to_string(t.x) + "*y^" + std::to_string(t.y);
  return s;
}

// 50 random pairs, degrees up to 10 in x and in y, coefficients up to 2^64
// in absolute value; the first rows are the cases above.
TEST(BipolympzResultant, AgreesWithGp) {
  SKIP_WITHOUT_GP();
  const unsigned long long seed = 8000;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 rng(seed);
  std::vector<std::pair<t_bipoly, t_bipoly>> cases;
  t_bipoly g = geometric(20, 0, "-1");
  g.insert(g.begin(), {"1", 1, 0});
  cases.push_back({g, {{"1", 8, 0}}});
  cases.push_back({{{"1073741827", 1, 0}, {"1073741827", 1, 1}, {"1", 0, 1}}, {{"1", 3, 2}, {"-2", 0, 0}}});
  mpz_t c;
  mpz_init(c);
  gmp_randstate_t state;
  gmp_randinit_default(state);
  gmp_randseed_ui(state, seed);
  while (cases.size() < 50) {
    t_bipoly ab[2];
    for (auto& p : ab) {
      const int dx = (int)(rng() % 11), dy = (int)(rng() % 11), terms = 1 + (int)(rng() % 12);
      for (int t = 0; t < terms; ++t) {
        mpz_urandomb(c, state, 1 + (unsigned long)(rng() % 64));
        if (rng() & 1) mpz_neg(c, c);
        p.push_back({text(c), t == 0 ? dx : (int)(rng() % (dx + 1)), t == 0 ? dy : (int)(rng() % (dy + 1))});
      }
    }
    cases.push_back({ab[0], ab[1]});
  }
  mpz_clear(c);
  gmp_randclear(state);
  std::string script;
  for (const auto& k : cases)
    script += "r=polresultant(" + gp_poly(k.first) + "," + gp_poly(k.second) + ",x);print(if(r==0,[0],Vecrev(r,poldegree(r,y)+1)));\n";
  std::vector<std::string> got;
  ASSERT_TRUE(gp_lines(script, cases.size(), got));
  for (size_t k = 0; k < cases.size(); ++k)
    EXPECT_EQ(resultant(cases[k].first, cases[k].second), gp_integers(got[k])) << "pair " << k;
}

}  // namespace
