// Products of polynomials modulo a prime: the method each degree pair takes,
// the Kronecker product's slots, Kronecker (slots and exact fields) against
// schoolbook, truncated
// products and fused multiply-add, and products and squares against GP.
#include <gtest/gtest.h>
#include <string>
#include "algebra/simodp/gp_testing.h"
#include "algebra/simodp/primeprod.h"
#include "algebra/simodp/simodp_testing.h"

namespace {

using simodp::t_mulmethod;
using simodp::t_upolymodp;
typedef std::vector<unsigned long long> t_coefs;

// Short names keep the dispatch tables below readable as rows of two degrees and a method.
constexpr t_mulmethod S = t_mulmethod::schoolbook, K = t_mulmethod::karatsuba, G = t_mulmethod::kronecker;

// the product by the method named, for the check that the dispatch uses it
template <class T>
t_upolymodp<T> by(t_mulmethod m, const t_upolymodp<T>& a, const t_upolymodp<T>& b) {
  // The nested if is dropped at compile time for one-byte coefficients, so mul_gmp is not
  // instantiated at that width. A G passed there would fall through to schoolbook.
  if constexpr (sizeof(T) > 1)
    if (m == G) return a.mul_gmp(b);
  return m == K ? a.mul_karatsuba_generic(b) : a.mul_naive_generic(b);
}

// Each row is checked twice: choose_mul or choose_sqr must name the expected method, and the
// operator's result must equal both that method's product and the schoolbook one. The methods
// agree on the polynomial, so it is the first check that pins the choice.
template <class T>
void dispatch_rows(unsigned long long N, std::initializer_list<std::tuple<int, int, t_mulmethod>> products,
                   std::initializer_list<std::pair<int, t_mulmethod>> squares) {
  SCOPED_TRACE("width " + std::to_string(8 * sizeof(T)));
  std::mt19937_64 rng(7);
  const auto m = modulus<T>(N);
  for (const auto& [da, db, want] : products) {
    EXPECT_EQ(simodp::choose_mul<T>(da, db), want) << da << "/" << db;
    const t_upolymodp<T> a = randompoly(m, da, rng), b = randompoly(m, db, rng);
    const t_upolymodp<T> r = a * b;
    EXPECT_EQ(r, by(want, a, b)) << da << "/" << db;
    EXPECT_EQ(r, a.mul_naive_generic(b)) << da << "/" << db;
    // Modulo a prime the product of two non-zero leading coefficients is non-zero, so the degrees
    // add exactly. This also relies on randompoly returning precisely the degree asked for.
    EXPECT_EQ(r.getdegree(), da + db);
  }
  for (const auto& [d, want] : squares) {
    EXPECT_EQ(simodp::choose_sqr<T>(d), want) << d;
    const t_upolymodp<T> a = randompoly(m, d, rng);
    EXPECT_EQ(a.sqr(), a.sqr_naive_generic()) << d;
    EXPECT_EQ(a.sqr().getdegree(), 2 * d);
  }
}

TEST(UpolyModpMul, DispatchByDegree) {
  // One-byte coefficients: Karatsuba starts once the smaller degree reaches 34, so 33/34 stays
  // schoolbook while 34/1000 does not. Squares stay schoolbook even at degree 1000, and no row
  // expects Kronecker.
  dispatch_rows<unsigned char>(127, {{34, 34, K}, {33, 34, S}, {34, 1000, K}, {1000, 1000, K}, {5, 0, S}},
                               {{1000, S}, {34, S}});
  // Two-byte coefficients have no Karatsuba row: 43/43 and 50/200 are schoolbook, and 51/51 goes
  // straight to Kronecker. The smaller degree decides, as 51/2 shows.
  dispatch_rows<unsigned short>(32749, {{50, 200, S}, {51, 51, G}, {43, 43, S}, {51, 2, S}},
                                {{51, G}, {50, S}, {43, S}});
  // The rows sit on both sides of each limit of the smaller degree: 42 is schoolbook, 43 and 50
  // are Karatsuba, 51 is Kronecker. Swapped pairs such as 50/1000 and 1000/43 show that the order
  // of the operands does not matter. Moving a threshold in the dispatch means moving these rows
  // too.
  dispatch_rows<unsigned int>(2147483647u,
                              {{51, 51, G}, {50, 1000, K}, {42, 1000, S}, {43, 43, K}, {1000, 43, K}, {51, 50, K}},
                              {{51, G}, {50, K}, {43, K}, {42, S}});
  dispatch_rows<unsigned long long>(9223372036854775783ull, {{51, 51, G}, {43, 43, K}, {42, 43, S}},
                                    {{51, G}, {43, K}, {42, S}});
}

// A slot is the run of machine words that holds one coefficient of the integer product, and want
// is its length in words. For w 16, N 32749 and mindeg 60 the bound is 32750^2 * 61 = 65426312500,
// which has 36 bits; three words would hold it, but the expected stride is 4. For N 251 and mindeg
// 51 it is 252^2 * 52 = 3302208, 22 bits, hence 2.
TEST(UpolyModpMul, KroneckerSlots) {
  struct {
    int w;
    unsigned long long N;
    int mindeg, want;
  } cases[] = {{32, 2147483647u, 99, 4}, {32, 65521, 60, 2}, {32, 101, 51, 1}, {16, 32749, 60, 4}, {16, 251, 51, 2}};
  mpz_t b;
  mpz_init(b);
  for (const auto& c : cases) {
    // the bound of the product: (N + 1)^2 (m + 1)
    mpz_set_ui(b, c.N + 1);
    // A coefficient of the integer product sums at most mindeg + 1 terms of at most (N - 1)^2
    // each, so it stays below this bound. With N 2147483647 and mindeg 99 the bound is 2^62 * 100,
    // beyond 64 bits, which is why it is an mpz_t.
    mpz_mul(b, b, b);
    mpz_mul_ui(b, b, c.mindeg + 1);
    const int s = c.w == 32 ? simodp::compute_facstride<unsigned int, unsigned long long>((unsigned)c.N, b, 32)
                            : simodp::compute_facstride<unsigned short, unsigned int>((unsigned short)c.N, b, 16);
    EXPECT_EQ(s, c.want) << c.N;
  }
  mpz_clear(b);
}

// every degree from 51 to 300, with primes whose slots are one, two and
// several words
template <class T>
void kronecker_against_schoolbook(unsigned long long N, std::mt19937_64& rng) {
  SCOPED_TRACE("width " + std::to_string(8 * sizeof(T)) + " N " + std::to_string(N));
  const auto m = modulus<T>(N);
  std::uniform_int_distribution<int> other(51, 300);
  for (int d = 51; d <= 300; ++d) {
    // Degrees divisible by 3 get a partner of equal degree, the others a random one: 51 meets 51,
    // 52 meets anything from 51 to 300.
    const t_upolymodp<T> a = randompoly(m, d, rng), b = randompoly(m, d % 3 ? other(rng) : d, rng);
    const t_upolymodp<T> want = a.mul_naive_generic(b);
    ASSERT_EQ(a.mul_gmp(b), want) << d << "/" << b.getdegree();
    ASSERT_EQ(b.mul_gmp(a), want) << b.getdegree() << "/" << d;
    ASSERT_EQ(a.sqr(), a.sqr_naive_generic()) << d;
  }
  // a zero operand gives the zero polynomial
  const t_upolymodp<T> z = modpoly(m, {0}), a = randompoly(m, 60, rng);
  EXPECT_TRUE(a.mul_gmp(z).zero_p());
  EXPECT_TRUE(z.mul_gmp(a).zero_p());
}

// The products at two points with fields of half the bits needed, and
// FLINT's (where built), against schoolbook and the slots of whole words: every degree from 0 to 140 (fields straddling
// limbs at every offset), a few long ones, operands of very unequal degrees,
// the largest residues (whose product fills the field), zero operands.
template <class T>
void packed_against_schoolbook(unsigned long long N, std::mt19937_64& rng) {
  SCOPED_TRACE("width " + std::to_string(8 * sizeof(T)) + " N " + std::to_string(N));
  const auto m = modulus<T>(N);
  std::uniform_int_distribution<int> other(0, 140);
  std::vector<std::pair<int, int>> degrees;
  for (int d = 0; d <= 140; ++d) degrees.push_back({d, d % 2 ? other(rng) : d});
  // Naming std::pair in the first element gives the list its type; the braced elements after it
  // could not supply one.
  for (auto dd : {std::pair{1000, 1000}, {1500, 3}, {2, 777}, {0, 600}}) degrees.push_back(dd);
  for (const auto& [da, db] : degrees) {
    const t_upolymodp<T> a = randompoly(m, da, rng), b = randompoly(m, db, rng);
    const t_upolymodp<T> want = a.mul_naive_generic(b);
    ASSERT_EQ(a.mul_packed(b), want) << da << "/" << db;
    ASSERT_EQ(b.mul_packed(a), want) << db << "/" << da;
    ASSERT_EQ(a.sqr_packed(), a.sqr_naive_generic()) << da;
    ASSERT_EQ(a.mul_flint(b), want) << da << "/" << db;
    ASSERT_EQ(a.mul_flint(a), a.sqr_naive_generic()) << da;
    // mul_gmp joins the comparison only from degree 51 on both sides, the range in which the
    // dispatch selects it.
    if (da > 50 && db > 50) ASSERT_EQ(a.mul_gmp(b), want) << da << "/" << db;
  }
  // every residue N - 1: each coefficient of the integer product is as large
  // as it can be
  for (int d : {0, 1, 63, 64, 65, 300}) {
    // The coefficient of x^d in the square is (d + 1)(N - 1)^2 before reduction. Modulo N each
    // residue is -1, so it reduces to d + 1: for N 3 and d 1 the result is 1 + 2x + x^2.
    t_coefs top((size_t)d + 1, N - 1);
    const t_upolymodp<T> a = modpoly(m, top);
    ASSERT_EQ(a.mul_packed(a), a.mul_naive_generic(a)) << d;
    ASSERT_EQ(a.sqr_packed(), a.sqr_naive_generic()) << d;
  }
  const t_upolymodp<T> z = modpoly(m, {0}), a = randompoly(m, 60, rng);
  EXPECT_TRUE(a.mul_packed(z).zero_p());
  EXPECT_TRUE(z.mul_packed(a).zero_p());
  EXPECT_TRUE(z.sqr_packed().zero_p());
}

TEST(UpolyModpMul, PackedFieldsEqualSchoolbook) {
  const unsigned long long seed = 67;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 rng(seed);
  packed_against_schoolbook<unsigned short>(3, rng);
  packed_against_schoolbook<unsigned short>(32749, rng);
  packed_against_schoolbook<unsigned int>(101, rng);
  packed_against_schoolbook<unsigned int>(1073741827u, rng);
  packed_against_schoolbook<unsigned int>(2147483647u, rng);
}

// By the slot bound, 3 and 101 need one word per slot, 65521 two, and 32749 and 2147483647 four.
TEST(UpolyModpMul, KroneckerEqualsSchoolbook) {
  const unsigned long long seed = 51;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 rng(seed);
  kronecker_against_schoolbook<unsigned short>(32749, rng);
  kronecker_against_schoolbook<unsigned short>(3, rng);
  kronecker_against_schoolbook<unsigned int>(2147483647u, rng);
  kronecker_against_schoolbook<unsigned int>(65521, rng);
  kronecker_against_schoolbook<unsigned int>(101, rng);
  kronecker_against_schoolbook<unsigned long long>(9223372036854775783ull, rng);
}

TEST(UpolyModpMul, TruncatedProducts) {
  std::mt19937_64 rng(50);
  const auto m = modulus<unsigned int>(1073741827u);
  // 1 * (1 + x^60): the coefficient of x^50 is zero
  const t_upolymodp<unsigned int> one = modpoly(m, {1});
  t_coefs c(61, 0);
  c[0] = c[60] = 1;
  const t_upolymodp<unsigned int> gap = modpoly(m, c);
  // 50 terms: the schoolbook truncation, trimmed
  EXPECT_EQ(ordinary(one.truncatedmul(gap, 50)), (t_coefs{1}));
  // 51 terms: the full product cut to degree 50, not trimmed
  const t_upolymodp<unsigned int> cut = one.truncatedmul(gap, 51);
  EXPECT_EQ(cut.getdegree(), 50);
  EXPECT_EQ(cut.get(50), 0u);
  EXPECT_EQ(cut.get(0), m.one());
  struct {
    // n counts terms, not degree: 30/30 with n 50 cuts 61 coefficients to 50, while 20/10 with n
    // 40 has only 31 and must come back whole.
    int da, db, n;
  } cases[] = {{30, 30, 50}, {30, 30, 40}, {60, 70, 100}, {60, 70, 51}, {20, 10, 40}, {5, 7, 1}, {100, 90, 500}};
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.da) + "/" + std::to_string(k.db) + " n " + std::to_string(k.n));
    const t_upolymodp<unsigned int> a = randompoly(m, k.da, rng), b = randompoly(m, k.db, rng);
    t_coefs full = ordinary(a.mul_naive_generic(b));
    // Only ever shorten: a resize upwards would append zeros that the product does not have.
    if ((int)full.size() > k.n) full.resize(k.n);
    EXPECT_EQ(ordinary(a.truncatedmul(b, k.n)), full);
    EXPECT_EQ(ordinary(a.truncatedmul_naive_generic(b, k.n)), full);
  }
  const t_upolymodp<unsigned int> a = randompoly(m, 5, rng);
  // Zero terms give the empty polynomial of degree -1, as distinct from the zero polynomial, which
  // has degree 0.
  EXPECT_EQ(a.truncatedmul(a, 0).getdegree(), -1);
  const auto m8 = modulus<unsigned char>(127);
  const t_upolymodp<unsigned char> e = randompoly(m8, 40, rng), f = randompoly(m8, 40, rng);
  t_coefs want = ordinary(e.mul_naive_generic(f));
  // Modulo 127 a zero at the cut is far likelier than modulo a prime near 2^30, so the expected
  // list is trimmed as the schoolbook truncation is.
  want.resize(30);
  while (want.size() > 1 && want.back() == 0) want.pop_back();
  EXPECT_EQ(ordinary(e.truncatedmul(f, 30)), want);
}

TEST(UpolyModpMul, FusedMultiplyAdd) {
  std::mt19937_64 rng(9);
  const auto m = modulus<unsigned short>(32749);
  const t_upolymodp<unsigned short> a = randompoly(m, 20, rng), b = randompoly(m, 15, rng);
  t_upolymodp<unsigned short> d = a * b;
  // All 36 coefficients cancel, so the result has to be trimmed down to degree 0.
  d.fmsub(a, b, false);
  EXPECT_EQ(d.getdegree(), 0);
  EXPECT_TRUE(d.zero_p());
  // a zero factor leaves the destination as it is, higher degrees included
  t_upolymodp<unsigned short> big = randompoly(m, 50, rng);
  const t_upolymodp<unsigned short> before = big;
  big.fmadd_generic(modpoly(m, {0}), b, false);
  EXPECT_EQ(big, before);
  big.fmadd_generic(a, b, false);
  EXPECT_EQ(big, before + a * b);
  // growth inside the block the caller reserved
  t_upolymodp<unsigned short> room = randompoly(m, 40, rng);
  const t_upolymodp<unsigned short> low = modpoly(m, {3, 4});
  t_upolymodp<unsigned short> dest = room;
  dest.truncate_degreemax(1);
  for (int i = 0; i <= 1; ++i) dest.set(i, low.get(i));
  // The product needs 36 coefficients and room had 41, so passing true must not move the block;
  // the unchanged pointer proves it.
  const unsigned short* block = dest.cdata();
  dest.fmadd_generic(a, b, true);
  EXPECT_EQ(dest.cdata(), block);
  EXPECT_EQ(dest, low + a * b);
  dest.fmsub_generic(a, b, true);
  EXPECT_EQ(dest, low);
}

// Products and squares against GP's for random pairs whose degrees cross
// every row of the dispatch, at every width.
template <class T>
struct t_gpcase {
  t_modscalar1<T> m;
  t_upolymodp<T> a, b;
};

int gp_degree(std::mt19937_64& rng) {
  // The ranges meet at the dispatch limits 34, 43 and 51. Picking a range first gives the narrow
  // ones as many draws as the wide ones: {43, 50} yields 43 + rng() % 8.
  static const int edges[][2] = {{1, 33}, {34, 42}, {43, 50}, {51, 300}, {301, 2000}};
  const auto& e = edges[rng() % 5];
  return e[0] + (int)(rng() % (e[1] - e[0] + 1));
}

template <class T>
void gp_products(unsigned long long largest, bool fixed, int count, std::mt19937_64& rng) {
  SCOPED_TRACE("width " + std::to_string(8 * sizeof(T)));
  std::vector<t_gpcase<T>> cases;
  std::string script;
  std::vector<std::string> wants;
  mpz_t p;
  mpz_init(p);
  for (int k = 0; k < count; ++k) {
    unsigned long long N = largest;
    if (!fixed) {
      // The draw lies in 3 to largest - 1 and mpz_nextprime goes strictly above it, so N is at
      // least 5. largest must itself be prime, since it is used directly when fixed is set or the
      // next prime exceeds it.
      mpz_set_ui(p, 3 + rng() % (largest - 3));
      mpz_nextprime(p, p);
      N = mpz_cmp_ui(p, largest) > 0 ? largest : mpz_get_ui(p);
    }
    const auto m = modulus<T>(N);
    const t_upolymodp<T> a = randompoly(m, gp_degree(rng), rng), b = randompoly(m, gp_degree(rng), rng);
    const std::string n = std::to_string(N);
    // Polrev and Vecrev put the constant term first, as ordinary does. Each case prints two lines,
    // the product and then the square of a, which the loop below reads at 2k and 2k + 1.
    script += "p=" + n + ";a=Polrev(" + gp_list(ordinary(a)) + ");b=Polrev(" + gp_list(ordinary(b)) +
              ");print(Vecrev(lift(Mod(a,p)*Mod(b,p))));print(Vecrev(lift(Mod(a,p)^2)));\n";
    wants.push_back("product " + std::to_string(k) + " mod " + n + ", degrees " + std::to_string(a.getdegree()) +
                    "/" + std::to_string(b.getdegree()));
    cases.push_back({m, a, b});
  }
  mpz_clear(p);
  std::vector<std::string> got;
  ASSERT_TRUE(gp_lines(script, 2 * cases.size(), got));
  for (size_t k = 0; k < cases.size(); ++k) {
    EXPECT_EQ(ordinary(cases[k].a * cases[k].b), gp_vector(got[2 * k])) << wants[k];
    EXPECT_EQ(ordinary(cases[k].a.sqr()), gp_vector(got[2 * k + 1])) << wants[k];
  }
}

TEST(UpolyModpMul, ProductsAgreeWithGp) {
  SKIP_WITHOUT_GP();
  const unsigned long long seed = 2000;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 rng(seed);
  gp_products<unsigned char>(127, true, 50, rng);
  gp_products<unsigned short>(32749, false, 50, rng);
  gp_products<unsigned int>(2147483647u, false, 50, rng);
  gp_products<unsigned long long>(9223372036854775783ull, false, 50, rng);
}

}  // namespace
