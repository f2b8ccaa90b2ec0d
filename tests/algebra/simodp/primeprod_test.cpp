// Prime tables, reduction of GMP integers, signed Chinese remaindering and the
// slot width of the Kronecker products.
#include "algebra/simodp/primeprod.h"
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <string>
#include "algebra/simodp/gp_testing.h"
#include "algebra/simodp/simodp_testing.h"

namespace {

using namespace simodp;

// Uses GMP as the reference for the library's prime tables and for moving integers to residues and
// back. Each t_mpz owns one mpz_t for its lifetime, so an ASSERT that leaves a test early still
// releases it; pass it by reference, since an implicit copy would clear the same limbs twice. The
// early tests use fixed cases at the borders, while the last chains the pieces: a random integer
// is reduced modulo table primes, rebuilt from the residues and, for some, rebuilt by GP as well.
struct t_mpz {
  mpz_t z;
  t_mpz() { mpz_init(z); }
  explicit t_mpz(const char* s) { mpz_init_set_str(z, s, 10); }
  ~t_mpz() { mpz_clear(z); }
  // GMP allocates through the kernel's functions: the text goes to a buffer
  // of the test's own
  std::string str() const {
    // The 2 extra characters are for a minus sign and the terminating zero. mpz_sizeinbase may
    // also be one too large in base 10, hence the cut to the real length below.
    std::string s(mpz_sizeinbase(z, 10) + 2, '\0');
    mpz_get_str(s.data(), 10, z);
    s.resize(strlen(s.c_str()));
    return s;
  }
};

// first, last and every successor, by GMP's own search
template <class T>
void check_table(const T* t, int n, const char* before, const char* last) {
  // mpz_nextprime returns a strictly greater prime, so the search starts below the first entry:
  // "2" as before means that the table begins with 3.
  t_mpz p(before);
  for (int i = 0; i < n; ++i) {
    mpz_nextprime(p.z, p.z);
    ASSERT_EQ(p.str(), std::to_string(t[i])) << "entry " << i;
  }
  EXPECT_EQ(std::to_string(t[n - 1]), last);
}

TEST(PrimeTables, ConsecutivePrimes) {
  check_table(s_prime32(), simodp_nprime, "1073741824", "1073951413");
  EXPECT_EQ(s_prime32()[0], 1073741827u);
  check_table(s_prime64(), simodp_nprime, "2305843009213693952", "2305843009214116649");
  EXPECT_EQ(s_prime64()[0], 2305843009213693967ull);
  check_table(s_prime1000(), simodp_nprime1000, "2", "7919");
}

TEST(PrimeTables, LookUps) {
  unsigned int p = 1;
  // 9999 is the last index. The indices just outside, 10000 and -1, must yield 0, and presetting p
  // to 1 shows that the call wrote it.
  simodp_getprimes_ith(p, 9999);
  EXPECT_EQ(p, 1073951413u);
  for (int i : {10000, -1}) {
    p = 1;
    simodp_getprimes_ith(p, i);
    EXPECT_EQ(p, 0u) << i;
  }
  unsigned long long q = 1;
  simodp_getprimes_ith(q, 0);
  EXPECT_EQ(q, 2305843009213693967ull);
  simodp_getprimes_ith(q, 10000);
  EXPECT_EQ(q, 0u);

  unsigned long long cursor = 0;
  for (unsigned long long want : {3, 5, 7, 11}) EXPECT_EQ(getnextprime_ith(cursor), want);
  EXPECT_EQ(cursor, 4u);
  // 998 is the last entry. Reading it moves the cursor to 999, and from there the call returns 0
  // and leaves the cursor alone.
  cursor = 998;
  EXPECT_EQ(getnextprime_ith(cursor), 7919u);
  EXPECT_EQ(cursor, 999u);
  EXPECT_EQ(getnextprime_ith(cursor), 0u);
  EXPECT_EQ(cursor, 999u);
}

TEST(PrimeTables, ShortestPrefixAboveABound) {
  // n is the least count of primes whose product reaches the bound. The empty product 1 covers
  // bounds up to 1, the first prime covers a bound equal to itself, and one more than that takes a
  // second prime.
  struct {
    const char* bound;
    int n;
  } cases[] = {{"1", 0}, {"0", 0}, {"-5", 0}, {"1073741827", 1}, {"1073741828", 2}};
  for (const auto& c : cases) {
    t_mpz b(c.bound);
    unsigned int* primes = nullptr;
    EXPECT_EQ(simodp_getprimes_prod(primes, b.z), c.n) << c.bound;
    // An array comes back even for a count of 0, and the caller frees it with delete[].
    ASSERT_NE(primes, nullptr);
    for (int i = 0; i < c.n; ++i) EXPECT_EQ(primes[i], s_prime32()[i]);
    delete[] primes;
  }
  // the whole table's product is served; one more is beyond the table, which
  // is reported by the count alone: nothing printed, no array
  t_mpz all;
  mpz_set_ui(all.z, 1);
  for (int i = 0; i < simodp_nprime; ++i) mpz_mul_ui(all.z, all.z, s_prime32()[i]);
  EXPECT_GT(mpz_sizeinbase(all.z, 2), 300000u);
  unsigned int* primes = nullptr;
  EXPECT_EQ(simodp_getprimes_prod(primes, all.z), simodp_nprime);
  delete[] primes;
  // After delete[] above, primes still holds the old address, so the null check below proves that
  // the failing call resets the pointer itself.
  mpz_add_ui(all.z, all.z, 1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(simodp_getprimes_prod(primes, all.z), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(primes, nullptr);
  unsigned long long* wide = nullptr;
  t_mpz b("2305843009213693968");
  EXPECT_EQ(simodp_getprimes_prod(wide, b.z), 2);
  delete[] wide;
}

TEST(PrimeTables, ReductionModuloAPrime) {
  struct {
    const char* x;
    unsigned p, want;
  } cases[] = {{"-1", 7, 6}, {"6", 7, 6}, {"7", 7, 0}, {"0", 7, 0}, {"-7", 7, 0},
               {"123456789012345678901234567890", 2147483647u, 0}, {"-123456789012345678901234567890", 101, 0}};
  for (auto& c : cases) {
    t_mpz x(c.x);
    // the reference: GMP's floor remainder
    const unsigned want = (unsigned)mpz_fdiv_ui(x.z, c.p);
    // want is compared for the short operands only; for the long ones GMP's remainder is the sole
    // reference. The floor remainder is never negative: -1 modulo 7 is 6.
    if (strlen(c.x) < 5) EXPECT_EQ(want, c.want);
    EXPECT_EQ(simodp_mpz_modulo_prime<unsigned int>(x.z, c.p), want) << c.x;
    if (c.p < 128) {
      EXPECT_EQ(simodp_mpz_modulo_prime<unsigned char>(x.z, (unsigned char)c.p), want) << c.x;
      EXPECT_EQ(simodp_mpz_modulo_prime<unsigned short>(x.z, (unsigned short)c.p), want) << c.x;
    }
  }
  // GMP coefficients into a polynomial: degrees 0..1 zero, then -1, 8, 15
  t_mpz c[3];
  mpz_set_si(c[0].z, -1);
  mpz_set_si(c[1].z, 8);
  mpz_set_si(c[2].z, 15);
  // The structs are copied without their limbs, which still belong to c, so arr is not cleared and
  // must not outlive it.
  __mpz_struct arr[3] = {*c[0].z, *c[1].z, *c[2].z};
  // The polynomial starts with modulus 3 so that the check for 7 shows the conversion replacing
  // it. arr[0] goes to degree 2, and -1, 8, 15 become 6, 1, 1.
  t_upolymodp<unsigned int> poly(4, modulus<unsigned int>(3));
  upolympz_convert_modp<unsigned int>(poly, arr, 2, 4, 7);
  EXPECT_EQ(poly.getmodp().getN(), 7u);
  EXPECT_EQ(ordinary(poly), (std::vector<unsigned long long>{0, 0, 6, 1, 1}));
}

TEST(PrimeTables, SignedChineseRemainders) {
  // The result is the representative nearest zero. Residues 2 and 4 modulo 3 and 5 meet at 14,
  // which is above 15/2 and becomes -1, while 1 and 2 meet at 7, which stays.
  struct {
    std::vector<unsigned> primes, residues;
    long want;
  } cases[] = {
      {{3, 5}, {2, 4}, -1}, {{3, 5}, {1, 2}, 7}, {{3, 5}, {0, 0}, 0},
      {{7}, {4}, -3},       {{7}, {3}, 3},       {{3, 5, 7}, {2, 3, 2}, 23},
  };
  t_mpz r;
  for (const auto& c : cases) {
    simodp_primes_cra_signed<unsigned int>(r.z, (int)c.primes.size(), c.primes.data(), c.residues.data());
    EXPECT_EQ(mpz_get_si(r.z), c.want) << c.primes.size() << " " << c.residues[0];
    std::vector<unsigned short> p16(c.primes.begin(), c.primes.end()), r16(c.residues.begin(), c.residues.end());
    simodp_primes_cra_signed<unsigned short>(r.z, (int)p16.size(), p16.data(), r16.data());
    EXPECT_EQ(mpz_get_si(r.z), c.want);
    std::vector<unsigned char> p8(c.primes.begin(), c.primes.end()), r8(c.residues.begin(), c.residues.end());
    simodp_primes_cra_signed<unsigned char>(r.z, (int)p8.size(), p8.data(), r8.data());
    EXPECT_EQ(mpz_get_si(r.z), c.want);
  }
}

TEST(PrimeTables, SlotWidths) {
  // want counts words of w bits for values below the bound, so 2^32 needs one 32-bit word. At 16
  // and 32 bits the count is rounded up to a power of two: 70 bits need 3 words and get 4. At 64
  // bits it is not, and 157 bits get 3.
  struct {
    int w;
    unsigned log2bound;
    int want;
  } cases[] = {{32, 40, 2}, {32, 70, 4}, {32, 20, 1}, {32, 32, 1}, {32, 33, 2}, {32, 64, 2}, {32, 65, 4},
               {16, 16, 1}, {16, 17, 2}, {16, 33, 4}, {16, 64, 4}, {16, 65, 8}, {64, 64, 1}, {64, 65, 2},
               {64, 157, 3}};
  t_mpz b;
  for (const auto& c : cases) {
    mpz_ui_pow_ui(b.z, 2, c.log2bound);
    int s = 0;
    if (c.w == 32) s = compute_facstride<unsigned int, unsigned long long>(0, b.z, 32);
    if (c.w == 16) s = compute_facstride<unsigned short, unsigned int>(0, b.z, 16);
    if (c.w == 64) s = compute_facstride<unsigned long long, unsigned long long>(0, b.z, 64);
    EXPECT_EQ(s, c.want) << "w " << c.w << " bound 2^" << c.log2bound;
  }
  // one above a power of two takes one more bit
  mpz_ui_pow_ui(b.z, 2, 32);
  mpz_add_ui(b.z, b.z, 1);
  EXPECT_EQ((compute_facstride<unsigned int, unsigned long long>(0, b.z, 32)), 2);
}

// Random signed integers of up to 3,000 bits through their residues modulo a
// random prefix of the table long enough to hold them, and back; 50 of them
// against GP's Chinese remaindering.
TEST(PrimeTables, ChineseRemaindersRoundTripAndAgreeWithGp) {
  const unsigned long long seed = 3000;
  SCOPED_TRACE("seed " + std::to_string(seed));
  gmp_randstate_t st;
  gmp_randinit_mt(st);
  gmp_randseed_ui(st, seed);
  std::mt19937_64 rng(seed);
  std::string script;
  std::vector<std::string> wants;
  t_mpz x, back, m2;
  for (int k = 0; k < 200; ++k) {
    mpz_urandomb(x.z, st, 1 + rng() % 3000);
    if (rng() & 1) mpz_neg(x.z, x.z);
    // M > 2|x| + 1: each prime holds 30 bits
    const int need = (int)(mpz_sizeinbase(x.z, 2) + 2) / 30 + 1;
    // A 3000-bit x gives need = 3002/30 + 1 = 101 primes, whose product exceeds 2^3030 and leaves
    // room for the sign. Up to 19 surplus primes must not change the result.
    const int n = need + (int)(rng() % 20);
    std::vector<unsigned int> primes(s_prime32(), s_prime32() + n), res(n);
    for (int j = 0; j < n; ++j) res[j] = simodp_mpz_modulo_prime<unsigned int>(x.z, primes[j]);
    simodp_primes_cra_signed<unsigned int>(back.z, n, primes.data(), res.data());
    ASSERT_EQ(back.str(), x.str()) << "integer " << k << " with " << n << " primes";
    if (k % 4 == 0) {
      std::string mods;
      for (int j = 0; j < n; ++j) mods += (j ? "," : "") + ("Mod(" + std::to_string(res[j]) + "," + std::to_string(primes[j]) + ")");
      // lift gives a value in 0 ... M-1, so the script moves the upper half down by M to match the
      // signed result. The doubled backslash reaches GP as its integer division.
      script += "c=chinese([" + mods + "]);v=lift(c);M=c.mod;print(if(v>M\\2,v-M,v));\n";
      wants.push_back(back.str());
    }
  }
  gmp_randclear(st);
  SKIP_WITHOUT_GP();
  std::vector<std::string> got;
  ASSERT_TRUE(gp_lines(script, wants.size(), got));
  // Every fourth integer went into the script, so line i belongs to integer 4*i.
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], wants[i]) << "integer " << 4 * i;
}

}  // namespace
