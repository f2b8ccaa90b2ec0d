// The packed products of integer and rational polynomials against the rows of
// products they replace, on random operands: signs, zeros, missing cells,
// numbers of many words, long operands, squares, truncated bands, digit widths
// that fill whole machine words, and rational sums of one word and of many
// over denominators of one word and of many; long rows of words through the
// transform and rationals through the word reduction, against the same rows;
// the cells of arrays read in place as the arrays of pointers to them; the
// sums handed to a caller once each, ascending, words as words; threads
// at once giving the sequential sums. Long rows of words run both through
// the transform and through FLINT's product.
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <thread>
#include <vector>
#include "numbers/rows/mp_kron.h"
#include "numbers/rows/mp_vfmacc.h"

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

// Long rows of words take the transform or FLINT's product by what each has
// paid already: every case runs on both roads, the rule put back after.
struct t_road {
  explicit t_road(eKronFft r) { g_zlk_kron_fft = r; }
  ~t_road() { g_zlk_kron_fft = eKronFft::rule; }
};
constexpr eKronFft kRoads[] = {eKronFft::always, eKronFft::never};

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
                          {1500, 1400, 40, 12, 3}, {600, 500, 3000, 3000, 0},
                          // long rows of words, through the transform in one to three pieces, and
                          // words whose sums pass 2^126 or that hold one wider number
                          {600, 520, 10, 10, 0}, {1200, 1000, 30, 24, 3}, {700, 700, 62, 62, 0},
                          {1000, 300, 61, 2, 2}, {400, 400, 64, 5, 0},
                          // a leaf of one term or of zeros beside a long one, unbalanced words
                          {1, 600, 20, 20, 0}, {300, 300, 10, 10, 1}, {2100, 260, 40, 12, 4}};
  for (const t_case& c : cases)
    for (int square = 0; square < 2; ++square) {
      if (square && c.nx != c.ny) continue;
      t_zvec x(c.nx), y(c.ny);
      std::vector<bool> mx, my;
      fill(g, x, c.bx, c.zeros, mx);
      fill(g, y, c.by, c.zeros, my);
      auto px = x.ptrs(mx), py = square ? px : y.ptrs(my);
      // the cells read in place: every number present
      const std::vector<bool> none(std::max(c.nx, c.ny), false);
      auto cx = x.ptrs(none), cy = square ? cx : y.ptrs(none);
      const int64_t n = c.nx + c.ny - 1;
      for (auto [a, b] : {std::pair<int64_t, int64_t>{0, n - 1}, {0, n / 2}, {n / 3, n + 5}, {n / 2, n / 2}}) {
        t_zvec start(b - a + 1), want(b - a + 1), wantin(b - a + 1);
        // all start from the same partial sums
        std::vector<bool> m;
        fill(g, start, 80, 2, m);
        for (size_t k = 0; k < want.v.size(); ++k) mpz_set(&want.v[k], &start.v[k]), mpz_set(&wantin.v[k], &start.v[k]);
        rows(want.v, a, b, px, py);
        rows(wantin.v, a, b, std::vector<const __mpz_struct*>(cx.begin(), cx.begin() + c.nx),
             std::vector<const __mpz_struct*>(cy.begin(), cy.begin() + c.ny));
        for (eKronFft road : kRoads) {
          t_road take(road);
          t_zvec got(b - a + 1), gotin(b - a + 1);
          for (size_t k = 0; k < got.v.size(); ++k) mpz_set(&got.v[k], &start.v[k]), mpz_set(&gotin.v[k], &start.v[k]);
          zlk_mpz_kron_addmul(gotin.v.data(), a, b, x.v.data(), c.nx, square ? x.v.data() : y.v.data(), c.ny);
          for (size_t k = 0; k < gotin.v.size(); ++k)
            ASSERT_EQ(mpz_cmp(&wantin.v[k], &gotin.v[k]), 0) << "in place " << c.nx << "x" << c.ny << " bits " << c.bx
                                                             << " band " << a << ".." << b << " road " << (int)road
                                                             << " cell " << k;
          std::vector<__mpz_struct*> pr(got.v.size());
          for (size_t k = 0; k < pr.size(); ++k) pr[k] = &got.v[k];
          zlk_mpz_kron_addmul(pr.data(), a, b, px.data(), c.nx, py.data(), c.ny);
          for (size_t k = 0; k < pr.size(); ++k)
            ASSERT_EQ(mpz_cmp(&want.v[k], &got.v[k]), 0) << c.nx << "x" << c.ny << " bits " << c.bx << "," << c.by
                                                         << " band " << a << ".." << b << " road " << (int)road
                                                         << " cell " << k;
        }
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

// What a product hands over, as it hands it.
struct t_record final : t_mpz_kronsink {
  std::vector<int64_t> at;
  std::vector<bool> asword;
  t_zvec vals{0};
  void word(int64_t k, int64_t v) override {
    at.push_back(k), asword.push_back(true);
    vals.v.emplace_back();
    mpz_init_set_si(&vals.v.back(), (long)v);
  }
  void big(int64_t k, const __mpz_struct* v) override {
    at.push_back(k), asword.push_back(false);
    vals.v.emplace_back();
    mpz_init_set(&vals.v.back(), v);
  }
};

TEST(MpKron, SinksGetEachNonZeroSumOnceAscendingWordsAsWords) {
  std::mt19937_64 g(29);
  struct t_case {
    int nx, ny;
    unsigned bx, by;
    int zeros;
  };
  // words through the transform, numbers of many words, sums just past a word
  const t_case cases[] = {{700, 650, 20, 20, 3}, {80, 90, 300, 40, 2}, {300, 300, 62, 2, 0}, {500, 20, 31, 31, 2}};
  for (const t_case& c : cases) {
    t_zvec x(c.nx), y(c.ny);
    std::vector<bool> mx, my;
    fill(g, x, c.bx, c.zeros, mx);
    fill(g, y, c.by, c.zeros, my);
    // whole zero stretches, so that some sums are zero
    for (int i = c.nx / 3; i < c.nx / 2; ++i) mpz_set_ui(&x.v[i], 0);
    for (int j = c.ny / 3; j < c.ny / 2; ++j) mpz_set_ui(&y.v[j], 0);
    auto px = x.ptrs(mx), py = y.ptrs(my);
    const int64_t n = c.nx + c.ny - 1, a = n / 5, b = n - 3;
    t_zvec want(b - a + 1);
    rows(want.v, a, b, px, py);
    t_record rec;
    zlk_mpz_kron_each(a, b, px.data(), c.nx, py.data(), c.ny, rec);
    size_t next = 0;
    for (int64_t k = 0; k <= b - a; ++k) {
      if (!mpz_sgn(&want.v[k])) continue;
      ASSERT_LT(next, rec.at.size()) << c.nx << "x" << c.ny << " sum " << k << " not handed";
      ASSERT_EQ(rec.at[next], k) << c.nx << "x" << c.ny << ": a zero sum handed, or out of order";
      EXPECT_EQ(mpz_cmp(&rec.vals.v[next], &want.v[k]), 0) << c.nx << "x" << c.ny << " sum " << k;
      EXPECT_EQ(rec.asword[next], (bool)mpz_fits_slong_p(&want.v[k])) << c.nx << "x" << c.ny << " sum " << k;
      ++next;
    }
    EXPECT_EQ(next, rec.at.size()) << c.nx << "x" << c.ny;
  }
}

TEST(MpKron, LongRationalRowsThroughWordsGiveTheSameSums) {
  std::mt19937_64 g(31);
  enum class eDen { few, tiny, wide, past31 };
  struct t_case {
    int nx, ny;
    eDen den;
    long range;  // numerators below it
    bool square;
  };
  // denominators whose product is small beside the sums (the gcd table),
  // larger ones (a binary gcd), one past 2^31 (the numbers' own path),
  // numerators that pass 62 bits once scaled, squares, short rows of words
  const t_case cases[] = {{400, 300, eDen::few, 1000, false},       {300, 300, eDen::few, 1000, true},
                          {350, 280, eDen::tiny, 1000000, false},  {300, 260, eDen::wide, 1000, false},      {320, 320, eDen::tiny, 50, true},
                          {260, 270, eDen::past31, 100, false},     {280, 300, eDen::few, 1L << 60, false},
                          {600, 40, eDen::few, 1L << 40, false}};
  const unsigned long few[] = {1, 2, 3, 4, 5, 6}, tiny[] = {1, 2, 3}, wide[] = {101, 103, 107, 109, 4096};
  for (const t_case& c : cases) {
    std::vector<__mpq_struct> x(c.nx), y(c.ny), want(c.nx + c.ny - 1), got(c.nx + c.ny - 1);
    for (auto* v : {&x, &y, &want, &got})
      for (auto& q : *v) mpq_init(&q);
    auto draw = [&](__mpq_struct& q) {
      mpz_set_si(mpq_numref(&q), (long)(g() % (unsigned long)(2 * c.range + 1)) - c.range);
      unsigned long d = 1;
      switch (c.den) {
        case eDen::few: d = few[g() % 6]; break;
        case eDen::tiny: d = tiny[g() % 3]; break;
        case eDen::wide: d = wide[g() % 5]; break;
        case eDen::past31: d = g() % 50 ? few[g() % 6] : 4294967311UL; break;
      }
      mpz_set_ui(mpq_denref(&q), d);
      mpq_canonicalize(&q);
    };
    for (auto& q : x) draw(q);
    for (auto& q : y) draw(q);
    // a few cells already hold sums, the rest are zero
    for (size_t k = 0; k < want.size(); k += 7) {
      draw(want[k]);
      mpq_set(&got[k], &want[k]);
    }
    const std::vector<__mpq_struct>& yy = c.square ? x : y;
    mpq_t t;
    mpq_init(t);
    for (int i = 0; i < c.nx; ++i)
      for (int j = 0; j < (int)yy.size(); ++j) {
        mpq_mul(t, &x[i], &yy[j]);
        mpq_add(&want[i + j], &want[i + j], t);
      }
    std::vector<const __mpq_struct*> px(c.nx), py(yy.size());
    std::vector<__mpq_struct*> pr(got.size());
    for (int i = 0; i < c.nx; ++i) px[i] = &x[i];
    for (size_t j = 0; j < yy.size(); ++j) py[j] = &yy[j];
    for (size_t k = 0; k < got.size(); ++k) pr[k] = &got[k];
    // FLINT's road first, from the same partial sums
    {
      std::vector<__mpq_struct> viaflint(got.size());
      std::vector<__mpq_struct*> pf(got.size());
      for (size_t k = 0; k < got.size(); ++k) mpq_init(&viaflint[k]), mpq_set(&viaflint[k], &got[k]), pf[k] = &viaflint[k];
      t_road take(eKronFft::never);
      ASSERT_TRUE(zlk_mpq_kron_addmul(pf.data(), 0, (int64_t)got.size() - 1, px.data(), c.nx,
                                      c.square ? px.data() : py.data(), (int64_t)yy.size()))
          << c.nx << "x" << c.ny;
      for (size_t k = 0; k < want.size(); ++k)
        ASSERT_TRUE(mpq_equal(&want[k], &viaflint[k])) << "FLINT's road " << c.nx << "x" << c.ny << " cell " << k;
      for (auto& q : viaflint) mpq_clear(&q);
    }
    t_road take(eKronFft::always);
    ASSERT_TRUE(zlk_mpq_kron_addmul(pr.data(), 0, (int64_t)got.size() - 1, px.data(), c.nx,
                                    c.square ? px.data() : py.data(), (int64_t)yy.size()))
        << c.nx << "x" << c.ny;
    // the same over the cells read in place, from the same partial sums (the
    // sums less the products)
    std::vector<__mpq_struct> gotin(want.size());
    for (size_t k = 0; k < want.size(); ++k) mpq_init(&gotin[k]), mpq_set(&gotin[k], &want[k]);
    for (int i = 0; i < c.nx; ++i)
      for (int j = 0; j < (int)yy.size(); ++j) {
        mpq_mul(t, &x[i], &yy[j]);
        mpq_sub(&gotin[i + j], &gotin[i + j], t);
      }
    ASSERT_TRUE(zlk_mpq_kron_addmul(gotin.data(), 0, (int64_t)gotin.size() - 1, x.data(), c.nx, yy.data(),
                                    (int64_t)yy.size()))
        << "in place " << c.nx << "x" << c.ny;
    for (size_t k = 0; k < want.size(); ++k)
      ASSERT_TRUE(mpq_equal(&want[k], &gotin[k])) << "in place " << c.nx << "x" << c.ny << " cell " << k;
    for (auto& q : gotin) mpq_clear(&q);
    for (size_t k = 0; k < want.size(); ++k) {
      ASSERT_TRUE(mpq_equal(&want[k], &got[k])) << c.nx << "x" << c.ny << " den " << (int)c.den << " cell " << k;
      // in lowest terms, as every rational cell
      mpq_set(t, &got[k]);
      mpq_canonicalize(t);
      ASSERT_EQ(mpz_cmp(mpq_denref(t), mpq_denref(&got[k])), 0) << "cell " << k << " not reduced";
    }
    mpq_clear(t);
    for (auto* v : {&x, &y, &want, &got})
      for (auto& q : *v) mpq_clear(&q);
  }
}

TEST(MpKron, ThreadsAtOnceGiveTheSequentialSums) {
  std::mt19937_64 g(37);
  const int lens[] = {300, 700, 1100, 500, 900, 1300};
  std::vector<std::unique_ptr<t_zvec>> xs, ys, want;
  std::vector<std::vector<const __mpz_struct*>> px, py;
  for (int n : lens) {
    xs.push_back(std::make_unique<t_zvec>(n));
    ys.push_back(std::make_unique<t_zvec>(n + 5));
    std::vector<bool> mx, my;
    fill(g, *xs.back(), n % 2 ? 24 : 90, 3, mx);
    fill(g, *ys.back(), 20, 3, my);
    px.push_back(xs.back()->ptrs(mx));
    py.push_back(ys.back()->ptrs(my));
    want.push_back(std::make_unique<t_zvec>(2 * n + 4));
    rows(want.back()->v, 0, 2 * n + 3, px.back(), py.back());
  }
  std::vector<int> good(xs.size(), 0);
  std::vector<std::thread> th;
  for (size_t k = 0; k < xs.size(); ++k)
    th.emplace_back([&, k] {
      for (int rep = 0; rep < 3; ++rep) {
        t_zvec r(want[k]->v.size());
        std::vector<__mpz_struct*> pr(r.v.size());
        for (size_t i = 0; i < pr.size(); ++i) pr[i] = &r.v[i];
        zlk_mpz_kron_addmul(pr.data(), 0, (int64_t)pr.size() - 1, px[k].data(), (int64_t)px[k].size(),
                            py[k].data(), (int64_t)py[k].size());
        bool same = true;
        for (size_t i = 0; i < pr.size(); ++i) same = same && !mpz_cmp(&r.v[i], &want[k]->v[i]);
        good[k] += same;
      }
    });
  for (auto& t : th) t.join();
  for (size_t k = 0; k < xs.size(); ++k) EXPECT_EQ(good[k], 3) << "length " << lens[k];
}


}  // namespace
