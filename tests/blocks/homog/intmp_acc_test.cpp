// Sums in machine words added to their GMP results, against GMP's own sum:
// the one-word results written in their limb (both signs, a cancellation to
// zero, a change of sign) and those that leave the word (a carry, a result
// already of two words).
#include <gtest/gtest.h>
#include <gmp.h>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include "blocks/homog/intmp_acc.h"

namespace {

// r = v + a by the word path and by GMP, for r given in decimal.
void expect_sum(const char* v, int64_t a) {
  mpz_t r, want, b;
  mpz_init_set_str(r, v, 10);
  mpz_init_set_str(want, v, 10);
  mpz_init(b);
  mpz_set_si(b, a);
  mpz_add(want, want, b);
  intmp_acc::add(r, a);
  EXPECT_EQ(mpz_cmp(r, want), 0) << v << " + " << a;
  // the result is a normal GMP integer: its size says its value
  EXPECT_EQ(mpz_sizeinbase(r, 2), mpz_sizeinbase(want, 2)) << v << " + " << a;
  EXPECT_EQ(mpz_sgn(r), mpz_sgn(want)) << v << " + " << a;
  mpz_clears(r, want, b, nullptr);
}

TEST(IntmpAcc, WordSumsEqualGmpSums) {
  const struct {
    const char* v;
    int64_t a;
  } cases[] = {
      {"0", 5},          {"0", -5},         {"7", 3},          {"-7", -3},
      {"7", -3},         {"7", -7},         {"7", -10},        {"-7", 10},
      {"-7", 7},         {"5", 0},          {"0", 0},          {"0", INT64_MIN},
      {"18446744073709551615", 1},           // the carry leaves the word
      {"-18446744073709551615", -1},
      {"18446744073709551615", -1},          // a full word, down
      {"18446744073709551616", -1},          // two words to one
      {"-18446744073709551616", 1},
      {"9223372036854775808", INT64_MIN},    // 2^63 - 2^63
      {"1", INT64_MIN},
  };
  for (const auto& c : cases) expect_sum(c.v, c.a);
  // random words and random results of one and two words
  std::mt19937_64 g(140);
  for (int k = 0; k < 2000; ++k) {
    const int64_t a = (int64_t)(g() >> (g() % 64));
    mpz_t v;
    mpz_init_set_ui(v, g() >> (g() % 64));
    if (k % 5 == 0) mpz_mul_2exp(v, v, 40);
    if (k % 2) mpz_neg(v, v);
    char* text = mpz_get_str(nullptr, 10, v);
    expect_sum(text, k % 3 || a == INT64_MIN ? a : -a);
    void (*freefunc)(void*, size_t);
    mp_get_memory_functions(nullptr, nullptr, &freefunc);
    freefunc(text, strlen(text) + 1);
    mpz_clear(v);
  }
}

}  // namespace
