// Euclidean division modulo a prime: every entry point against the identity
// A = Q*B + R around the degree thresholds, the power-series inverse, the
// inverse cache reused, extended and reset, and divrem against GP.
#include <gtest/gtest.h>
#include <string>
#include "algebra/simodp/gp_testing.h"
#include "algebra/simodp/simodp_testing.h"

namespace {

using simodp::t_upolymodp;
typedef std::vector<unsigned long long> t_coefs;

// Q*B + R = A with deg R < deg B (R = 0 of degree 0 for a constant B)
template <class T>
void expect_division(const t_upolymodp<T>& a, const t_upolymodp<T>& b, const t_upolymodp<T>& q,
                     const t_upolymodp<T>& r, const std::string& what) {
  SCOPED_TRACE(what + " degrees " + std::to_string(a.getdegree()) + "/" + std::to_string(b.getdegree()));
  EXPECT_EQ(q * b + r, a);
  if (b.getdegree() > 0)
    EXPECT_LT(r.getdegree(), b.getdegree());
  else
    EXPECT_TRUE(r.zero_p());
  // normalised results: a non-zero leading coefficient unless zero
  EXPECT_TRUE(q.zero_p() || q.get_lcoeff() != 0);
  EXPECT_TRUE(r.zero_p() || r.get_lcoeff() != 0);
}

template <class T>
void every_division(unsigned long long N, std::mt19937_64& rng) {
  SCOPED_TRACE("width " + std::to_string(8 * sizeof(T)));
  const auto m = modulus<T>(N);
  // degree pairs on both sides of 20 (diveuclid) and 40 (the cached remainder)
  const int pairs[][2] = {{0, 0},   {5, 0},   {20, 20}, {21, 21}, {100, 20}, {100, 21}, {30, 30}, {40, 40},
                          {41, 41}, {80, 40}, {80, 41}, {41, 40}, {300, 45}, {200, 150}, {1000, 60}, {60, 59}};
  for (const auto& pr : pairs) {
    const t_upolymodp<T> a = randompoly(m, pr[0], rng), b = randompoly(m, pr[1], rng);
    t_upolymodp<T> qn, rn, q, r, cache(0, m);
    a.diveuclid_naive(b, qn, rn);
    expect_division(a, b, qn, rn, "naive");
    a.diveuclid(b, q, r);
    EXPECT_EQ(q, qn);
    EXPECT_EQ(r, rn);
    a.diveuclid_newton(b, q, r);
    EXPECT_EQ(q, qn);
    EXPECT_EQ(r, rn);
    a.diveuclid_newton(b, q, r, cache);
    EXPECT_EQ(q, qn);
    EXPECT_EQ(r, rn);
    a.diveuclid_q(b, q);
    EXPECT_EQ(q, qn);
    a.diveuclid_q_newton(b, q);
    EXPECT_EQ(q, qn);
    t_upolymodp<T> x = a, y = a;
    x.mod_inplace(b);
    EXPECT_EQ(x, rn);
    cache.set_zero();
    y.mod_inplace(b, cache);
    EXPECT_EQ(y, rn);
  }
}

TEST(UpolyModpDiv, QuotientAndRemainderAtEveryWidth) {
  std::mt19937_64 rng(11);
  every_division<unsigned char>(127, rng);
  every_division<unsigned short>(32749, rng);
  every_division<unsigned short>(3, rng);
  every_division<unsigned int>(2147483647u, rng);
  every_division<unsigned int>(1073741827u, rng);
}

TEST(UpolyModpDiv, EdgeOperands) {
  const auto m = modulus<unsigned int>(1073741827u);
  std::mt19937_64 rng(12);
  // a dividend of lower degree: Q = 0, R = A, A untouched in place
  {
    const t_upolymodp<unsigned int> a = randompoly(m, 10, rng), b = randompoly(m, 60, rng);
    t_upolymodp<unsigned int> q = randompoly(m, 3, rng), r, c(0, m);
    a.diveuclid(b, q, r);
    EXPECT_TRUE(q.zero_p());
    EXPECT_EQ(r, a);
    t_upolymodp<unsigned int> x = a;
    x.mod_inplace(b, c);
    EXPECT_EQ(x, a);
    x.mod_inplace(b);
    EXPECT_EQ(x, a);
    // the zero quotient takes the modulus of the operands, whatever its
    // holder had before (a fresh one has none)
    const auto other = modulus<unsigned int>(7);
    const std::vector<std::pair<const char*, void (*)(const t_upolymodp<unsigned int>&,
                                                      const t_upolymodp<unsigned int>&, t_upolymodp<unsigned int>&)>>
        entries = {
            {"diveuclid", [](auto& a, auto& b, auto& q) { t_upolymodp<unsigned int> r; a.diveuclid(b, q, r); }},
            {"naive", [](auto& a, auto& b, auto& q) { t_upolymodp<unsigned int> r; a.diveuclid_naive(b, q, r); }},
            {"newton", [](auto& a, auto& b, auto& q) { t_upolymodp<unsigned int> r; a.diveuclid_newton(b, q, r); }},
            {"newton cached",
             [](auto& a, auto& b, auto& q) {
               t_upolymodp<unsigned int> r, c(0, a.getmodp());
               a.diveuclid_newton(b, q, r, c);
             }},
            {"quotient", [](auto& a, auto& b, auto& q) { a.diveuclid_q(b, q); }},
            {"quotient newton", [](auto& a, auto& b, auto& q) { a.diveuclid_q_newton(b, q); }}};
    for (const auto& [name, divide] : entries) {
      t_upolymodp<unsigned int> q1(other);
      divide(a, b, q1);
      EXPECT_TRUE(q1.zero_p()) << name;
      EXPECT_EQ(q1.getmodp().N, m.N) << name;
      EXPECT_EQ(ordinary(q1), t_coefs{0}) << name;
    }
  }
  // a constant divisor: Q = A / c, R = 0
  {
    const t_upolymodp<unsigned int> a = randompoly(m, 50, rng), b = modpoly(m, {7});
    t_upolymodp<unsigned int> q, r;
    a.diveuclid(b, q, r);
    EXPECT_TRUE(r.zero_p());
    EXPECT_EQ(q * b, a);
  }
  // equal degrees 30, on the Newton path: Q is the constant lc(A)/lc(B)
  {
    const t_upolymodp<unsigned int> a = randompoly(m, 30, rng), b = randompoly(m, 30, rng);
    t_upolymodp<unsigned int> q, r;
    a.diveuclid(b, q, r);
    ASSERT_EQ(q.getdegree(), 0);
    const unsigned int want = (unsigned int)((unsigned long long)a.get_to_ext(30) *
                                             modinv(b.get_to_ext(30), m) % 1073741827u);
    EXPECT_EQ(q.get_to_ext(0), want);
    expect_division(a, b, q, r, "equal degrees");
  }
  // zero low coefficients: reversal drops them and the quotient stays exact
  {
    const t_upolymodp<unsigned int> b = modpoly(m, {0, 0, 0, 1, 1});  // x^3 (x + 1)
    t_coefs c(61, 0);
    c[5] = 1;
    c[60] = 3;
    const t_upolymodp<unsigned int> a = modpoly(m, c);  // x^5 + 3 x^60
    t_upolymodp<unsigned int> q, r, qn, rn, cache(0, m);
    a.diveuclid_naive(b, qn, rn);
    a.diveuclid_newton(b, q, r);
    EXPECT_EQ(q, qn);
    EXPECT_EQ(r, rn);
    expect_division(a, b, q, r, "x^3 (x + 1)");
    // x^25 into x^39 + 2 x^5, both above the threshold
    t_coefs big(40, 0), mono(26, 0);
    big[39] = 1;
    big[5] = 2;
    mono[25] = 1;
    const t_upolymodp<unsigned int> a2 = modpoly(m, big), b25 = modpoly(m, mono);
    a2.diveuclid_naive(b25, qn, rn);
    a2.diveuclid_newton(b25, q, r);
    EXPECT_EQ(q, qn);
    EXPECT_EQ(r, rn);
    expect_division(a2, b25, q, r, "x^25");
  }
  // a non-monic divisor gives the quotient of the monic one on A scaled alike
  {
    const t_upolymodp<unsigned int> a = randompoly(m, 90, rng), b = randompoly(m, 30, rng);
    t_upolymodp<unsigned int> b1 = b, a1 = a, q, q1;
    const unsigned int l = b.get_lcoeff();
    b1.divexact(l);
    a1.divexact(l);
    a.diveuclid_q_newton(b, q);
    a1.diveuclid_q_naive(b1, q1);
    EXPECT_EQ(q, q1);
  }
}

TEST(UpolyModpDiv, InverseNewton) {
  std::mt19937_64 rng(13);
  const auto m = modulus<unsigned int>(2147483647u);
  for (int fd : {0, 3, 40, 100}) {
    t_upolymodp<unsigned int> f = randompoly(m, fd, rng);
    f.set(0, m.one());
    for (int n : {1, 2, 3, 5, 8, 9, 64, 65}) {
      SCOPED_TRACE("deg f " + std::to_string(fd) + " n " + std::to_string(n));
      const t_upolymodp<unsigned int> g = f.inverse_newton(n);
      EXPECT_LE(g.getdegree(), n - 1);
      t_upolymodp<unsigned int> fg = f.mul_naive_generic(g);
      if (fg.getdegree() > n - 1) fg.truncate_update_degreemax(n - 1);
      EXPECT_TRUE(fg.one_p());
      t_upolymodp<unsigned int> c(0, m);
      const t_upolymodp<unsigned int> gc = f.inverse_newton(n, c);
      t_upolymodp<unsigned int> gt = g, gct = gc;
      gt.update_degreemax();
      gct.update_degreemax();
      EXPECT_EQ(gct, gt);
      // the cache holds at least the precision asked for
      EXPECT_FALSE(c.zero_p());
    }
  }
}

// Divisions by one divisor with the cache: growing then shrinking quotient
// degrees, then a new divisor after set_zero, each equal to the uncached.
TEST(UpolyModpDiv, CachedEqualsUncached) {
  std::mt19937_64 rng(14);
  const auto m = modulus<unsigned int>(1073741827u);
  t_upolymodp<unsigned int> cache(0, m);
  for (int divisor = 0; divisor < 3; ++divisor) {
    const t_upolymodp<unsigned int> b = randompoly(m, 45 + 30 * divisor, rng);
    if (divisor == 2) cache = t_upolymodp<unsigned int>(0, m);
    cache.set_zero();
    for (int k : {1, 10, 100, 400, 60, 3, 0, 250, 17}) {
      SCOPED_TRACE("divisor " + std::to_string(divisor) + " quotient degree " + std::to_string(k));
      const t_upolymodp<unsigned int> a = randompoly(m, b.getdegree() + k, rng);
      t_upolymodp<unsigned int> q, r, qc, rc;
      a.diveuclid_naive(b, q, r);
      a.diveuclid_newton(b, qc, rc, cache);
      EXPECT_EQ(qc, q);
      EXPECT_EQ(rc, r);
      t_upolymodp<unsigned int> x = a;
      x.mod_inplace(b, cache);
      EXPECT_EQ(x, r);
      a.diveuclid_q_newton(b, qc, cache);
      EXPECT_EQ(qc, q);
    }
  }
}

// divrem of random pairs against GP's over F_p, 16- and 32-bit primes.
template <class T>
struct t_divcase {
  t_upolymodp<T> a, b;
  std::string what;
};

template <class T>
void gp_divisions(unsigned long long lo, unsigned long long hi, int count, std::mt19937_64& rng) {
  std::vector<t_divcase<T>> cases;
  std::string script = "v(P)=P=lift(P);if(P==0,[0],Vecrev(P));\n";
  for (int k = 0; k < count; ++k) {
    // hi is prime: the next prime of a value below it is at most hi
    const unsigned long long N = gp_random_prime(lo, hi, rng);
    const auto m = modulus<T>(N);
    const int da = 1 + (int)(rng() % 3000);
    // mostly a divisor of lower degree, sometimes near the dividend's or above
    const int db = k % 10 == 0 ? 1 + (int)(rng() % 3000) : 1 + (int)(rng() % da);
    const t_upolymodp<T> a = randompoly(m, da, rng), b = randompoly(m, db, rng);
    script += "p=" + std::to_string(N) + ";r=divrem(Polrev(" + gp_list(ordinary(a)) + ")*Mod(1,p),Polrev(" +
              gp_list(ordinary(b)) + ")*Mod(1,p));print(v(r[1]));print(v(r[2]));\n";
    cases.push_back({a, b,
                     "pair " + std::to_string(k) + " mod " + std::to_string(N) + ", degrees " +
                         std::to_string(da) + "/" + std::to_string(db)});
  }
  std::vector<std::string> got;
  ASSERT_TRUE(gp_lines(script, 2 * cases.size(), got));
  for (size_t k = 0; k < cases.size(); ++k) {
    t_upolymodp<T> q, r;
    cases[k].a.diveuclid(cases[k].b, q, r);
    EXPECT_EQ(ordinary(q), gp_vector(got[2 * k])) << cases[k].what;
    EXPECT_EQ(ordinary(r), gp_vector(got[2 * k + 1])) << cases[k].what;
  }
}

TEST(UpolyModpDiv, DivremAgreesWithGp) {
  SKIP_WITHOUT_GP();
  const unsigned long long seed = 3000;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 rng(seed);
  gp_divisions<unsigned short>(3, 32749, 100, rng);
  gp_divisions<unsigned int>(32771, 2147483647u, 100, rng);
}

}  // namespace
