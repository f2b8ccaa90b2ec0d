// Factorization modulo a prime: the derivative and p-th root, operands whose
// factors are known (x^p - x, powers of x + 1, non-monic operands with and
// without a simple factor), memory that does not grow with p, one order of the
// factors whatever the split draws, this library's stages against the chosen
// ones (FLINT's where built), and random products against GP's factormod,
// compared as multisets.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include "algebra/simodp/gp_testing.h"
#include "algebra/simodp/simodp_testing.h"

namespace {

using simodp::t_upolymodp;
typedef std::vector<unsigned long long> t_coefs;
typedef std::vector<std::pair<t_coefs, int>> t_factors;

// factor's two lists as a sorted multiset; the product of the factors to
// their multiplicities must give f back
template <class T>
t_factors factors(const t_upolymodp<T>& f) {
  std::list<t_upolymodp<T>> l;
  std::list<int> m;
  f.factor(l, m);
  EXPECT_EQ(l.size(), m.size());
  t_factors r;
  t_upolymodp<T> prod(f.getmodp());
  prod.set_one();
  auto mi = m.begin();
  for (auto li = l.begin(); li != l.end() && mi != m.end(); ++li, ++mi) {
    r.emplace_back(ordinary(*li), *mi);
    for (int k = 0; k < *mi; ++k) prod = prod * *li;
  }
  if (f.getdegree() > 0) EXPECT_EQ(prod, f) << "the factors do not multiply back";
  std::sort(r.begin(), r.end());
  return r;
}

// x + a as ordinary coefficients
t_coefs lin(unsigned long long a) { return {a, 1}; }

template <class T>
void known_factors(unsigned long long p) {
  SCOPED_TRACE("p " + std::to_string(p));
  const auto m = modulus<T>(p);
  // x^p - x: the p linear factors x - a
  t_coefs c(p + 1, 0);
  c[1] = p - 1;
  c[p] = 1;
  t_factors want;
  for (unsigned long long a = 0; a < p; ++a) want.emplace_back(lin(a), 1);
  std::sort(want.begin(), want.end());
  EXPECT_EQ(factors(modpoly(m, c)), want);
  // (x + 1)^p, whose derivative vanishes, and (x + 1)^(2p) (x + 2)
  const t_upolymodp<T> x1 = modpoly(m, lin(1)), x2 = modpoly(m, lin(2));
  t_upolymodp<T> f = modpoly(m, {1});
  for (unsigned long long k = 0; k < p; ++k) f = f * x1;
  EXPECT_EQ(factors(f), (t_factors{{lin(1), (int)p}}));
  EXPECT_EQ(factors(f * f * x2), (t_factors{{lin(1), 2 * (int)p}, {lin(2), 1}}));
  // an irreducible: itself (x^2 + 1 for p = 3 mod 4, x^2 - 2 or x^2 - 3 else)
  unsigned long long nr = p - 1;
  for (unsigned long long a = 2; a < p; ++a) {
    bool square = false;
    for (unsigned long long b = 0; b < p && !square; ++b) square = b * b % p == a;
    if (!square) {
      nr = a;
      break;
    }
  }
  EXPECT_EQ(factors(modpoly(m, {p - nr, 0, 1})), (t_factors{{{p - nr, 0, 1}, 1}}));
}

TEST(UpolyModpFactor, KnownFactors) {
  known_factors<unsigned char>(3);
  known_factors<unsigned char>(7);
  known_factors<unsigned short>(5);
  known_factors<unsigned short>(101);
  known_factors<unsigned int>(13);
}

TEST(UpolyModpFactor, DerivativeAndRoot) {
  const auto m = modulus<unsigned short>(7);
  // deriv of x^7 + 1 is the zero polynomial; of a constant the empty one
  t_coefs c(8, 0);
  c[0] = c[7] = 1;
  const t_upolymodp<unsigned short> d = modpoly(m, c).deriv_modp();
  EXPECT_TRUE(d.zero_p());
  EXPECT_EQ(modpoly(m, {4}).deriv_modp().getdegree(), -1);
  EXPECT_EQ(ordinary(modpoly(m, {1, 2, 3, 4}).deriv_modp()), (t_coefs{2, 6, 12 % 7}));
  // pth_root of x^14 + 3 x^7 + 5 is x^2 + 3 x + 5
  t_coefs r(15, 0);
  r[0] = 5;
  r[7] = 3;
  r[14] = 1;
  t_upolymodp<unsigned short> f = modpoly(m, r);
  f.pth_root_modp();
  EXPECT_EQ(ordinary(f), (t_coefs{5, 3, 1}));
  // pow_p is its inverse
  EXPECT_EQ(ordinary(f.pow_p()), r);
}

TEST(UpolyModpFactor, LeadingCoefficientAndConstants) {
  const auto m = modulus<unsigned short>(7);
  // 3 (x + 1)^2: no simple factor, so the leading coefficient is a factor of
  // degree 0 with the multiplicity the square-free stage gave it
  EXPECT_EQ(factors(modpoly(m, {3, 6, 3})), (t_factors{{{1, 1}, 2}, {{3}, 1}}));
  // 3 (x + 1)^7: the p-th root carries it with multiplicity 7
  t_upolymodp<unsigned short> f = modpoly(m, {3});
  for (int k = 0; k < 7; ++k) f = f * modpoly(m, lin(1));
  EXPECT_EQ(factors(f), (t_factors{{{3, 3}, 7}}));
  // 3 x^2 + 3 x: a simple factor carries the leading coefficient, no entry
  // of degree 0
  const t_factors s = factors(modpoly(m, {0, 3, 3}));
  ASSERT_EQ(s.size(), 2u);
  EXPECT_TRUE(s == (t_factors{{{0, 3}, 1}, {{1, 1}, 1}}) || s == (t_factors{{{0, 1}, 1}, {{3, 3}, 1}}));
  // a constant or zero operand: two empty lists; entries already in the
  // lists stay behind the new ones
  std::list<t_upolymodp<unsigned short>> l;
  std::list<int> mult;
  modpoly(m, {5}).factor(l, mult);
  modpoly(m, {0}).factor(l, mult);
  EXPECT_TRUE(l.empty());
  EXPECT_TRUE(mult.empty());
  l.push_back(modpoly(m, {9}));
  mult.push_back(42);
  modpoly(m, {1, 0, 1, 1}).factor(l, mult);
  EXPECT_EQ(l.back(), modpoly(m, {9}));
  EXPECT_EQ(mult.back(), 42);
  EXPECT_EQ(l.size(), mult.size());
}

// The split draws random polynomials: the lists must come out the same, in
// the same order and with the leading coefficient on the same factor,
// whatever was drawn.
TEST(UpolyModpFactor, OneOrderWhateverIsDrawn) {
  const auto m = modulus<unsigned short>(13);
  t_coefs roots(14, 0);  // x^13 - x: thirteen linear factors in one block
  roots[1] = 12;
  roots[13] = 1;
  const t_upolymodp<unsigned short> x13 = modpoly(m, roots);
  // x^2 + 2 and x^2 + 5 are irreducible modulo 13 (-2 and -5 are not squares)
  const t_upolymodp<unsigned short> quads = modpoly(m, {2, 0, 1}) * modpoly(m, {5, 0, 1}) * modpoly(m, {6, 0, 1});
  const struct {
    const char* name;
    t_upolymodp<unsigned short> f;
  } cases[] = {
      {"linear block", x13},
      {"non-monic linear block", x13 * modpoly(m, {5})},
      {"quadratic block", quads},
      {"two blocks, one non-monic", quads * x13 * modpoly(m, {7})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::list<t_upolymodp<unsigned short>> first;
    std::list<int> firstm;
    c.f.factor(first, firstm);
    for (int run = 0; run < 20; ++run) {
      std::list<t_upolymodp<unsigned short>> l;
      std::list<int> mult;
      c.f.factor(l, mult);
      ASSERT_EQ(l, first) << "run " << run;
      ASSERT_EQ(mult, firstm) << "run " << run;
    }
  }
}

// The distinct-degree and equal-degree stages of this library and FLINT's
// (where the kernel has it) give the same lists in the same order: random
// products with repeated and non-monic factors, blocks of linear factors
// that leave only the leading coefficient, and the stages on their own.
// A list as ordinary coefficients, which a failure prints readably.
template <class T>
std::vector<t_coefs> ordinaries(const std::list<t_upolymodp<T>>& l) {
  std::vector<t_coefs> r;
  for (const auto& f : l) r.push_back(ordinary(f));
  return r;
}

template <class T>
void own_stages_against_chosen(unsigned long long p, std::mt19937_64& rng) {
  SCOPED_TRACE("p " + std::to_string(p));
  const auto m = modulus<T>(p);
  std::vector<t_upolymodp<T>> cases;
  for (int k = 0; k < 12; ++k) {
    t_upolymodp<T> f = modpoly(m, {1});
    const int parts = 1 + (int)(rng() % 5);
    for (int j = 0; j < parts; ++j) {
      t_upolymodp<T> g = randompoly(m, 1 + (int)(rng() % 30), rng);
      f = f * g;
      if (rng() % 4 == 0) f = f * g;
    }
    if (k % 3 == 0) f = f * modpoly(m, {1 + rng() % (p - 1)});
    cases.push_back(f);
  }
  if (p <= 40) {
    // x^p - x times a constant: every factor linear, nothing left but the
    // leading coefficient
    t_coefs c(p + 1, 0);
    c[1] = p - 1;
    c[p] = 1;
    cases.push_back(modpoly(m, c) * modpoly(m, {2}));
    cases.push_back(modpoly(m, c) * modpoly(m, c) * randompoly(m, 17, rng));
  }
  for (const auto& f : cases) {
    SCOPED_TRACE("degree " + std::to_string(f.getdegree()));
    std::list<t_upolymodp<T>> l1, l2;
    std::list<int> m1, m2;
    f.factor(l1, m1, true);
    f.factor(l2, m2, false);
    ASSERT_EQ(ordinaries(l2), ordinaries(l1));
    ASSERT_EQ(m2, m1);
    // the stages one by one on the square-free parts
    std::list<t_upolymodp<T>> s;
    std::list<int> ms;
    f.factor_sff(s, ms);
    for (const auto& part : s) {
      if (part.getdegree() <= 0) continue;
      std::list<t_upolymodp<T>> d1, d2;
      std::list<int> e1, e2;
      part.factor_dff(d1, e1, true);
      part.factor_dff(d2, e2, false);
      ASSERT_EQ(ordinaries(d2), ordinaries(d1));
      ASSERT_EQ(e2, e1);
      auto e = e1.begin();
      for (auto b = d1.begin(); b != d1.end(); ++b, ++e) ASSERT_EQ(ordinaries(b->factor_eff_geddes(*e, false)), ordinaries(b->factor_eff_geddes(*e, true)));
    }
  }
}

TEST(UpolyModpFactor, OwnStagesAndChosenGiveOneList) {
  const unsigned long long seed = 139;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 rng(seed);
  own_stages_against_chosen<unsigned short>(13, rng);
  own_stages_against_chosen<unsigned short>(32749, rng);
  own_stages_against_chosen<unsigned int>(37, rng);
  own_stages_against_chosen<unsigned int>(1073741827u, rng);
}

// The library blocks in use at the peak, through a counting pair around the
// one in force.
struct t_blockcount {
  static inline long long now = 0, peak = 0;
  static inline simodp::t_aligned_staticallocator previous = simodp::t_upolymodp_base::m_allocator;
  static void* allocate(uint64_t n, uint64_t size, uint64_t a) {
    void* p = previous.m_allocate(n, size, a);
    if (p) now += (long long)(n * size);
    peak = std::max(peak, now);
    return p;
  }
  static void deallocate(void* p, uint64_t n, uint64_t size, uint64_t a) {
    if (p) now -= (long long)(n * size);
    previous.m_deallocate(p, n, size, a);
  }
};

// A prime near 2^30: a dense x^p would take 4 GB. The factors of x^3 + x + 1
// and of a random polynomial of degree 20 are GP's, and the polynomials in
// use never hold more than a few pages.
TEST(UpolyModpFactor, LargePrimeMemory) {
  const unsigned long long p = 1073741789;
  const auto m = modulus<unsigned int>(p);
  std::mt19937_64 rng(61);
  const t_upolymodp<unsigned int> a = modpoly(m, {1, 1, 0, 1});
  // monic, as GP's factors are
  const t_upolymodp<unsigned int> b = [&] {
    t_upolymodp<unsigned int> r = randompoly(m, 20, rng);
    r.divexact(r.get_lcoeff());
    return r;
  }();
  t_blockcount::previous = simodp::t_upolymodp_base::m_allocator;
  t_blockcount::now = t_blockcount::peak = 0;
  libsimodp_set_memory_functions(t_blockcount::allocate, t_blockcount::deallocate);
  const t_factors fa = factors(a), fb = factors(b);
  libsimodp_set_memory_functions(t_blockcount::previous.m_allocate, t_blockcount::previous.m_deallocate);
  EXPECT_LT(t_blockcount::peak, 1 << 16);
  if (!gp_available()) GTEST_SKIP() << "gp (PARI/GP) is not installed: the comparison with GP is skipped";
  std::string script;
  for (const auto* f : {&a, &b})
    script += "F=factormod(Polrev(" + gp_list(ordinary(*f)) + ")," + std::to_string(p) +
              ");print(matsize(F)[1]);for(i=1,matsize(F)[1],print(F[i,2]);print(Vecrev(lift(F[i,1]))));\n";
  bool ok;
  const std::vector<std::string> got = gp_run(script, ok);
  ASSERT_TRUE(ok);
  size_t at = 0;
  for (const t_factors* want : {&fa, &fb}) {
    ASSERT_LT(at, got.size());
    const int n = std::stoi(got[at++]);
    t_factors g;
    ASSERT_LE(at + 2 * n, got.size());
    for (int i = 0; i < n; ++i, at += 2) g.emplace_back(gp_vector(got[at + 1]), std::stoi(got[at]));
    std::sort(g.begin(), g.end());
    EXPECT_EQ(*want, g);
  }
}

// Random products of random factors with multiplicities 1 to 3 against
// factormod, at the small primes 3, 5, 7 and at random 16- and 32-bit primes.
template <class T>
void gp_factorizations(const std::vector<unsigned long long>& primes, int count, int maxdeg, std::mt19937_64& rng) {
  SCOPED_TRACE("width " + std::to_string(8 * sizeof(T)));
  std::vector<t_upolymodp<T>> cases;
  std::vector<std::string> what;
  std::string script;
  for (int k = 0; k < count; ++k) {
    const unsigned long long p = primes[rng() % primes.size()];
    const auto m = modulus<T>(p);
    t_upolymodp<T> f = modpoly(m, {1});
    const int total = 1 + (int)(rng() % maxdeg);
    while (f.getdegree() < total) {
      t_upolymodp<T> g = randompoly(m, 1 + (int)(rng() % 12), rng);
      g.divexact(g.get_lcoeff());
      const int e = 1 + (int)(rng() % 3);
      if (f.getdegree() + e * g.getdegree() > maxdeg) break;
      for (int i = 0; i < e; ++i) f = f * g;
    }
    if (f.getdegree() == 0) f = modpoly(m, lin(rng() % p));
    script += "F=factormod(Polrev(" + gp_list(ordinary(f)) + ")," + std::to_string(p) +
              ");print(matsize(F)[1]);for(i=1,matsize(F)[1],print(F[i,2]);print(Vecrev(lift(F[i,1]))));\n";
    what.push_back("product " + std::to_string(k) + " mod " + std::to_string(p) + ", degree " +
                   std::to_string(f.getdegree()));
    cases.push_back(f);
  }
  bool ok;
  const std::vector<std::string> got = gp_run(script, ok);
  ASSERT_TRUE(ok) << "gp failed";
  size_t at = 0;
  for (size_t k = 0; k < cases.size(); ++k) {
    ASSERT_LT(at, got.size());
    const int n = std::stoi(got[at++]);
    ASSERT_LE(at + 2 * n, got.size());
    t_factors want;
    for (int i = 0; i < n; ++i, at += 2) want.emplace_back(gp_vector(got[at + 1]), std::stoi(got[at]));
    std::sort(want.begin(), want.end());
    EXPECT_EQ(factors(cases[k]), want) << what[k];
  }
}

std::vector<unsigned long long> random_primes(unsigned long long lo, unsigned long long hi, int n,
                                              std::mt19937_64& rng) {
  std::vector<unsigned long long> r;
  for (int i = 0; i < n; ++i) {
    r.push_back(gp_random_prime(lo, hi, rng));
  }
  return r;
}

TEST(UpolyModpFactor, AgreesWithGp) {
  SKIP_WITHOUT_GP();
  const unsigned long long seed = 7000;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 rng(seed);
  gp_factorizations<unsigned char>({3, 5, 7}, 30, 200, rng);
  gp_factorizations<unsigned short>(random_primes(11, 32749, 10, rng), 30, 200, rng);
  gp_factorizations<unsigned int>(random_primes(65537, 2147483647u, 10, rng), 40, 200, rng);
}

}  // namespace
