// Montgomery records and primitives at every width, against 128-bit integer
// arithmetic on the ordinary values.
#include "algebra/simodp/modscalar1.h"
#include <gmp.h>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// Compares the Montgomery records and the functions that use them with plain formulas in u128. The
// Montgomery form of a is a*R mod N with R = 2^w, so an expected value in that form carries a
// factor R mod N and one that went through to_ext does not. Two tests pin constants and edge
// values by hand; the third sends random_width, and through it random_ops, over the four widths
// with one generator.
typedef unsigned __int128 u128;

TEST(ModScalar, RecordConstants) {
  // For N = 127 and w = 8, 256 mod 127 = 2, so one is 2 and r2 is 4. rinv is 64, as 2*64 = 128
  // leaves 1, and ninv is 129, as 127*129 = 16383 = 64*256 - 1.
  struct {
    int w;
    unsigned long long N, rinv, ninv, r2, one;
  } cases[] = {
      {8, 3, 1, 85, 1, 1},
      {8, 127, 64, 129, 4, 2},
      {16, 32749, 9480, 18971, 1444, 38},
      {32, 2147483647u, 1073741824u, 2147483649u, 4, 2},
      {32, 1073741827u, 0, 0, 144, 1073741827u - 12},  // rinv, ninv: 0 is not checked
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("w " + std::to_string(c.w) + " N " + std::to_string(c.N));
    unsigned long long rinv = 0, ninv = 0, r2 = 0, one = 0;
    // Instantiated once per width; the results go into wide variables so that the checks below
    // serve every type.
    auto take = [&](auto s) {
      s.setN((decltype(s.N))c.N);
      EXPECT_EQ(s.getN(), c.N);
      EXPECT_EQ(s.getNscalar(), c.N);
      EXPECT_EQ(s.getninv(), s.ninv);
      rinv = s.rinv, ninv = s.ninv, r2 = s.r2, one = s.one();
    };
    if (c.w == 8) take(t_modscalar1<unsigned char>{});
    if (c.w == 16) take(t_modscalar1<unsigned short>{});
    if (c.w == 32) take(t_modscalar1<unsigned int>{});
    if (c.rinv) EXPECT_EQ(rinv, c.rinv);
    if (c.ninv) EXPECT_EQ(ninv, c.ninv);
    EXPECT_EQ(r2, c.r2);
    EXPECT_EQ(one, c.one);
  }
}

TEST(ModScalar, EdgeValues) {
  t_modscalar1<unsigned char> s8;
  s8.setN(101);
  EXPECT_EQ(s8.from_ext(255), 34);  // 255*256 mod 101: unreduced input accepted
  for (unsigned x = 0; x < 101; ++x) EXPECT_EQ(s8.to_ext(s8.from_ext((unsigned char)x)), x);
  EXPECT_EQ(modsub<unsigned char>(0, 0, s8), 0);
  // The negative of 0 has to be 0 and not N, since residues stay below N.
  EXPECT_EQ(modnegate<unsigned char>(0, s8), 0);
  EXPECT_EQ(modadd<unsigned char>(100, 100, s8), 99);
  EXPECT_EQ(modinv<unsigned char>(1, s8), 1);
  // 0 has no inverse, and the answer is N itself, which no residue equals.
  EXPECT_EQ(modinv<unsigned char>(0, s8), 101);
  const unsigned char a = s8.from_ext(7);
  EXPECT_EQ(modpow1<unsigned char>(a, 0, s8), s8.one());
  EXPECT_EQ(modpow1<unsigned char>(a, 1, s8), a);

  t_modscalar1<unsigned int> s32;
  s32.setN(101);
  // modpow takes a Montgomery base but returns the ordinary value, here 3^4 = 81, whereas modpow1
  // above stays in Montgomery form.
  EXPECT_EQ(modpow(s32.from_ext(3), 4, s32), 81u);
  EXPECT_EQ(modpow(s32.from_ext(3), 0, s32), 1u);
  EXPECT_EQ(modpow(s32.from_ext(3), 1, s32), 3u);
  EXPECT_EQ(modinv(0u, s32), 101u);
  EXPECT_EQ(s32.to_ext(modaddmul(s32.from_ext(10), s32.from_ext(20), s32.from_ext(5), s32)), 205u % 101);
  // the restoring division of the narrow widths
  EXPECT_EQ(modull<unsigned short>(32748, 65535, 32749), (32748ull * 65536 + 65535) % 32749);
  // The high word is N - 1, the largest for which the quotient still fits one word: 126*256 + 255
  // = 255*127 + 126.
  EXPECT_EQ(modull<unsigned char>(126, 255, 127), (126u * 256 + 255) % 127);
  unsigned short full16;
  unsigned char hi, lo;
  umulhl<unsigned char>(full16, hi, lo, 200, 201);
  EXPECT_EQ(full16, 40200);
  EXPECT_EQ(hi, 40200 >> 8);
  EXPECT_EQ(lo, 40200 & 255);
  unsigned int full32;
  unsigned short hi16, lo16;
  umulhl<unsigned short>(full32, hi16, lo16, 65535, 65535);
  // 65535^2 = 4294836225 still fits 32 bits, so the expected product does not wrap.
  EXPECT_EQ(full32, 65535u * 65535u);
  EXPECT_EQ(hi16, (65535u * 65535u) >> 16);
  EXPECT_EQ(lo16, (65535u * 65535u) & 65535);
}

bool isprime(unsigned long long n) {
  mpz_t z;
  mpz_init_set_ui(z, n);
  const bool r = mpz_probab_prime_p(z, 30) != 0;
  mpz_clear(z);
  return r;
}

// Square and multiply from the lowest bit: e = 5 multiplies in a and a^4. Factors are reduced
// below n first, so n up to 2^64 keeps each product within 128 bits.
u128 powmod(u128 a, uint32_t e, u128 n) {
  u128 r = 1 % n;
  for (a %= n; e; e >>= 1, a = a * a % n)
    if (e & 1) r = r * a % n;
  return r;
}

// For one prime: the record's constants, then n random operand pairs through
// every primitive of the width. Values are ordinary; R = 2^w.
template <class T>
void random_ops(T N, int n, std::mt19937_64& rng) {
  constexpr int w = 8 * sizeof(T);
  SCOPED_TRACE("N " + std::to_string((unsigned long long)N));
  t_modscalar1<T> s;
  s.setN(N);
  const u128 R = (u128)1 << w, rmodn = R % N;
  // 64 bits: 2^64 needs the wide type, as above
  EXPECT_EQ((u128)s.rinv * rmodn % N, 1u);
  // ninv is the negative inverse of N modulo R, which exists only for odd N.
  EXPECT_EQ((u128)((u128)N * s.ninv + 1) % R, 0u);
  EXPECT_EQ(s.r2, (T)(rmodn * rmodn % N));
  EXPECT_EQ(s.one(), (T)rmodn);
  // The standard distributions are not defined for character types, so draws are wide and cast
  // down. The outer cast to T undoes the promotion to int, giving 255 for 8 bits rather than -1.
  std::uniform_int_distribution<unsigned long long> res(0, N - 1), any(0, (unsigned long long)(T)~(T)0);
  std::uniform_int_distribution<uint32_t> ex(0, 100000);
  int bad = 0;
  for (int i = 0; i < n && bad < 5; ++i) {
    const T a = (T)res(rng), b = (T)res(rng), raw = (T)any(rng);
    const T A = s.from_ext(a), B = s.from_ext(b);
    const uint32_t e = ex(rng);
    // a*b is reduced before the factor rmodn comes in, which keeps the 64-bit case inside u128.
    // modinv is tested on the ordinary a, so no power of R enters its product.
    const bool ok = A == (T)((u128)a * rmodn % N) && s.from_ext(raw) == (T)((u128)raw * rmodn % N) &&
                    s.to_ext(A) == a && modmul(A, B, s) == (T)((u128)a * b % N * rmodn % N) &&
                    s.to_ext(modmul(A, B, s)) == (T)((u128)a * b % N) &&
                    modadd(A, B, s) == (T)(((u128)A + B) % N) &&
                    modsub(A, B, s) == (T)(((u128)A + N - B) % N) && modnegate(A, s) == (T)((N - A) % N) &&
                    (a == 0 || (u128)modinv(a, s) * a % N == 1);
    bool okpow = true;
    // modpow1 is tried up to 32 bits, modpow and modaddmul at 32 bits only; if constexpr keeps the
    // calls from being instantiated for other widths.
    if constexpr (sizeof(T) <= 4) okpow = s.to_ext(modpow1(A, e, s)) == (T)powmod(a, e, N);
    if constexpr (sizeof(T) == 4)
      okpow = okpow && modpow(A, e, s) == (T)powmod(a, e, N) &&
              modaddmul(A, B, A, s) == (T)(((u128)a * b + a) % N * rmodn % N);
    if (!ok || !okpow) {
      ADD_FAILURE() << "a " << (unsigned long long)a << " b " << (unsigned long long)b << " raw "
                    << (unsigned long long)raw << " e " << e;
      ++bad;
    }
  }
}

// 10^5 pairs a width: half at the largest prime the width takes, the rest
// spread over random primes below it.
template <class T>
void random_width(unsigned long long largest, std::mt19937_64& rng) {
  random_ops<T>((T)largest, 50000, rng);
  std::uniform_int_distribution<unsigned long long> pick(3, largest);
  for (int k = 0; k < 10; ++k) {
    // Setting the low bit makes p odd and at least 3, so stepping down by 2 ends at a prime, at
    // the latest 3. Each largest passed in is odd, so p cannot exceed it.
    unsigned long long p = pick(rng) | 1;
    while (!isprime(p)) p -= 2;
    random_ops<T>((T)p, 5000, rng);
  }
}

TEST(ModScalar, RandomAgainstWideIntegers) {
  const unsigned long long seed = 20261229;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 rng(seed);
  random_width<unsigned char>(127, rng);
  random_width<unsigned short>(32749, rng);
  random_width<unsigned int>(2147483647u, rng);
  random_width<unsigned long long>(9223372036854775783ull, rng);  // the largest prime below 2^63
}

}  // namespace
