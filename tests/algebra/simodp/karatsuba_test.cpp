// Karatsuba products and squares modulo a prime against the schoolbook ones,
// at every length up to 300: base case, odd and even splits, and no write
// past the result or the work array.
#include <gtest/gtest.h>
#include <vector>
#include "algebra/simodp/simodp_testing.h"

namespace {

using simodp::t_upolymodp;

template <class T>
void raw_against_schoolbook(unsigned long long N, std::mt19937_64& rng) {
  SCOPED_TRACE("width " + std::to_string(8 * sizeof(T)) + " N " + std::to_string(N));
  const auto m = modulus<T>(N);
  for (int n = 1; n <= 300; ++n) {
    const t_upolymodp<T> a = randompoly(m, n - 1, rng), b = randompoly(m, n - 1, rng);
    // no reduced residue has every bit set
    const T canary = (T)~(T)0;
    std::vector<T> r(2 * n, canary), w(n + 1, canary);
    a.mul_karatsuba_generic(r.data(), a.cdata(), b.cdata(), w.data(), n, false);
    const t_upolymodp<T> want = a.mul_naive_generic(b);
    ASSERT_EQ(std::vector<T>(r.begin(), r.end() - 1), std::vector<T>(want.cdata(), want.cdata() + 2 * n - 1))
        << "product, n " << n;
    ASSERT_EQ(r[2 * n - 1], canary) << "n " << n;
    ASSERT_EQ(w[n], canary) << "n " << n;
    if constexpr (sizeof(T) > 1) {
      std::vector<T> s(2 * n, canary), v(n + 1, canary);
      a.sqr_karatsuba_generic(s.data(), a.cdata(), v.data(), n, false);
      const t_upolymodp<T> sq = a.sqr_naive_generic();
      ASSERT_EQ(std::vector<T>(s.begin(), s.end() - 1), std::vector<T>(sq.cdata(), sq.cdata() + 2 * n - 1))
          << "square, n " << n;
      ASSERT_EQ(s[2 * n - 1], canary) << "n " << n;
      ASSERT_EQ(v[n], canary) << "n " << n;
    }
  }
}

// There is no 8-bit Karatsuba square: 8-bit squares are the schoolbook's.
TEST(Karatsuba, RawFormsEqualTheSchoolbook) {
  const unsigned long long seed = 808;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 rng(seed);
  raw_against_schoolbook<unsigned char>(127, rng);
  raw_against_schoolbook<unsigned short>(32749, rng);
  raw_against_schoolbook<unsigned int>(2147483647u, rng);
  raw_against_schoolbook<unsigned long long>(9223372036854775783ull, rng);
}

TEST(Karatsuba, PolynomialForms) {
  std::mt19937_64 rng(43);
  const auto m = modulus<unsigned int>(1073741827u);
  const t_upolymodp<unsigned int> a = randompoly(m, 43, rng), b = randompoly(m, 80, rng);
  for (const auto& [x, y] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
    const t_upolymodp<unsigned int> r = x->mul_karatsuba_generic(*y);
    EXPECT_EQ(r.getdegree(), 123);
    EXPECT_EQ(r, x->mul_naive_generic(*y));
  }
  // zero coefficients in the square's base case and above it
  t_upolymodp<unsigned int> sparse = modpoly(m, {0, 5, 0, 0, 7, 0, 0, 0, 0, 0, 3});
  EXPECT_EQ(sparse.sqr_karatsuba_generic(), sparse.sqr_naive_generic());
  EXPECT_EQ(sparse.sqr_karatsuba_generic().getdegree(), 20);
  const t_upolymodp<unsigned int> c = randompoly(m, 60, rng);
  EXPECT_EQ(c.sqr_karatsuba_generic(), c.sqr_naive_generic());
  const auto m8 = modulus<unsigned char>(127);
  const t_upolymodp<unsigned char> d = randompoly(m8, 34, rng), e = randompoly(m8, 50, rng);
  EXPECT_EQ(d.mul_karatsuba_generic(e), d.mul_naive_generic(e));
}

}  // namespace
