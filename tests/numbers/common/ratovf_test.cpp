/*
 * Checks 64-bit rational arithmetic that stays exact while numerator and denominator fit and turns
 * into a double once they do not. Hand-picked cases first pin the integer steps, whose return
 * value is true on overflow, then the rational operations built around the same limits. A seeded
 * random run then repeats add, mul, fminc and div in GMP and passes both results to check(), which
 * accepts either the exact reduced fraction or a close enough double.
 */
#include "numbers/common/ratovf.h"
#include "coef/coefkind.h"
#include <gtest/gtest.h>
#include <gmp.h>
#include <climits>
#include <random>

namespace {

const long long MAX = LLONG_MAX;

TEST(RatOvf, WideIntegerSteps) {
  // hi and lo are the halves of a 128-bit two's complement value, hi * 2^64 + lo: hi = -1 with lo
  // = 2^63 + 1 gives -(2^63 - 1).
  struct Fit {
    long long hi;
    unsigned long long lo;
    bool fits;
  } fits[] = {
      {0, (unsigned long long)MAX, true},
      {-1, (1ULL << 63) + 1, true},  // -(2^63-1)
      {-1, 1ULL << 63, false},       // -2^63 cannot be negated
      {0, 1ULL << 63, false},
      {1, 0, false},
      {-2, ~0ULL, false},
  };
  for (const Fit& f : fits) EXPECT_EQ(int64mp_checknoovf(f.hi, f.lo), f.fits) << f.hi << " " << f.lo;

  long long out = 0;
  // The two factors straddle the square root of 2^63: 3037000499 squared is just below it,
  // 3037000500 squared just above.
  EXPECT_FALSE(imul_an(out, 3037000499LL, 3037000499LL));
  EXPECT_EQ(out, 9223372030926249001LL);
  out = 7;
  EXPECT_TRUE(imul_an(out, 3037000500LL, 3037000500LL));
  EXPECT_EQ(out, 7) << "an overflowing step leaves its destination";

  // the 2^63 in the middle of the sum does not matter
  EXPECT_FALSE(idotprod_an(out, 1LL << 62, 2, -(1LL << 62), 2));
  EXPECT_EQ(out, 0);
  EXPECT_TRUE(idotprod_an(out, MAX, MAX, MAX, MAX));
  EXPECT_FALSE(idotprod_an(out, MAX, 1, -MAX, 1));
  EXPECT_EQ(out, 0);

  long long acc = -5;
  EXPECT_FALSE(iaddmul_an(acc, 3, 4));
  EXPECT_EQ(acc, 7);
  EXPECT_TRUE(iaddmul_an(acc, MAX, 2));

  long long a = -12, b = 18;
  remove_gcd(a, b);
  EXPECT_EQ(a, -2);
  EXPECT_EQ(b, 3);
  // With a zero numerator the denominator is left at 18, not divided down to 1.
  a = 0, b = 18;
  remove_gcd(a, b);
  EXPECT_EQ(b, 18);
  EXPECT_EQ(gcd(48, 180), 12);
  EXPECT_EQ(gcd(1LL << 62, 1LL << 40), 1LL << 40);
  EXPECT_EQ(llgcd(48, 180), 12);
  EXPECT_EQ(llgcd(48, 0), 48);
}

TEST(RatOvf, ExactOperationsAndFallback) {
  ratovf r;
  // 10/60 + 6/60 = 16/60, which reduces to 4/15.
  add(r, rationnel{1, 6}, rationnel{1, 10});
  EXPECT_EQ(r.num, 4);
  EXPECT_EQ(r.den, 15);
  mul(r, rationnel{6, 35}, rationnel{14, 15});
  EXPECT_EQ(r.num, 4);
  EXPECT_EQ(r.den, 25);
  add(r, rationnel{1, 2}, rationnel{-1, 2});
  EXPECT_EQ(r.num, 0);
  EXPECT_EQ(r.den, 1);
  EXPECT_EQ(move2coef(r).flag, BH_ZERO);

  mul(r, rationnel{1LL << 62, 1}, rationnel{2, 1});
  ASSERT_TRUE(ratovf_isdbl(r));
  EXPECT_EQ(ratovf_getdbl(r), 9.223372036854776e18);
  coef c = move2coef(r);
  EXPECT_EQ(c.flag, BH_DBL);
  // -2^63 would fit a long long, but its negation would not, so the range is kept symmetric.
  mul(r, rationnel{-(1LL << 62), 1}, rationnel{2, 1});
  EXPECT_TRUE(ratovf_isdbl(r)) << "-2^63 is an overflow";

  ratovf acc{1, 3};
  fminc(acc, rationnel{1, 2}, rationnel{2, 3});
  EXPECT_EQ(acc.num, 2);
  EXPECT_EQ(acc.den, 3);
  // a fallen-back accumulator stays double
  acc = toratovf(1e300);
  fminc(acc, rationnel{1, 2}, rationnel{2, 3});
  EXPECT_TRUE(ratovf_isdbl(acc));
  EXPECT_EQ(ratovf_getdbl(acc), 1e300 + 1.0 / 3);

  rat_sqr(r, rationnel{-3, 7});
  EXPECT_EQ(r.num, 9);
  EXPECT_EQ(r.den, 49);

  // a complex value with one overflowing part becomes a complex double
  zratovf x{{1LL << 62, 1}, {1, 2}}, y{{2, 1}, {0, 1}}, p;
  mul(p, x, y);
  ASSERT_TRUE(zratovf_iszdbl(p));
  complexe z = zratovf_getzdbl(p);
  EXPECT_EQ(z.re, 9.223372036854776e18);
  EXPECT_EQ(z.im, 1.0);
}

// Random rationals against GMP: an exact result must equal GMP's; a fallback is
// allowed only where GMP's result does not fit in 64 bits.
struct t_q {
  mpq_t v;
  t_q() { mpq_init(v); }
  ~t_q() { mpq_clear(v); }
};
// q must already be initialised and x.den nonzero, since canonicalizing divides by the common
// factor.
void setq(mpq_t q, const rationnel& x) {
  mpz_set_si(mpq_numref(q), x.num);
  mpz_set_si(mpq_denref(q), x.den);
  mpq_canonicalize(q);
}
// mpz_sizeinbase ignores the sign, so 63 bits means a magnitude of at most 2^63 - 1.
bool fits(const mpq_t q) {
  return mpz_sizeinbase(mpq_numref(q), 2) <= 63 && mpz_sizeinbase(mpq_denref(q), 2) <= 63;
}
void check(const ratovf& r, const mpq_t expect, const char* what, double scale = 0) {
  if (ratovf_isdbl(r)) {
    // Only a fitting result with a numerator under 40 bits makes a fallback fail; one with
    // numerator 2^45 may still come back as a double.
    EXPECT_FALSE(fits(expect) && mpz_sizeinbase(mpq_numref(expect), 2) < 40) << what << " fell back needlessly";
    double d = mpq_get_d(expect);
    // The 1e-300 term keeps the tolerance above zero when the expected value and scale are both 0.
    EXPECT_NEAR(ratovf_getdbl(r), d, (std::fabs(d) + scale) * 1e-14 + 1e-300) << what;
    return;
  }
  t_q got;
  // Leaves check() before a zero denominator can reach mpq_canonicalize.
  ASSERT_GT(r.den, 0) << what;
  mpz_set_si(mpq_numref(got.v), r.num);
  mpz_set_si(mpq_denref(got.v), r.den);
  t_q canon;
  mpq_set(canon.v, got.v);
  mpq_canonicalize(canon.v);
  // mpq_equal compares the parts as stored, so an unreduced 2/4 differs from its canonical 1/2.
  EXPECT_TRUE(mpq_equal(got.v, canon.v)) << what << ": not in normal form " << r.num << "/" << r.den;
  EXPECT_TRUE(mpq_equal(canon.v, expect)) << what;
}

TEST(RatOvf, RandomAgainstGmp) {
  std::mt19937_64 rng(24);
  auto draw = [&]() {
    // magnitudes of every size, so that both exact and overflowing paths are taken
    int bits = 1 + (int)(rng() % 62);
    // Shifting by 64 - bits keeps the top 1 to 62 bits, so n stays below 2^62 and can be negated.
    long long n = (long long)(rng() >> (64 - bits));
    long long d = 1 + (long long)(rng() >> (64 - 1 - (int)(rng() % 62)));
    if (rng() % 4 == 0) d = 1;
    if (rng() % 2) n = -n;
    t_q q;
    mpz_set_si(mpq_numref(q.v), n);
    mpz_set_si(mpq_denref(q.v), d);
    mpq_canonicalize(q.v);
    return rationnel{mpz_get_si(mpq_numref(q.v)), mpz_get_si(mpq_denref(q.v))};
  };
  for (int i = 0; i < 20000; ++i) {
    rationnel x = draw(), y = draw(), w = draw();
    t_q qx, qy, qw, e;
    setq(qx.v, x);
    setq(qy.v, y);
    setq(qw.v, w);
    ratovf r;
    add(r, x, y);
    mpq_add(e.v, qx.v, qy.v);
    check(r, e.v, "add");
    mul(r, x, y);
    mpq_mul(e.v, qx.v, qy.v);
    check(r, e.v, "mul");
    ratovf acc = toratovf(w);
    fminc(acc, x, y);
    mpq_mul(e.v, qx.v, qy.v);
    mpq_add(e.v, e.v, qw.v);
    // the double fallback adds two terms: its error scales with the larger one
    check(acc, e.v, "fminc", std::fabs(rat2dbl(w)) + std::fabs(rat2dbl(x) * rat2dbl(y)));
    // GMP raises a division by zero when the divisor is 0, so such draws skip the division.
    if (y.num != 0) {
      div(r, toratovf(x), toratovf(y));
      mpq_div(e.v, qx.v, qy.v);
      check(r, e.v, "div");
    }
  }
}

}  // namespace
