// Residue members of the typed interface: sums and multiply-accumulate modulo
// the thread's prime against plain integer arithmetic, and the lift to a GMP
// integer in the printing range.
#include "algebra/intmod/modtyped.h"
#include <gmp.h>
#include <gtest/gtest.h>
#include <random>

namespace {

// The calling thread computes with ctx while this lives.
struct t_withcctx {
  t_cctx* old = t_cctx::getLocalCctx();
  explicit t_withcctx(t_cctx* c) { t_cctx::setLocalCctx(c); }
  ~t_withcctx() { t_cctx::setLocalCctx(old); }
};

template <class T>
void check_prime(T p, std::mt19937_64& rng) {
  t_cctx ctx;
  ctx.getIntModInfo()->setprime<T>(p);
  t_withcctx use(&ctx);
  const t_modscalar1<T> s = zlk_modscalar<T>();
  std::uniform_int_distribution<uint64_t> u(0, p - 1);
  for (int i = 0; i < 500; ++i) {
    const uint64_t a = u(rng), b = u(rng), c = u(rng);
    T x = s.from_ext((T)a), y = s.from_ext((T)b), r = s.from_ext((T)c);
    T sum;
    add(sum, x, y);
    EXPECT_EQ(s.to_ext(sum), (a + b) % p);
    fminc(r, x, y);
    EXPECT_EQ(s.to_ext(r), (c + a * b % p) % p);
  }
}

TEST(ModTyped, SumsAndProductsFollowTheThreadsPrime) {
  std::mt19937_64 rng(3);
  check_prime<unsigned char>(127, rng);
  check_prime<unsigned short>(32749, rng);
  check_prime<unsigned int>(2147483647u, rng);
  // p = 7: 5 + 4 = 2
  t_cctx ctx;
  ctx.getIntModInfo()->setprime<unsigned char>(7);
  t_withcctx use(&ctx);
  const t_modscalar1<unsigned char> s = zlk_modscalar<unsigned char>();
  unsigned char r;
  add(r, s.from_ext(5), s.from_ext(4));
  EXPECT_EQ(s.to_ext(r), 2);
}

TEST(ModTyped, LiftToTheSymmetricRange) {
  struct {
    unsigned prime;
    std::vector<long> lifted;  // of the residues 0, 1, ..., prime - 1
  } cases[] = {{7, {0, 1, 2, 3, -3, -2, -1}}, {3, {0, 1, -1}}, {5, {0, 1, 2, -2, -1}}};
  mpz_t z;
  mpz_init(z);
  for (auto& c : cases) {
    t_modscalar1<unsigned short> s;
    s.setN((unsigned short)c.prime);
    for (unsigned v = 0; v < c.prime; ++v) {
      convert(z, s.from_ext((unsigned short)v), s);
      EXPECT_EQ(mpz_get_si(z), c.lifted[v]) << v << " mod " << c.prime;
    }
  }
  mpz_clear(z);
}

}  // namespace
