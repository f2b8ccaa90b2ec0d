// The transforms modulo word primes against the schoolbook product modulo
// the same prime, at every length up to past the tables kept for the
// process, the shorter transforms read as the first values of a longer one;
// and the residues of integers of several primes rebuilt.
#include <gtest/gtest.h>
#include <gmp.h>
#include <algorithm>
#include <random>
#include <vector>
#include "blocks/homog/hntt.h"

namespace {

uint64_t mulmod(uint64_t a, uint64_t b, uint64_t p) { return (uint64_t)((unsigned __int128)a * b % p); }

TEST(Hntt, ProductsAgainstTheSchoolbook) {
  const unsigned fresh = std::random_device{}();
  for (unsigned seed : {7u, fresh}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 g(seed);
    for (int q : {0, hntt::kPrimes - 1}) {
      const int most = hntt::kKeptLog + 1;
      const auto T = hntt::tables(q, most);
      const uint64_t p = T->p;
      for (int lg = 1; lg <= most; ++lg) {
        SCOPED_TRACE("prime " + std::to_string(q) + ", length 2^" + std::to_string(lg));
        const int64_t n = int64_t(1) << lg;
        // operands filling half the length, some values at p - 1
        const int64_t nx = n / 2, ny = n - nx;
        std::vector<uint64_t> x(n, 0), y(n, 0), z(n, 0), want(n, 0);
        for (int64_t i = 0; i < nx; ++i) x[i] = g() % 3 == 0 ? p - 1 : g() % p;
        for (int64_t i = 0; i < ny; ++i) y[i] = g() % 3 == 0 ? p - 1 : g() % p;
        // a second pair, summed into the same products
        for (int64_t i = 0; i < nx; ++i) z[i] = g() % p;
        if (lg <= 9) {
          for (int64_t i = 0; i < n; ++i)
            for (int64_t j = 0; i + j < n; ++j)
              want[i + j] = (want[i + j] + mulmod(x[i], y[j], p) + mulmod(z[i], z[j], p)) % p;
        } else {
          // at the longer lengths, the product's value at a few points
          want.clear();
        }
        std::vector<uint64_t> fx = x, fy = y, fz = z;
        // the operands transformed at a length 8 times longer: its first n
        // values are the transforms of length n
        const int longer = std::min(most, lg + 3);
        std::vector<uint64_t> lx(int64_t(1) << longer, 0), ly(int64_t(1) << longer, 0);
        std::copy(x.begin(), x.end(), lx.begin());
        std::copy(y.begin(), y.end(), ly.begin());
        hntt::forward(lx.data(), longer, *T);
        hntt::forward(ly.data(), longer, *T);
        const auto U = hntt::tables(q, lg);
        hntt::forward(fx.data(), lg, *U);
        hntt::forward(fy.data(), lg, *U);
        hntt::forward(fz.data(), lg, *U);
        for (int64_t i = 0; i < n; ++i) {
          ASSERT_EQ(fx[i], lx[i]) << "at " << i;
          ASSERT_EQ(fy[i], ly[i]) << "at " << i;
        }
        std::vector<uint64_t> acc(n, 0);
        const uint64_t* xs[] = {fx.data(), fz.data()};
        const uint64_t* ys[] = {fy.data(), fz.data()};
        hntt::muladd(acc.data(), xs, ys, 2, n, *U);
        hntt::inverse(acc.data(), lg, *U);
        if (!want.empty()) {
          for (int64_t k = 0; k < n; ++k) ASSERT_EQ(acc[k], want[k]) << "at " << k;
          continue;
        }
        for (uint64_t at : {uint64_t(1), uint64_t(3), g() % p}) {
          uint64_t vx = 0, vy = 0, vz = 0, vr = 0;
          for (int64_t i = n - 1; i >= 0; --i) {
            vx = (mulmod(vx, at, p) + x[i]) % p;
            vy = (mulmod(vy, at, p) + y[i]) % p;
            vz = (mulmod(vz, at, p) + z[i]) % p;
            vr = (mulmod(vr, at, p) + acc[i]) % p;
          }
          ASSERT_EQ(vr, (mulmod(vx, vy, p) + mulmod(vz, vz, p)) % p) << "at the point " << at;
        }
      }
    }
  }
}

// Every twiddle below its prime, with its Shoup quotient floor(w 2^64 / p)
// exactly, and the roots of the right order (the tables are made without a
// division a twiddle).
TEST(Hntt, TwiddlesAndTheirQuotients) {
  for (int q : {0, 5, hntt::kPrimes - 1}) {
    const int lg = hntt::kKeptLog + 1;
    const auto T = hntt::tables(q, lg);
    const uint64_t p = T->p;
    const auto quotient = [p](uint64_t w) { return (uint64_t)(((unsigned __int128)w << 64) / p); };
    for (size_t i = 1; i < T->w.size(); ++i) {
      ASSERT_LT(T->w[i], p) << "prime " << q << ", twiddle " << i;
      ASSERT_LT(T->iw[i], p) << "prime " << q << ", twiddle " << i;
      ASSERT_EQ(T->wp[i], quotient(T->w[i])) << "prime " << q << ", twiddle " << i;
      ASSERT_EQ(T->iwp[i], quotient(T->iw[i])) << "prime " << q << ", twiddle " << i;
      ASSERT_EQ(mulmod(T->w[i], T->iw[i], p), 1u) << "prime " << q << ", twiddle " << i;
    }
    // the stage of half-length h starts at 1 and steps by a root of order 2h,
    // the inverse stage by its inverse
    for (size_t h = 1; 2 * h <= T->w.size(); h <<= 1) {
      ASSERT_EQ(T->w[h], 1u);
      ASSERT_EQ(T->iw[h], 1u);
      if (h > 2) ASSERT_EQ(mulmod(T->w[h + 1], T->w[h + 1], p), T->w[h / 2 + 1]) << "half-length " << h;
      if (h == 1) ASSERT_EQ(mulmod(T->w[1], T->w[1], p), 1u);
      else ASSERT_EQ(mulmod(T->w[h + h / 2], T->w[h + h / 2], p), p - 1) << "half-length " << h;
      for (size_t j = 1; j < h; ++j) {
        ASSERT_EQ(T->w[h + j], mulmod(T->w[h + j - 1], T->w[h + 1], p)) << "half-length " << h << ", twiddle " << j;
        ASSERT_EQ(T->iw[h + j], mulmod(T->iw[h + j - 1], T->iw[h + 1], p)) << "half-length " << h << ", twiddle " << j;
      }
    }
  }
}

TEST(Hntt, MoreThanFourPairsOfLargestValues) {
  // values at p - 1 everywhere: each group of four products at its bound
  const auto T = hntt::tables(0, 3);
  const uint64_t p = T->p;
  for (int pairs : {1, 3, 4, 5, 9, 37}) {
    std::vector<std::vector<uint64_t>> v((size_t)pairs, std::vector<uint64_t>(8, p - 1));
    std::vector<const uint64_t*> xs;
    for (auto& a : v) xs.push_back(a.data());
    std::vector<uint64_t> acc(8, 0);
    hntt::muladd(acc.data(), xs.data(), xs.data(), pairs, 8, *T);
    // 2^-64 times pairs (mod p), below 2p
    const uint64_t r2 = (uint64_t)(((unsigned __int128)1 << 64) % p);  // 2^64 mod p
    for (uint64_t a : acc) {
      ASSERT_LT(a, 2 * p);
      EXPECT_EQ(mulmod(a % p, r2, p), (uint64_t)pairs % p) << pairs << " pairs";
    }
  }
}

TEST(Hntt, ResiduesRebuilt) {
  std::mt19937_64 g(11);
  mpz_t x, m, r, half;
  mpz_inits(x, m, r, half, nullptr);
  for (int count : {1, 2, 3, 7, hntt::kPrimes}) {
    hntt::t_crt crt(count);
    mpz_set_ui(m, 1);
    for (int k = 0; k < count; ++k) mpz_mul_ui(m, m, hntt::prime(k));
    mpz_fdiv_q_2exp(half, m, 1);
    for (int t = 0; t < 200; ++t) {
      // below half the product in magnitude, the ends included
      if (t == 0) mpz_set(x, half);
      else if (t == 1) mpz_neg(x, half);
      else if (t == 2) mpz_set_si(x, -1);
      else if (t == 3 && count >= 4) {
        // Garner's digits p_0 - 1 (above the third prime), v_1 whose partial
        // sum modulo p_2 comes to p_2 - 1 just before p_0 - 1 is added (a sum
        // past twice p_2 unless the digit is reduced first), and v_2 making
        // the integer 0 modulo p_2, below that partial sum
        const uint64_t p0 = hntt::prime(0), p1 = hntt::prime(1), p2 = hntt::prime(2);
        mpz_t y, q, w;
        mpz_inits(y, q, w, nullptr);
        mpz_set_ui(q, p2);
        mpz_set_ui(y, p0);
        mpz_invert(y, y, q);
        mpz_mul_ui(y, y, p2 - 1);
        mpz_mod(y, y, q);
        mpz_mul_ui(y, y, p0);
        mpz_add_ui(y, y, p0 - 1);  // v_0 + p_0 v_1
        mpz_set_ui(w, p0);
        mpz_mul_ui(w, w, p1);  // p_0 p_1
        mpz_invert(x, w, q);
        mpz_mul(x, x, y);
        mpz_neg(x, x);
        mpz_mod(x, x, q);  // v_2
        mpz_mul(x, x, w);
        mpz_add(x, x, y);
        mpz_clears(y, q, w, nullptr);
      } else {
        mpz_set_ui(x, 0);
        for (int k = 0; k < count; ++k) mpz_mul_2exp(x, x, 64), mpz_add_ui(x, x, g());
        mpz_mod(x, x, half);
        if (g() & 1) mpz_neg(x, x);
      }
      uint64_t res[hntt::kPrimes];
      for (int k = 0; k < count; ++k) res[k] = mpz_fdiv_ui(x, hntt::prime(k));
      crt.value(res, r);
      ASSERT_EQ(mpz_cmp(r, x), 0) << count << " primes, case " << t;
    }
  }
  mpz_clears(x, m, r, half, nullptr);
}

}  // namespace
