// The transform product of long rows of doubles against the sums formed to
// twice the double precision: every cell within the rows'
// error bound m 2^-53 sum |x_i y_j| (plus the rounding of the addition into a
// cell that held a value), on random operands of every shape the leaves meet;
// integer operands and the cells the rows sum bit for bit equal to the rows,
// also where FLINT's product gives the exact sums;
// the exact form on the operands it takes and those it leaves; the operands
// it declines; threads at once giving the sequential cells. The
// exact products of integer rows against 128-bit schoolbook sums, at widths
// that take one, two and three pieces, on FFTW's plans and on the kernel's
// own transform, the operands it declines, and a product made inside the
// sink that takes another's sums; the own transform against the direct sums
// of the discrete transform, and the rule that takes it for a length's first
// product and FFTW's plans for the later ones.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <thread>
#include <vector>
#include "numbers/rows/dbl_fftmul.h"
#include "numbers/rows/dbl_fftown.h"
#include "numbers/rows/mp_kron.h"
#include "numbers/rows/vecmachine.h"

namespace {

enum class eShape { signedu, positive, decaying, wideexp, integers, cancelling, sparsezeros };

std::vector<double> operand(std::mt19937_64& g, eShape s, int n, int which) {
  std::uniform_real_distribution<double> U(-1, 1);
  std::vector<double> v((size_t)n);
  for (int i = 0; i < n; ++i) {
    switch (s) {
      case eShape::signedu: v[i] = U(g); break;
      case eShape::positive: v[i] = std::fabs(U(g)) + 0.01; break;
      case eShape::decaying: v[i] = U(g) * std::pow(0.97, i); break;
      case eShape::wideexp: v[i] = std::ldexp(U(g), (int)(g() % 60) - 30); break;
      case eShape::integers: v[i] = (double)((int64_t)(g() % 2001) - 1000); break;
      // (1 + x + ... ) times (1 - x + x^2 - ...): sums of ones that cancel
      case eShape::cancelling: v[i] = which == 0 ? 1.0 : (i % 2 ? -1.0 : 1.0); break;
      case eShape::sparsezeros: v[i] = g() % 3 ? 0.0 : U(g); break;
    }
  }
  if (v.front() == 0) v.front() = 0.5;
  if (v.back() == 0) v.back() = -0.25;
  return v;
}

// The sums of every cell to twice the double precision (products split
// exactly by a fused multiply-add, sums carried with their rounding errors),
// whose own error lies far below the bounds tested, and the sums of
// magnitudes.
struct t_exact {
  std::vector<double> hi, lo, mag;
  t_exact(const std::vector<double>& x, const std::vector<double>& y) {
    const int64_t nx = (int64_t)x.size(), ny = (int64_t)y.size(), n = nx + ny - 1;
    hi.assign((size_t)n, 0.0), lo.assign((size_t)n, 0.0), mag.assign((size_t)n, 0.0);
    for (int64_t s = 0; s < n; ++s)
      for (int64_t i = std::max<int64_t>(0, s - ny + 1); i <= std::min<int64_t>(s, nx - 1); ++i) {
        const double p = x[i] * y[s - i], e = std::fma(x[i], y[s - i], -p);
        add(s, p);
        lo[s] += e;
        mag[s] += std::fabs(p);
      }
  }
  void add(int64_t s, double v) {
    const double t = hi[s] + v, z = t - hi[s];
    lo[s] += (hi[s] - (t - z)) + (v - z);
    hi[s] = t;
  }
  // |got - (start + the sum of cell s)|
  double err(int64_t s, double start, double got) const {
    const double t = hi[s] + start, z = t - hi[s];
    const double l = lo[s] + (hi[s] - (t - z)) + (start - z);
    return std::fabs((t - got) + l);
  }
};

// The plain rows: each cell its products in ascending i.
void rows(double* r, int64_t a, int64_t b, const std::vector<double>& x, const std::vector<double>& y) {
  const int64_t nx = (int64_t)x.size(), ny = (int64_t)y.size();
  for (int64_t s = a; s <= std::min(b, nx + ny - 2); ++s) {
    double v = r[s - a];
    for (int64_t i = std::max<int64_t>(0, s - ny + 1); i <= std::min(s, nx - 1); ++i) v = v + x[i] * y[s - i];
    r[s - a] = v;
  }
}

TEST(DblFftMul, CellsWithinTheRowsBoundOfTheExactSums) {
  if (!zlk_dbl_fft_available()) GTEST_SKIP() << "built without FFTW";
  std::mt19937_64 g(140);
  const struct {
    eShape shape;
    int nx, ny;
  } cases[] = {{eShape::signedu, 700, 700},    {eShape::signedu, 1500, 600},  {eShape::positive, 900, 899},
               {eShape::decaying, 800, 1200},  {eShape::wideexp, 700, 1300}, {eShape::cancelling, 800, 800},
               {eShape::sparsezeros, 700, 1000}, {eShape::decaying, 1500, 1500}};
  const double u = std::ldexp(1.0, -53);
  int bands = 0;
  for (const auto& c : cases) {
    auto x = operand(g, c.shape, c.nx, 0), y = operand(g, c.shape, c.ny, 1);
    t_exact ex(x, y);
    const int64_t n = c.nx + c.ny - 1;
    const double m = std::min(c.nx, c.ny);
    // the whole product, a truncated one, a band above the lowest degrees;
    // the cells start from zero or from values already there (the rows then
    // round each sum at the start's magnitude too)
    for (auto [a, b] : {std::pair<int64_t, int64_t>{0, n - 1}, {0, n / 2}, {n / 4, n + 3}})
      for (int from = 0; from < 2; ++from) {
        std::vector<double> r((size_t)(b - a + 1), 0.0);
        if (from)
          for (double& v : r) v = std::ldexp((double)(int64_t)(g() % 201) - 100, -3);
        const std::vector<double> start = r;
        // a band of too few products for the transform is left to the rows;
        // the whole product always takes it here
        const bool taken = zlk_dbl_fftband(r.data(), a, b, x.data(), c.nx, y.data(), c.ny);
        if (a == 0 && b == n - 1) ASSERT_TRUE(taken) << c.nx << "x" << c.ny;
        if (!taken) continue;
        ++bands;
        for (int64_t s = a; s <= b; ++s) {
          const double r0 = start[s - a], got = r[s - a];
          if (s >= n) {
            EXPECT_EQ(got, r0);
            continue;
          }
          EXPECT_LE(ex.err(s, r0, got), (m + 1) * u * (ex.mag[s] + std::fabs(r0)) + u * std::fabs(got))
              << "shape " << (int)c.shape << " cell " << s << " of " << c.nx << "x" << c.ny;
        }
        // the first cell is one product: the rows' own value
        if (a == 0) EXPECT_EQ(r[0], start[0] + x[0] * y[0]);
      }
  }
  // the truncated and the higher bands of the long case took the transform
  EXPECT_GE(bands, 2 * (int)(sizeof cases / sizeof cases[0]) + 4);
}

TEST(DblFftMul, IntegerOperandsGiveTheRowsCellsBitForBit) {
  if (!zlk_dbl_fft_available()) GTEST_SKIP() << "built without FFTW";
  std::mt19937_64 g(5);
  // whole numbers, even ones (every number a multiple of 2), some of them
  // quartered (one power of two still divides every number); lengths that
  // leave short tails to the scans
  enum eNumbers { whole, even, quarters };
  for (eNumbers kind : {whole, even, quarters})
    for (auto [nx, ny] : {std::pair<int, int>{700, 700}, {3000, 1000}, {2500, 2500}, {1001, 999}}) {
      auto x = operand(g, eShape::integers, nx, 0), y = operand(g, eShape::integers, ny, 1);
      if (kind == even)
        for (double& v : x) v = 2 * v;
      if (kind == quarters)
        for (int k = 0; k < nx; k += 7) x[k] /= 4;
      const int64_t n = nx + ny - 1;
      // whole bands and truncated or higher ones, into cells that start from
      // zero or hold values; the exact sums through FLINT's product too, where
      // the rule takes it before a transform not yet planned
      for (auto [a, b] : {std::pair<int64_t, int64_t>{0, n - 1}, {n / 3, n - 5}, {0, n / 2}})
        for (int held = 0; held < 2; ++held)
          for (int road = 0; road < 3; ++road) {
            // the transform on FFTW's plans or on the kernel's own, or FLINT
            g_zlk_kron_fft = road < 2 ? eKronFft::always : eKronFft::never;
            g_zlk_dbl_fftown = road == 1 ? eFftOwn::always : eFftOwn::never;
            std::vector<double> got((size_t)(b - a + 1), 0.0);
            if (held)
              for (size_t k = 0; k < got.size(); ++k) got[k] = (double)(k % 5);
            std::vector<double> want = got;
            const bool done = zlk_dbl_fftband(got.data(), a, b, x.data(), nx, y.data(), ny);
            g_zlk_kron_fft = eKronFft::rule;
            g_zlk_dbl_fftown = eFftOwn::rule;
            // a short band may be left to the rows, the whole one never
            if (a == 0 && b == n - 1) ASSERT_TRUE(done);
            if (!done) continue;
            rows(want.data(), a, b, x, y);
            EXPECT_EQ(got, want) << nx << "x" << ny << " numbers " << (int)kind << " band " << a << ".." << b
                                 << " road " << road;
          }
    }
}

// The exact form: whole numbers whose sums stay exact give the rows' cells
// bit for bit, into cells that held values too; numbers the transform only
// bounds (fractions, whole numbers whose sums pass 2^51) are declined, r as
// it was.
TEST(DblFftMul, ExactFormTakesOnlyOperandsItGivesExactly) {
  if (!zlk_dbl_fft_available()) GTEST_SKIP() << "built without FFTW";
  std::mt19937_64 g(11);
  const struct {
    const char* what;
    eShape shape;
    double scale;  // every number v of x made v scale + 1 (past 1: odd, wide)
    bool taken;
  } cases[] = {{"whole numbers", eShape::integers, 1, true},
               {"whole numbers with zeros between", eShape::sparsezeros, 0, true},
               {"fractions", eShape::signedu, 1, false},
               {"whole numbers whose sums pass 2^51", eShape::integers, 0x1p25, false}};
  for (const auto& c : cases) {
    auto x = operand(g, c.shape, 1500, 0), y = operand(g, eShape::integers, 1300, 1);
    // zeros between whole numbers: the shape's non-zero numbers made whole
    if (!c.scale)
      for (double& v : x) v = std::round(1000 * v);
    else if (c.scale > 1)
      for (double& v : x) v = v * c.scale + 1;
    const int64_t n = 1500 + 1300 - 1;
    std::vector<double> got((size_t)n), want;
    for (int64_t k = 0; k < n; ++k) got[(size_t)k] = (double)(k % 5);
    want = got;
    EXPECT_EQ(zlk_dbl_fftband_exact(got.data(), 0, n - 1, x.data(), 1500, y.data(), 1300), c.taken) << c.what;
    if (c.taken) rows(want.data(), 0, n - 1, x, y);
    EXPECT_EQ(got, want) << c.what;
  }
}

TEST(DblFftMul, DeclinedOperandsLeaveTheRowsToDoAll) {
  std::mt19937_64 g(9);
  auto base = operand(g, eShape::signedu, 1000, 0);
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    int nx, ny;
    int64_t a, b;
    double put;  // written into cell 17 of x
  } cases[] = {{"short operand", 1000, 300, 0, 1298, 0.5},
               {"a band of few cells", 1000, 1000, 1990, 1998, 0.5},
               {"few products for the transform", 1000, 520, 0, 600, 0.5},
               {"an infinite value", 1000, 1000, 0, 1998, inf},
               {"a value that is not a number", 1000, 1000, 0, 1998, std::nan("")},
               {"a huge magnitude", 1000, 1000, 0, 1998, 1e200}};
  for (const auto& c : cases) {
    auto x = base, y = operand(g, eShape::signedu, c.ny, 1);
    x.resize((size_t)c.nx);
    x[17] = c.put;
    std::vector<double> r((size_t)(c.b - c.a + 1), 1.0);
    EXPECT_FALSE(zlk_dbl_fftband(r.data(), c.a, c.b, x.data(), c.nx, y.data(), c.ny)) << c.what;
    EXPECT_TRUE(std::all_of(r.begin(), r.end(), [](double v) { return v == 1.0; })) << c.what;
    // the entry then sums by rows: the rows' cells, NaNs where they give NaN
    std::vector<double> want = r;
    vdbl_fmaccband(r.data(), c.a, c.b, x.data(), c.nx, y.data(), c.ny);
    rows(want.data(), c.a, c.b, x, y);
    for (size_t k = 0; k < r.size(); ++k)
      EXPECT_TRUE(r[k] == want[k] || (std::isnan(r[k]) && std::isnan(want[k]))) << c.what << " cell " << k;
  }
  // an operand of zeros
  std::vector<double> z(800, 0.0), r(1599, 0.0);
  EXPECT_FALSE(zlk_dbl_fftband(r.data(), 0, 1598, z.data(), 800, base.data(), 800));
}

TEST(DblFftMul, ThreadsAtOnceGiveTheSequentialCells) {
  if (!zlk_dbl_fft_available()) GTEST_SKIP() << "built without FFTW";
  std::mt19937_64 g(3);
  // lengths of different transforms, so that plans are made while others run
  const int lens[] = {700, 1100, 1700, 2500, 900, 1300};
  std::vector<std::vector<double>> xs, ys, want;
  for (int n : lens) {
    xs.push_back(operand(g, eShape::signedu, n, 0));
    ys.push_back(operand(g, eShape::decaying, n + 37, 1));
    want.emplace_back((size_t)(2 * n + 36), 0.0);
  }
  for (size_t k = 0; k < xs.size(); ++k)
    ASSERT_TRUE(zlk_dbl_fftband(want[k].data(), 0, (int64_t)want[k].size() - 1, xs[k].data(), (int64_t)xs[k].size(),
                                ys[k].data(), (int64_t)ys[k].size()));
  std::vector<std::vector<double>> got(xs.size());
  std::vector<std::thread> th;
  for (size_t k = 0; k < xs.size(); ++k)
    th.emplace_back([&, k] {
      for (int rep = 0; rep < 3; ++rep) {
        std::vector<double> r(want[k].size(), 0.0);
        zlk_dbl_fftband(r.data(), 0, (int64_t)r.size() - 1, xs[k].data(), (int64_t)xs[k].size(), ys[k].data(),
                        (int64_t)ys[k].size());
        if (rep == 0) got[k] = r;
        else if (r != got[k]) got[k].clear();
      }
    });
  for (auto& t : th) t.join();
  for (size_t k = 0; k < xs.size(); ++k) EXPECT_EQ(got[k], want[k]) << "length " << lens[k];
}

// Integer rows: bits the largest magnitude, zeros one number in `zeros` 0.
std::vector<int64_t> introw(std::mt19937_64& g, int n, int bits, int zeros) {
  std::vector<int64_t> v((size_t)n);
  for (auto& x : v) {
    if (zeros && g() % zeros == 0) continue;
    const int b = 1 + (int)(g() % bits);
    x = (int64_t)(g() >> (64 - b));
    if (g() & 1) x = -x;
  }
  v.back() = v.back() ? v.back() : 1;
  return v;
}
std::vector<__int128> introws(const std::vector<int64_t>& x, const std::vector<int64_t>& y) {
  std::vector<__int128> r(x.size() + y.size() - 1, 0);
  for (size_t i = 0; i < x.size(); ++i)
    for (size_t j = 0; j < y.size(); ++j) r[i + j] += (__int128)x[i] * y[j];
  return r;
}

TEST(DblFftMul, IntegerRowsGiveTheExactSums) {
  if (!zlk_dbl_fft_available()) GTEST_SKIP() << "built without FFTW";
  std::mt19937_64 g(17);
  struct t_case {
    int nx, ny, bx, by, zeros;
    bool square;
  };
  // one piece (10 bits), two (24), three (40), unequal widths and lengths,
  // all-extreme numbers, squares, sparse rows; long rows of 20 and of 30 by
  // 12 bits, which one operand cut in two takes, the other whole (pieces of
  // two widths)
  const t_case cases[] = {{300, 300, 10, 10, 0, false},   {1000, 700, 24, 24, 0, false}, {2000, 2000, 40, 40, 0, false},
                          {600, 2500, 62, 3, 3, false},    {800, 800, 30, 30, 0, true},   {256, 4000, 1, 45, 5, false},
                          {1500, 1500, 16, 16, 2, true},   {257, 263, 33, 20, 0, false},  {4000, 4000, 20, 20, 0, false},
                          {3000, 3500, 30, 12, 0, false},  {4000, 4000, 20, 20, 0, true}};
  for (const t_case& c : cases) {
    auto x = introw(g, c.nx, c.bx, c.zeros);
    auto y = c.square ? x : introw(g, c.ny, c.by, c.zeros);
    const auto want = introws(x, y);
    const int64_t n = (int64_t)want.size();
    for (eFftOwn road : {eFftOwn::never, eFftOwn::always})
      for (int64_t len : {n, n / 2 + 1, int64_t(1)}) {
        std::vector<__int128> r((size_t)len, 12345);
        g_zlk_dbl_fftown = road;
        const bool done = zlk_dbl_fft_intmul(r.data(), len, x.data(), (int64_t)x.size(), y.data(), (int64_t)y.size());
        g_zlk_dbl_fftown = eFftOwn::rule;
        ASSERT_TRUE(done) << c.nx << "x" << c.ny << " bits " << c.bx << "," << c.by << " len " << len << " road "
                          << (int)road;
        for (int64_t k = 0; k < len; ++k)
          ASSERT_TRUE(r[(size_t)k] == want[(size_t)k])
              << c.nx << "x" << c.ny << " bits " << c.bx << " cell " << k << " road " << (int)road;
      }
  }
  // magnitudes of 62 bits at every cell: the sums near 2^126 stay exact
  std::vector<int64_t> big(300, (int64_t(1) << 62) - 1), one(300, 1);
  big[7] = -big[7];
  const auto want = introws(big, one);
  std::vector<__int128> r(want.size());
  ASSERT_TRUE(zlk_dbl_fft_intmul(r.data(), (int64_t)r.size(), big.data(), 300, one.data(), 300));
  EXPECT_TRUE(r == want);
}

TEST(DblFftMul, IntegerRowsItCannotCertifyAreDeclined) {
  if (!zlk_dbl_fft_available()) GTEST_SKIP() << "built without FFTW";
  std::mt19937_64 g(19);
  auto wide = introw(g, 4000, 62, 0), many = introw(g, 4000, 55, 0), small = introw(g, 4000, 8, 0);
  const std::vector<int64_t> zeros(500, 0);
  std::vector<int64_t> over(500, 1);
  over[3] = int64_t(1) << 62;  // past 62 bits
  std::vector<__int128> r(8000);
  struct t_case {
    const char* what;
    const std::vector<int64_t>& x;
    const std::vector<int64_t>& y;
  } cases[] = {{"55-bit numbers on long rows: more pieces than pay", many, many},
               {"62-bit numbers on long rows: sums past 2^126", wide, wide},
               {"a zero operand", zeros, small},
               {"a number past 62 bits", over, small}};
  for (const t_case& c : cases)
    EXPECT_FALSE(zlk_dbl_fft_intmul(r.data(), (int64_t)(c.x.size() + c.y.size() - 1), c.x.data(),
                                    (int64_t)c.x.size(), c.y.data(), (int64_t)c.y.size()))
        << c.what;
  // lengths out of range
  EXPECT_FALSE(zlk_dbl_fft_intmul(r.data(), 0, small.data(), 4000, small.data(), 4000));
  EXPECT_FALSE(zlk_dbl_fft_intmul(r.data(), 8000, small.data(), 4000, small.data(), 4000));
}

TEST(DblFftMul, IntegerRowsOnThreadsAtOnceGiveTheSequentialSums) {
  if (!zlk_dbl_fft_available()) GTEST_SKIP() << "built without FFTW";
  std::mt19937_64 g(23);
  const int lens[] = {400, 900, 1300, 3000, 700, 2100};
  std::vector<std::vector<int64_t>> xs, ys;
  std::vector<std::vector<__int128>> want;
  for (int n : lens) {
    xs.push_back(introw(g, n, 12 + n % 20, 0));
    ys.push_back(introw(g, n + 11, 20, 4));
    want.push_back(introws(xs.back(), ys.back()));
  }
  std::vector<int> good(xs.size(), 0);
  std::vector<std::thread> th;
  for (size_t k = 0; k < xs.size(); ++k)
    th.emplace_back([&, k] {
      for (int rep = 0; rep < 3; ++rep) {
        std::vector<__int128> r(want[k].size());
        good[k] += zlk_dbl_fft_intmul(r.data(), (int64_t)r.size(), xs[k].data(), (int64_t)xs[k].size(), ys[k].data(),
                                      (int64_t)ys[k].size()) &&
                   r == want[k];
      }
    });
  for (auto& t : th) t.join();
  for (size_t k = 0; k < xs.size(); ++k) EXPECT_EQ(good[k], 3) << "length " << lens[k];
}


// A sink that makes a product of its own on the same thread while it takes
// the sums of another (one piece and three pieces each): both sets of sums
// stay the schoolbook's, the outer ones read after the inner product ran.
TEST(DblFftMul, ProductInsideTheSinkOfAnotherKeepsBothSums) {
  if (!zlk_dbl_fft_available()) GTEST_SKIP() << "built without FFTW";
  std::mt19937_64 g(29);
  for (int bits : {10, 40}) {
    const auto x = introw(g, 1200, bits, 0), y = introw(g, 900, bits, 0);
    const auto u = introw(g, 1100, bits, 0), v = introw(g, 1000, bits, 0);
    const auto want = introws(x, y), inner = introws(u, v);
    struct t_nest final : t_dbl_fftint_sink {
      const std::vector<int64_t>&u, &v;
      std::vector<__int128> got, in;
      bool innerok = false;
      t_nest(const std::vector<int64_t>& u, const std::vector<int64_t>& v) : u(u), v(v) {}
      void sum(int64_t k, __int128 s) override {
        if (k == 3) {
          in.assign(u.size() + v.size() - 1, 0);
          innerok = zlk_dbl_fft_intmul(in.data(), (int64_t)in.size(), u.data(), (int64_t)u.size(), v.data(),
                                       (int64_t)v.size());
        }
        got.push_back(s);
      }
    } nest(u, v);
    ASSERT_TRUE(zlk_dbl_fft_intmul(nest, (int64_t)want.size(), x.data(), (int64_t)x.size(), y.data(),
                                   (int64_t)y.size()))
        << bits;
    EXPECT_TRUE(nest.innerok) << bits;
    EXPECT_TRUE(nest.in == inner) << bits;
    EXPECT_TRUE(nest.got == want) << bits;
  }
}

// The own transform against the discrete transform's direct sums in long
// double, forward and backward, on every form of its lengths (2^a, 3 2^a,
// 5 2^a, each last stage: of radix 4, 2, 3, 5, after odd and even strides),
// and backward after forward giving N times the values: each value within
// 4 log2(N) 2^-52 of the sum of the magnitudes it adds (a wrong index or
// turn is off by a whole term). One fixed seed and one fresh one, printed.
TEST(DblFftOwn, TransformGivesTheDirectSums) {
  if (!zlk_fftown_available()) GTEST_SKIP() << "no vector units for the own transform";
  const uint64_t seeds[] = {41, std::random_device{}()};
  for (uint64_t seed : seeds) {
    std::mt19937_64 g(seed);
    std::uniform_real_distribution<double> U(-1, 1);
    for (int64_t N : {4, 8, 12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 160, 192, 320, 640, 1536, 2560}) {
      std::vector<double> tw((size_t)(N + 2)), x((size_t)(2 * N)), in, out((size_t)(2 * N)), back((size_t)(2 * N));
      zlk_fftown_turns(tw.data(), N);
      for (double& v : x) v = U(g) * (g() % 4 ? 1.0 : 1e3);
      double mags = 0;
      for (int64_t t = 0; t < N; ++t) mags += std::hypot(x[2 * t], x[2 * t + 1]);
      const double bound = 4 * std::log2((double)N) * std::ldexp(1.0, -52) * mags;
      for (bool backward : {false, true}) {
        in = x;
        zlk_fftown(in.data(), out.data(), N, tw.data(), backward);
        // the roots of unity in long double
        std::vector<long double> rc((size_t)N), rs((size_t)N);
        for (int64_t k = 0; k < N; ++k) {
          const long double a = (backward ? 2 : -2) * 3.141592653589793238462643383279502884L * (long double)k /
                                (long double)N;
          rc[(size_t)k] = cosl(a), rs[(size_t)k] = sinl(a);
        }
        double worst = 0;
        for (int64_t j = 0; j < N; ++j) {
          long double sr = 0, si = 0;
          for (int64_t t = 0; t < N; ++t) {
            const long double c = rc[(size_t)(j * t % N)], sn = rs[(size_t)(j * t % N)];
            sr += x[2 * t] * c - x[2 * t + 1] * sn;
            si += x[2 * t] * sn + x[2 * t + 1] * c;
          }
          worst = std::max(worst, (double)std::max(fabsl(sr - out[2 * j]), fabsl(si - out[2 * j + 1])));
        }
        EXPECT_LE(worst, bound) << "seed " << seed << " N " << N << (backward ? " backward" : " forward");
        if (backward) continue;
        zlk_fftown(out.data(), back.data(), N, tw.data(), true);
        double round = 0;
        for (int64_t k = 0; k < 2 * N; ++k) round = std::max(round, std::fabs(back[k] - (double)N * x[k]));
        EXPECT_LE(round, 2 * N * bound) << "seed " << seed << " N " << N << " backward after forward";
      }
    }
  }
}

TEST(DblFftOwn, LengthIsTheLeastOfItsForms) {
  // 2^a, 3 2^a, 5 2^a from a = 3 on
  const std::pair<int64_t, int64_t> cases[] = {{1, 8},         {8, 8},         {9, 16},          {17, 24},
                                               {25, 32},       {33, 40},       {41, 48},         {19999, 20480},
                                               {20481, 24576}, {24577, 32768}, {199999, 262144}, {262145, 327680}};
  for (auto [m, want] : cases) EXPECT_EQ(zlk_fftown_length(m), want) << m;
}

// Random integer rows of random lengths (every form of the own transform's
// lengths, squares among them) and widths of one to three pieces: the sums
// on the own transform, on FFTW's plans and by the rule the schoolbook's,
// each length's first product by the rule and its second alike. One fixed
// seed and one fresh one, printed.
TEST(DblFftOwn, RandomIntegerRowsOnEveryRoadGiveTheSchoolbookSums) {
  if (!zlk_dbl_fft_available()) GTEST_SKIP() << "built without FFTW";
  const uint64_t seeds[] = {43, std::random_device{}()};
  for (uint64_t seed : seeds) {
    std::mt19937_64 g(seed);
    for (int round = 0; round < 12; ++round) {
      const int nx = 256 + (int)(g() % 3000), ny = g() % 4 ? 256 + (int)(g() % 3000) : nx;
      const int bits = 1 + (int)(g() % 40);
      const auto x = introw(g, nx, bits, (int)(g() % 4));
      const auto y = ny == nx && g() % 2 ? x : introw(g, ny, 1 + (int)(g() % 40), 0);
      const auto want = introws(x, y);
      const int64_t n = (int64_t)want.size();
      for (eFftOwn road : {eFftOwn::always, eFftOwn::never, eFftOwn::rule, eFftOwn::rule}) {
        std::vector<__int128> r((size_t)n, 7);
        g_zlk_dbl_fftown = road;
        const bool done = zlk_dbl_fft_intmul(r.data(), n, x.data(), nx, y.data(), (int64_t)y.size());
        g_zlk_dbl_fftown = eFftOwn::rule;
        // wide numbers on long rows may take more pieces than pay, on either road
        if (!done) continue;
        EXPECT_TRUE(r == want) << "seed " << seed << " " << nx << "x" << y.size() << " bits " << bits << " road "
                               << (int)road;
      }
    }
  }
}

// The rule: a length neither planned nor asked for costs its first product
// the own transform's little more, and that product notes it; the next one
// makes FFTW's plans, after which the length costs nothing more. Long
// lengths stay on FFTW's road. Lengths no
// other test multiplies; the first of them still new is taken.
TEST(DblFftOwn, FirstProductOfALengthTakesTheOwnTransformThenFftwPlans) {
  if (!zlk_dbl_fft_available() || !zlk_fftown_available()) GTEST_SKIP() << "no transform or no own transform";
  std::mt19937_64 g(47);
  for (int nx : {2777, 2791, 2803, 2819}) {
    const int ny = nx + 222;
    if (zlk_dbl_fft_firstcost(nx, ny) == 0) continue;  // planned by an earlier product
    const auto x = introw(g, nx, 10, 0), y = introw(g, ny, 10, 0);
    const auto want = introws(x, y);
    const int64_t n = (int64_t)want.size();
    const int64_t first = zlk_dbl_fft_firstcost(nx, ny);
    std::vector<__int128> r((size_t)n);
    ASSERT_TRUE(zlk_dbl_fft_intmul(r.data(), n, x.data(), nx, y.data(), ny));
    EXPECT_TRUE(r == want);
    // the length was asked for: FFTW's first product now costs more
    const int64_t second = zlk_dbl_fft_firstcost(nx, ny);
    EXPECT_LT(first, second);
    EXPECT_LT(first, 250000);  // below FFTW's plans and planner
    ASSERT_TRUE(zlk_dbl_fft_intmul(r.data(), n, x.data(), nx, y.data(), ny));
    EXPECT_TRUE(r == want);
    EXPECT_EQ(zlk_dbl_fft_firstcost(nx, ny), 0);
    // past 2^18 values the own transform is slower than FFTW's plans cost,
    // on 2^19 cells too, where both transforms have one length: the first
    // product of such a length costs FFTW's planning
    EXPECT_GE(zlk_dbl_fft_firstcost(262144, 262145), 4 * 524288);
    return;
  }
  GTEST_SKIP() << "every length planned already";
}

}  // namespace
