// The packed products of integer and rational polynomials against the rows of
// products they replace, on random operands: signs, zeros, missing cells,
// numbers of many words, long operands, squares, truncated bands, digit widths
// that fill whole machine words, and rational sums of one word and of many
// over denominators of one word and of many.
#include <gtest/gtest.h>
#include <random>
#include <vector>
#include "numbers/mp_kron.h"
#include "numbers/mp_vfmacc.h"

namespace {

struct t_zvec {
  std::vector<__mpz_struct> v;
  explicit t_zvec(size_t n) : v(n) {
    for (auto& x : v) mpz_init(&x);
  }
  ~t_zvec() {
    for (auto& x : v) mpz_clear(&x);
  }
  std::vector<const __mpz_struct*> ptrs(const std::vector<bool>& missing) const {
    std::vector<const __mpz_struct*> p(v.size());
    for (size_t i = 0; i < v.size(); ++i) p[i] = missing[i] ? nullptr : &v[i];
    return p;
  }
};

// bits: the largest magnitude; zeros: one cell in `zeros` is 0.
void fill(std::mt19937_64& g, t_zvec& z, unsigned bits, int zeros, std::vector<bool>& missing) {
  missing.assign(z.v.size(), false);
  for (size_t i = 0; i < z.v.size(); ++i) {
    mpz_set_ui(&z.v[i], 0);
    if (zeros && g() % zeros == 0) continue;
    const unsigned b = 1 + (unsigned)(g() % bits);
    for (unsigned k = 0; k < b; k += 64) {
      mpz_mul_2exp(&z.v[i], &z.v[i], 64);
      mpz_add_ui(&z.v[i], &z.v[i], g());
    }
    mpz_fdiv_r_2exp(&z.v[i], &z.v[i], b);
    if (g() & 1) mpz_neg(&z.v[i], &z.v[i]);
    if (zeros && g() % zeros == 1) missing[i] = true;
  }
}

// The rows: r[k - a] += x[i] y[j] over i + j = k in [a, b].
void rows(std::vector<__mpz_struct>& r, int64_t a, int64_t b, const std::vector<const __mpz_struct*>& x,
          const std::vector<const __mpz_struct*>& y) {
  for (size_t i = 0; i < x.size(); ++i)
    for (size_t j = 0; j < y.size(); ++j) {
      const int64_t k = (int64_t)(i + j);
      if (k >= a && k <= b && x[i] && y[j]) mpz_addmul(&r[k - a], x[i], y[j]);
    }
}

TEST(MpKron, IntegerProductsEqualTheRows) {
  std::mt19937_64 g(7);
  struct t_case {
    int nx, ny;
    unsigned bx, by;
    int zeros;
  };
  const t_case cases[] = {{1, 1, 10, 10, 0},    {6, 6, 3, 3, 0},       {40, 37, 60, 60, 0},   {100, 7, 200, 5, 4},
                          {64, 64, 1, 1, 2},    {50, 50, 62, 62, 3},   {33, 90, 500, 64, 5},  {200, 200, 64, 64, 0},
                          {17, 17, 127, 127, 0}, {300, 280, 30, 90, 7}, {9, 400, 1000, 2, 0}, {120, 120, 1, 300, 2},
                          // long operands, where the polynomial product splits differently
                          {1500, 1400, 40, 12, 3}, {600, 500, 3000, 3000, 0}};
  for (const t_case& c : cases)
    for (int square = 0; square < 2; ++square) {
      if (square && c.nx != c.ny) continue;
      t_zvec x(c.nx), y(c.ny);
      std::vector<bool> mx, my;
      fill(g, x, c.bx, c.zeros, mx);
      fill(g, y, c.by, c.zeros, my);
      auto px = x.ptrs(mx), py = square ? px : y.ptrs(my);
      const int64_t n = c.nx + c.ny - 1;
      for (auto [a, b] : {std::pair<int64_t, int64_t>{0, n - 1}, {0, n / 2}, {n / 3, n + 5}, {n / 2, n / 2}}) {
        t_zvec want(b - a + 1), got(b - a + 1);
        // both start from the same partial sums
        std::vector<bool> m;
        fill(g, want, 80, 2, m);
        for (size_t k = 0; k < want.v.size(); ++k) mpz_set(&got.v[k], &want.v[k]);
        rows(want.v, a, b, px, py);
        std::vector<__mpz_struct*> pr(got.v.size());
        for (size_t k = 0; k < pr.size(); ++k) pr[k] = &got.v[k];
        zlk_mpz_kron_addmul(pr.data(), a, b, px.data(), c.nx, py.data(), c.ny);
        for (size_t k = 0; k < pr.size(); ++k)
          ASSERT_EQ(mpz_cmp(&want.v[k], &got.v[k]), 0)
              << c.nx << "x" << c.ny << " bits " << c.bx << "," << c.by << " band " << a << ".." << b << " cell " << k;
      }
    }
}

TEST(MpKron, DigitsOfAWholeWordAndLongCarries) {
  // all coefficients -1 or 2^62-1: sums that borrow across many digits, and
  // digit widths of exactly 64 and 128 bits
  for (unsigned bits : {1u, 30u, 62u, 63u}) {
    const int n = 32;
    t_zvec x(n), y(n);
    for (int i = 0; i < n; ++i) {
      mpz_set_si(&x.v[i], i % 3 ? -1 : 1);
      mpz_set_ui(&y.v[i], 1);
      mpz_mul_2exp(&y.v[i], &y.v[i], bits);
      mpz_sub_ui(&y.v[i], &y.v[i], 1);
      if (i % 2) mpz_neg(&y.v[i], &y.v[i]);
    }
    std::vector<bool> none(n, false);
    auto px = x.ptrs(none), py = y.ptrs(none);
    t_zvec want(2 * n - 1), got(2 * n - 1);
    rows(want.v, 0, 2 * n - 2, px, py);
    std::vector<__mpz_struct*> pr(2 * n - 1);
    for (int k = 0; k < 2 * n - 1; ++k) pr[k] = &got.v[k];
    zlk_mpz_kron_addmul(pr.data(), 0, 2 * n - 2, px.data(), n, py.data(), n);
    for (int k = 0; k < 2 * n - 1; ++k) ASSERT_EQ(mpz_cmp(&want.v[k], &got.v[k]), 0) << bits << " cell " << k;
  }
}

TEST(MpKron, RationalRowsGiveTheSameSums) {
  std::mt19937_64 g(11);
  for (int round = 0; round < 12; ++round) {
    const int nx = 6 + (int)(g() % 60), ny = round % 3 == 0 ? nx : 6 + (int)(g() % 60);
    const bool square = round % 3 == 0;
    // denominators from a few shared primes, or one odd one out that makes
    // the common denominator too long for the packed product
    std::vector<__mpq_struct> x(nx), y(ny), want(nx + ny - 1), got(nx + ny - 1);
    for (auto* v : {&x, &y, &want, &got})
      for (auto& q : *v) mpq_init(&q);
    const unsigned long dens[] = {1, 2, 3, 4, 6, 9, 12, 1000003};
    // small numerators: every sum over the common denominator fits a word
    const long range = round % 4 == 1 ? 100 : 1000000;
    auto draw = [&](__mpq_struct& q, bool wild) {
      mpz_set_si(mpq_numref(&q), (long)(g() % (2 * range + 1)) - range);
      if (wild) {
        mpz_set_ui(mpq_denref(&q), g() | 1);
        mpz_mul_ui(mpq_denref(&q), mpq_denref(&q), g() | 1);
      } else {
        mpz_set_ui(mpq_denref(&q), dens[g() % 8]);
      }
      mpq_canonicalize(&q);
    };
    const bool wild = round % 4 == 3;
    for (auto& q : x) draw(q, wild);
    for (auto& q : y) draw(q, false);
    for (size_t k = 0; k < want.size(); ++k) {
      draw(want[k], false);
      mpq_set(&got[k], &want[k]);
    }
    const std::vector<__mpq_struct>& yy = square ? x : y;
    mpq_t t;
    mpq_init(t);
    for (int i = 0; i < nx; ++i)
      for (int j = 0; j < ny; ++j) {
        mpq_mul(t, &x[i], &yy[j]);
        mpq_add(&want[i + j], &want[i + j], t);
      }
    mpq_clear(t);
    // through the row kernel, which takes the packed product when it pays
    vfmaccnotr(reinterpret_cast<__mpq_struct(*)[1]>(got.data()), reinterpret_cast<__mpq_struct(*)[1]>(x.data()), nx,
               reinterpret_cast<const __mpq_struct(*)[1]>(yy.data()), ny);
    for (size_t k = 0; k < want.size(); ++k) ASSERT_TRUE(mpq_equal(&want[k], &got[k])) << round << " cell " << k;
    for (auto* v : {&x, &y, &want, &got})
      for (auto& q : *v) mpq_clear(&q);
  }
}

}  // namespace
