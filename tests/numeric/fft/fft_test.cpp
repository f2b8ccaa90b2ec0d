// The radix-2 kernels: exact small cases, the error against a naive DFT in
// higher precision, several dimensions against lines of the 1-D kernel, the
// multiprecision kernel against a naive DFT at a higher precision, and the
// kernels run side by side on threads.
#include <gtest/gtest.h>
#include <atomic>
#include <cmath>
#include <mutex>
#include <random>
#include <thread>
#include <vector>
#include "coef/coefnum_testing.h"
#include "numbers/machine_testing.h"
#include "numeric/fft/fft.h"
#include "parallel/sched_fixture.h"

namespace {

typedef std::vector<double> rvec;  // interleaved re, im
typedef void (*t_entry)(int, double*);

struct t_entrycase {
  const char* name;
  t_entry forward, inverse;
};
constexpr double NAF_TWOPI = 6.28318530717959;
constexpr double DBL_TWOPI = 2 * 3.141592653589793;
void radix2_forward(int n, double* x) { fft_radix2(x, n, -1, NAF_TWOPI); }
void radix2_inverse(int n, double* x) { fft_radix2(x, n, +1, NAF_TWOPI); }
void spectrum_forward(int n, double* x) { fft_spectrum_dbl(n, x, -1); }
void spectrum_inverse(int n, double* x) { fft_spectrum_dbl(n, x, +1); }
// The entries (on FFTW when it is built in) and the radix-2 kernel alone.
const t_entrycase ENTRIES[] = {{"dbl", fft_dbl, ifft_dbl},
                               {"quad", fft_quad, ifft_quad},
                               {"spectrum", spectrum_forward, spectrum_inverse},
                               {"radix2", radix2_forward, radix2_inverse}};

rvec random_signal(size_t n, std::mt19937_64& g) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  rvec x(2 * n);
  for (double& v : x) v = u(g);
  return x;
}
double l1(const rvec& x) {
  double s = 0;
  for (size_t k = 0; k < x.size(); k += 2) s += std::hypot(x[k], x[k + 1]);
  return s;
}

// X_k = sum_j x_j e^(sign 2 pi i jk/n) in long double, with exact twiddle indices.
rvec naive_dft(const rvec& x, int sign) {
  const size_t n = x.size() / 2;
  std::vector<long double> wr(n), wi(n);
  const long double twopi = 6.283185307179586476925286766559L;
  for (size_t m = 0; m < n; ++m) {
    const long double a = sign * twopi * (long double)m / (long double)n;
    wr[m] = cosl(a);
    wi[m] = sinl(a);
  }
  rvec r(2 * n);
  for (size_t k = 0; k < n; ++k) {
    long double sr = 0, si = 0;
    for (size_t j = 0, m = 0; j < n; ++j, m = (m + k) & (n - 1)) {
      sr += x[2 * j] * wr[m] - x[2 * j + 1] * wi[m];
      si += x[2 * j] * wi[m] + x[2 * j + 1] * wr[m];
    }
    r[2 * k] = (double)sr;
    r[2 * k + 1] = (double)si;
  }
  return r;
}

class FftKernels : public ::testing::Test {
 protected:
  void SetUp() override { machine_test_tables(); }
};

TEST_F(FftKernels, SmallExactCases) {
  for (const auto& e : ENTRIES) {
    SCOPED_TRACE(e.name);
    for (t_entry f : {e.forward, e.inverse}) {
      // n = 1: unchanged
      rvec one = {0.25, -3.0};
      f(1, one.data());
      EXPECT_EQ(one, (rvec{0.25, -3.0}));
      // n = 2: (x0 + x1, x0 - x1) in both directions
      rvec two = {1.5, 2.0, 0.5, -1.0};
      f(2, two.data());
      EXPECT_EQ(two, (rvec{2.0, 1.0, 1.0, 3.0}));
      // a unit impulse at 0 gives all ones
      for (int n : {4, 8, 64, 1024}) {
        rvec x(2 * n, 0.0);
        x[0] = 1;
        f(n, x.data());
        for (int k = 0; k < n; ++k) {
          EXPECT_EQ(x[2 * k], 1.0) << n << " " << k;
          EXPECT_EQ(x[2 * k + 1], 0.0) << n << " " << k;
        }
      }
    }
  }
}

TEST_F(FftKernels, PureExponentialIsOneBin) {
  const double pi = std::acos(-1.0);
  struct {
    int n, k0;
  } const cases[] = {{8, 1}, {8, 5}, {16, 0}, {64, 17}, {256, 255}};
  for (const auto& e : ENTRIES)
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << e.name << " n=" << c.n << " k0=" << c.k0);
      rvec x(2 * c.n);
      for (int j = 0; j < c.n; ++j) {
        x[2 * j] = std::cos(2 * pi * j * c.k0 / c.n);
        x[2 * j + 1] = std::sin(2 * pi * j * c.k0 / c.n);
      }
      e.forward(c.n, x.data());
      for (int k = 0; k < c.n; ++k) {
        EXPECT_NEAR(x[2 * k], k == c.k0 ? c.n : 0.0, 1e-12 * c.n) << k;
        EXPECT_NEAR(x[2 * k + 1], 0.0, 1e-12 * c.n) << k;
      }
      // the inverse of an impulse at k0 is the exponential back
      rvec y(2 * c.n, 0.0);
      y[2 * c.k0] = 1;
      e.inverse(c.n, y.data());
      for (int j = 0; j < c.n; ++j) {
        EXPECT_NEAR(y[2 * j], std::cos(2 * pi * j * c.k0 / c.n), 1e-13 * c.n) << j;
        EXPECT_NEAR(y[2 * j + 1], std::sin(2 * pi * j * c.k0 / c.n), 1e-13 * c.n) << j;
      }
    }
}

// Every output within 1e-15 log2(n) sum|x_j| of the naive transform, which
// bounds every |X_k|; and forward then inverse gives n x.
TEST_F(FftKernels, WithinTheBoundOfANaiveDft) {
  std::mt19937_64 g(85);
  for (const auto& e : ENTRIES)
    for (int lg = 1; lg <= 11; ++lg) {
      const size_t n = (size_t)1 << lg;
      SCOPED_TRACE(testing::Message() << e.name << " n=" << n);
      const rvec x = random_signal(n, g);
      const double bound = 1e-15 * lg * l1(x);
      for (int sign : {-1, +1}) {
        rvec y = x;
        (sign < 0 ? e.forward : e.inverse)((int)n, y.data());
        const rvec ref = naive_dft(x, sign);
        double worst = 0;
        for (size_t k = 0; k < 2 * n; ++k) worst = std::max(worst, std::fabs(y[k] - ref[k]));
        EXPECT_LE(worst, bound) << "sign " << sign;
      }
      rvec y = x;
      e.forward((int)n, y.data());
      e.inverse((int)n, y.data());
      double worst = 0;
      for (size_t k = 0; k < 2 * n; ++k) worst = std::max(worst, std::fabs(y[k] - (double)n * x[k]));
      EXPECT_LE(worst, 2 * bound);
    }
}

// Sizes past the cached blocks of the first stages and from the size where
// the entries go to FFTW, at sampled bins, in both directions.
TEST_F(FftKernels, LargeSizesAtSampledBins) {
  std::mt19937_64 g(17);
  const long double twopi = 6.283185307179586476925286766559L;
  for (int lg : {14, 16, 17}) {
    const size_t n = (size_t)1 << lg;
    std::vector<long double> wr(n), wi(n);
    for (size_t m = 0; m < n; ++m) {
      wr[m] = cosl(twopi * (long double)m / (long double)n);
      wi[m] = sinl(twopi * (long double)m / (long double)n);
    }
    const rvec x = random_signal(n, g);
    const double bound = 1e-15 * lg * l1(x);
    for (const auto& e : ENTRIES)
      for (int sign : {-1, +1}) {
        SCOPED_TRACE(testing::Message() << e.name << " n=" << n << " sign " << sign);
        rvec y = x;
        (sign < 0 ? e.forward : e.inverse)((int)n, y.data());
        std::uniform_int_distribution<size_t> bin(0, n - 1);
        for (int t = 0; t < 8; ++t) {
          const size_t k = t < 2 ? t * (n / 2) : bin(g);
          long double sr = 0, si = 0;
          for (size_t j = 0, m = 0; j < n; ++j, m = (m + k) & (n - 1)) {
            const long double c = wr[m], s = sign * wi[m];
            sr += x[2 * j] * c - x[2 * j + 1] * s;
            si += x[2 * j] * s + x[2 * j + 1] * c;
          }
          EXPECT_LE(std::fabs(y[2 * k] - (double)sr), bound) << k;
          EXPECT_LE(std::fabs(y[2 * k + 1] - (double)si), bound) << k;
        }
      }
  }
}

// The 1-based kernels are the 0-based entries shifted by one.
TEST_F(FftKernels, OneBasedKernelsMatchTheEntries) {
  std::mt19937_64 g(7);
  const rvec x = random_signal(128, g);
  struct {
    void (*kernel)(double*, int, int);
    t_entry forward, inverse;
  } const cases[] = {{naf_four1, fft_dbl, ifft_dbl}, {quad_four1, fft_quad, ifft_quad}};
  for (const auto& c : cases)
    for (int sign : {-1, +1}) {
      rvec a(1 + x.size());
      std::copy(x.begin(), x.end(), a.begin() + 1);
      c.kernel(a.data(), 128, sign);
      rvec b = x;
      (sign < 0 ? c.forward : c.inverse)(128, b.data());
      EXPECT_EQ(rvec(a.begin() + 1, a.end()), b);
    }
  // the several-dimension kernels: data and sizes both from 1
  const int nn[] = {0, 8, 16};
  for (auto kernel : {dbl_fourn, quad_fourn}) {
    rvec a(1 + x.size());
    std::copy(x.begin(), x.end(), a.begin() + 1);
    kernel(a.data(), nn, 2, -1);
    rvec b = x;
    (kernel == dbl_fourn ? fftn_dbl : fftn_quad)(2, nn + 1, b.data());
    EXPECT_EQ(rvec(a.begin() + 1, a.end()), b);
  }
}

void radix2n_forward(int ndim, const int* sizes, double* x) { fftn_radix2(x, sizes, ndim, -1, DBL_TWOPI); }
void radix2n_inverse(int ndim, const int* sizes, double* x) { fftn_radix2(x, sizes, ndim, +1, DBL_TWOPI); }
void radix2_lines(int n, double* x, int sign) { fft_radix2(x, n, sign, DBL_TWOPI); }
void quad_lines(int n, double* x, int sign) { (sign < 0 ? fft_quad : ifft_quad)(n, x); }

// The radix-2 several-dimension kernel, given the 2 pi of the quad kernels,
// agrees bit for bit with its 1-D kernel along every line; the entries (on
// FFTW when built in) agree with the quad 1-D entries to rounding.
TEST_F(FftKernels, SeveralDimensionsAreLinesOfTheOneDimensionalKernel) {
  std::mt19937_64 g(11);
  struct {
    void (*fn)(int, const int*, double*);
    int sign;
    void (*line1d)(int, double*, int);
    bool exact;
  } const entries[] = {{fftn_dbl, -1, quad_lines, false},          {ifftn_dbl, +1, quad_lines, false},
                       {fftn_quad, -1, quad_lines, false},         {ifftn_quad, +1, quad_lines, false},
                       {radix2n_forward, -1, radix2_lines, true}, {radix2n_inverse, +1, radix2_lines, true}};
  const std::vector<std::vector<int> > shapes = {{16, 1}, {1, 16}, {8, 32}, {64, 2}, {4, 8, 16}, {2, 2, 2, 2}};
  for (const auto& e : entries)
    for (const auto& shape : shapes) {
      SCOPED_TRACE(testing::Message() << "sign " << e.sign << " ndim " << shape.size() << " first " << shape[0]
                                      << (e.exact ? " radix-2" : " entry"));
      size_t total = 1;
      for (int d : shape) total *= (size_t)d;
      const rvec x = random_signal(total, g);
      rvec y = x;
      e.fn((int)shape.size(), shape.data(), y.data());
      // 1-D transforms of every line, last dimension first
      rvec z = x;
      size_t p = 1;
      for (size_t k = shape.size(); k-- > 0;) {
        const size_t d = (size_t)shape[k];
        const size_t q = total / (d * p);
        rvec line(2 * d);
        for (size_t b = 0; b < q; ++b)
          for (size_t r = 0; r < p; ++r) {
            const size_t base = b * d * p + r;
            for (size_t i = 0; i < d; ++i) {
              line[2 * i] = z[2 * (base + i * p)];
              line[2 * i + 1] = z[2 * (base + i * p) + 1];
            }
            e.line1d((int)d, line.data(), e.sign);
            for (size_t i = 0; i < d; ++i) {
              z[2 * (base + i * p)] = line[2 * i];
              z[2 * (base + i * p) + 1] = line[2 * i + 1];
            }
          }
        p *= d;
      }
      if (e.exact) {
        EXPECT_EQ(y, z);
      } else {
        const double bound = 1e-15 * std::log2((double)total) * l1(x);
        for (size_t k = 0; k < y.size(); ++k) EXPECT_NEAR(y[k], z[k], bound) << k;
      }
    }
  // no dimension, or only sizes 1: unchanged
  rvec x = random_signal(1, g);
  const rvec keep = x;
  const int ones[] = {1, 1, 1};
  fftn_dbl(0, ones, x.data());
  ifftn_quad(3, ones, x.data());
  EXPECT_EQ(x, keep);
}

TEST_F(FftKernels, ReentrantOnThreads) {
  std::mt19937_64 g(3);
  std::vector<rvec> inputs;
  for (int t = 0; t < 4; ++t) inputs.push_back(random_signal((size_t)1 << (10 + t), g));
  std::vector<rvec> seq = inputs, par = inputs;
  for (auto& x : seq) fft_dbl((int)(x.size() / 2), x.data());
  std::vector<std::thread> threads;
  for (auto& x : par) threads.emplace_back([&x] { fft_dbl((int)(x.size() / 2), x.data()); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(seq, par);
}

// The entries against the radix-2 kernel on random signals, from one value to
// past the size where the entries go to FFTW, and in several dimensions: the
// two paths agree within the rounding bound of either against the exact
// transform, and an array off the usual alignment gives the same bits.
TEST_F(FftKernels, EntriesAgreeWithTheRadix2Kernel) {
  std::mt19937_64 g(29);
  std::vector<std::vector<int> > shapes;
  for (int lg = 0; lg <= 17; ++lg) shapes.push_back({1 << lg});
  for (const auto& s : std::vector<std::vector<int> >{{2, 4}, {32, 64}, {512, 256}, {8, 4, 2}, {2, 1, 128, 2}})
    shapes.push_back(s);
  for (const auto& shape : shapes) {
    size_t total = 1;
    for (int d : shape) total *= (size_t)d;
    const rvec x = random_signal(total, g);
    const double bound = 2e-15 * std::max(1.0, std::log2((double)total)) * l1(x);
    for (int sign : {-1, +1}) {
      SCOPED_TRACE(testing::Message() << "ndim " << shape.size() << " total " << total << " sign " << sign);
      rvec a = x, b = x, c = x, d = x;
      if (shape.size() == 1) {
        (sign < 0 ? fft_dbl : ifft_dbl)((int)total, a.data());
        fft_radix2(b.data(), (int)total, sign, NAF_TWOPI);
        (sign < 0 ? fft_quad : ifft_quad)((int)total, c.data());
        fft_spectrum_dbl((int)total, d.data(), sign);
      } else {
        (sign < 0 ? fftn_dbl : ifftn_dbl)((int)shape.size(), shape.data(), a.data());
        fftn_radix2(b.data(), shape.data(), (int)shape.size(), sign, DBL_TWOPI);
        (sign < 0 ? fftn_quad : ifftn_quad)((int)shape.size(), shape.data(), c.data());
      }
      double worst = 0;
      for (size_t k = 0; k < a.size(); ++k)
        worst = std::max({worst, std::fabs(a[k] - b[k]), std::fabs(c[k] - b[k])});
      EXPECT_LE(worst, bound);
      if (shape.size() == 1) {
        // the spectra's entry: the radix-2 bits below 2^10 values, the
        // dbl entry's from 2^16, and within the bound between
        if (total < 1024) {
          EXPECT_EQ(d, b);
        }
        if (total >= (size_t(1) << 16)) {
          EXPECT_EQ(d, a);
        }
        double dworst = 0;
        for (size_t k = 0; k < d.size(); ++k) dworst = std::max(dworst, std::fabs(d[k] - b[k]));
        EXPECT_LE(dworst, bound);
      }
      // off the usual alignment (the 1-based kernels' callers) the same bits
      rvec off(1 + x.size());
      std::copy(x.begin(), x.end(), off.begin() + 1);
      if (shape.size() == 1)
        (sign < 0 ? fft_dbl : ifft_dbl)((int)total, off.data() + 1);
      else
        (sign < 0 ? fftn_dbl : ifftn_dbl)((int)shape.size(), shape.data(), off.data() + 1);
      EXPECT_EQ(rvec(off.begin() + 1, off.end()), a);
    }
  }
}

// The entries on one worker and on several, below and from the size where
// they go over the workers (on FFTW) when the calling context may run in
// parallel: the results are the bits of the same transforms on one worker
// whatever the count of workers (counts that are no power of two among them,
// and the plan of one worker made before or after those of several), agree
// with the radix-2 kernel, and the workers were used from that size.
TEST_F(FftKernels, SequentialAgainstParallel) {
  zlk_test_scheduler();
  t_test_cctx tc;
  std::mt19937_64 g(31);
  const std::vector<std::vector<int> > shapes = {{1 << 14}, {1 << 15}, {1 << 16}, {1 << 17}, {1 << 18},
                                                 {1 << 19}, {128, 128}, {256, 128}, {256, 256}, {256, 512},
                                                 {512, 512}, {2, 1 << 15}, {64, 32, 64}};
  const std::vector<int> upward = {1, 2, 3, 4, 6, 8, 12}, downward = {12, 8, 6, 4, 3, 2, 1};
  for (size_t s = 0; s < shapes.size(); ++s) {
    const auto& shape = shapes[s];
    size_t total = 1;
    for (int d : shape) total *= (size_t)d;
    const rvec x = random_signal(total, g);
    const double bound = 2e-15 * std::log2((double)total) * l1(x);
    for (int sign : {-1, +1}) {
      SCOPED_TRACE(testing::Message() << "ndim " << shape.size() << " total " << total << " sign " << sign);
      auto run = [&](rvec& y) {
        if (shape.size() == 1)
          (sign < 0 ? fft_dbl : ifft_dbl)((int)total, y.data());
        else
          (sign < 0 ? fftn_dbl : ifftn_dbl)((int)shape.size(), shape.data(), y.data());
      };
      rvec first, ref = x;
      for (int workers : (s + (sign > 0)) % 2 ? downward : upward) {
        SCOPED_TRACE(testing::Message() << workers << " workers");
        t_test_gcpu count(workers);
        if (workers > 1) {
          ASSERT_TRUE(tc.ctx.couldbeparallel());
        }
        const uint64_t before = fft_parallel_runs();
        rvec y = x;
        run(y);
        if (workers > 1 && fft_on_fftw() && total >= fft_parallel_from()) {
          EXPECT_GT(fft_parallel_runs(), before);
        } else {
          EXPECT_EQ(fft_parallel_runs(), before);
        }
        if (first.empty()) first = y;
        else EXPECT_TRUE(y == first);
      }
      fftn_radix2(ref.data(), shape.data(), (int)shape.size(), sign, DBL_TWOPI);
      double worstref = 0;
      for (size_t k = 0; k < first.size(); ++k) worstref = std::max(worstref, std::fabs(first[k] - ref[k]));
      EXPECT_LE(worstref, bound);
    }
  }
}

// The passes beside a transform on the workers: every value in exactly one
// block, whatever the count (lengths no multiple of the jobs or of a line
// among them); one block on the calling thread on one worker and below the
// size the transforms go over the workers from, several from it, as a
// parallel run.
TEST_F(FftKernels, BlocksCoverEachValueOnce) {
  zlk_test_scheduler();
  t_test_cctx tc;
  VELTA_setloadaware(false);  // whatever else the machine runs
  const uint64_t from = fft_parallel_from();
  const uint64_t sizes[] = {0, 1, 7, 1000, (1u << 16) - 1, 1u << 16, (1u << 16) + 1, (1u << 17) + 5, (1u << 18) + 3};
  for (uint64_t n : sizes) {
    for (int workers : {1, 3, 8}) {
      SCOPED_TRACE(testing::Message() << "n " << n << ", " << workers << " workers");
      t_test_gcpu count(workers);
      struct t_seen {
        std::vector<std::atomic<int>> hits;
        std::mutex lock;
        std::vector<std::pair<uint64_t, uint64_t>> blocks;
        explicit t_seen(uint64_t n) : hits(n) {}
      } seen(n);
      auto mark = [&seen](uint64_t b, uint64_t e) {
        for (uint64_t i = b; i < e; ++i) seen.hits[i].fetch_add(1, std::memory_order_relaxed);
        std::lock_guard<std::mutex> hold(seen.lock);
        seen.blocks.push_back({b, e});
      };
      const uint64_t before = fft_parallel_runs();
      fft_blocks(n, mark);
      uint64_t wrong = 0;
      for (uint64_t i = 0; i < n; ++i) wrong += seen.hits[i].load() != 1;
      EXPECT_EQ(wrong, 0u);
      const bool split = workers > 1 && from != 0 && n >= from;
      if (n == 0) {
        EXPECT_TRUE(seen.blocks.empty());
      } else if (split) {
        EXPECT_GT(seen.blocks.size(), 1u);
        EXPECT_GT(fft_parallel_runs(), before);
      } else {
        ASSERT_EQ(seen.blocks.size(), 1u);
        EXPECT_EQ(seen.blocks[0], std::make_pair(uint64_t(0), n));
        EXPECT_EQ(fft_parallel_runs(), before);
      }
    }
  }
  VELTA_setloadaware(true);
}

// ---- the multiprecision kernels ----

struct t_mpvec {
  std::vector<__mpfr_struct> v;
  t_mpvec(size_t count, mpfr_prec_t prec) : v(count) {
    for (auto& x : v) mpfr_init2(&x, prec);
  }
  ~t_mpvec() {
    for (auto& x : v) mpfr_clear(&x);
  }
  t_mpvec(const t_mpvec&) = delete;
  t_mpvec& operator=(const t_mpvec&) = delete;
};

// The naive transform of x (interleaved) at the precision of r.
void naive_mpfr(const t_mpvec& x, t_mpvec& r, int sign) {
  const size_t n = x.v.size() / 2;
  const mpfr_prec_t prec = mpfr_get_prec(&r.v[0]);
  t_mpvec w(2 * n, prec), t(3, prec);
  for (size_t m = 0; m < n; ++m) {
    mpfr_const_pi(&t.v[0], MPFR_RNDN);
    mpfr_mul_si(&t.v[0], &t.v[0], sign * 2 * (long)m, MPFR_RNDN);
    mpfr_div_ui(&t.v[0], &t.v[0], (unsigned long)n, MPFR_RNDN);
    mpfr_sin_cos(&w.v[2 * m + 1], &w.v[2 * m], &t.v[0], MPFR_RNDN);
  }
  for (size_t k = 0; k < n; ++k) {
    mpfr_set_ui(&r.v[2 * k], 0, MPFR_RNDN);
    mpfr_set_ui(&r.v[2 * k + 1], 0, MPFR_RNDN);
    for (size_t j = 0; j < n; ++j) {
      const size_t m = (j * k) % n;
      const __mpfr_struct *xr = &x.v[2 * j], *xi = &x.v[2 * j + 1], *wr = &w.v[2 * m], *wi = &w.v[2 * m + 1];
      mpfr_mul(&t.v[1], xr, wr, MPFR_RNDN);
      mpfr_mul(&t.v[2], xi, wi, MPFR_RNDN);
      mpfr_sub(&t.v[1], &t.v[1], &t.v[2], MPFR_RNDN);
      mpfr_add(&r.v[2 * k], &r.v[2 * k], &t.v[1], MPFR_RNDN);
      mpfr_mul(&t.v[1], xr, wi, MPFR_RNDN);
      mpfr_mul(&t.v[2], xi, wr, MPFR_RNDN);
      mpfr_add(&t.v[1], &t.v[1], &t.v[2], MPFR_RNDN);
      mpfr_add(&r.v[2 * k + 1], &r.v[2 * k + 1], &t.v[1], MPFR_RNDN);
    }
  }
}

TEST(FftMpfr, WithinTheBoundOfANaiveDftAtHigherPrecision) {
  t_test_cctx tc;
  tc.ctx.setMpfrBitPrecision(256);
  gmp_randstate_t rs;
  gmp_randinit_default(rs);
  gmp_randseed_ui(rs, 85);
  t_mpvec pi(1, 256);
  mpfr_const_pi(&pi.v[0], MPFR_RNDN);
  for (int lg = 0; lg <= 7; ++lg) {
    const size_t n = (size_t)1 << lg;
    SCOPED_TRACE(testing::Message() << "n=" << n);
    t_mpvec x(2 * n, 256);
    for (auto& v : x.v) {
      mpfr_urandomb(&v, rs);
      mpfr_sub_d(&v, &v, 0.5, MPFR_RNDN);
    }
    // bound = 2^-250 max(log2 n, 1) sum |x_j|
    t_mpvec s(3, 320);
    mpfr_set_ui(&s.v[0], 0, MPFR_RNDN);
    for (size_t j = 0; j < n; ++j) {
      mpfr_hypot(&s.v[1], &x.v[2 * j], &x.v[2 * j + 1], MPFR_RNDU);
      mpfr_add(&s.v[0], &s.v[0], &s.v[1], MPFR_RNDU);
    }
    mpfr_mul_ui(&s.v[0], &s.v[0], (unsigned long)std::max(lg, 1), MPFR_RNDU);
    mpfr_div_2ui(&s.v[0], &s.v[0], 250, MPFR_RNDU);
    for (int sign : {-1, +1}) {
      t_mpvec y(2 * n, 256), ref(2 * n, 320);
      for (size_t k = 0; k < 2 * n; ++k) mpfr_set(&y.v[k], &x.v[k], MPFR_RNDN);
      fft_tmpl(y.v.data(), (int)n, sign, pi.v[0]);
      naive_mpfr(x, ref, sign);
      for (size_t k = 0; k < 2 * n; ++k) {
        EXPECT_EQ(mpfr_get_prec(&y.v[k]), 256);
        mpfr_sub(&s.v[2], &y.v[k], &ref.v[k], MPFR_RNDN);
        mpfr_abs(&s.v[2], &s.v[2], MPFR_RNDN);
        EXPECT_LE(mpfr_cmp(&s.v[2], &s.v[0]), 0) << "sign " << sign << " at " << k;
      }
    }
  }
  gmp_randclear(rs);
}

// Several dimensions are 1-D transforms of every line, value for value; and a
// transform at 64 bits agrees with the double kernel to double precision.
TEST(FftMpfr, SeveralDimensionsAndTheDoubleKernel) {
  t_test_cctx tc;
  tc.ctx.setMpfrBitPrecision(128);
  std::mt19937_64 g(5);
  const int shape[] = {4, 8};
  const size_t total = 32;
  const rvec x = random_signal(total, g);
  t_mpvec pi(1, 128), a(2 * total, 128), b(2 * total, 128), line(16, 128);
  mpfr_const_pi(&pi.v[0], MPFR_RNDN);
  for (size_t k = 0; k < 2 * total; ++k) {
    mpfr_set_d(&a.v[k], x[k], MPFR_RNDN);
    mpfr_set_d(&b.v[k], x[k], MPFR_RNDN);
  }
  fftn_tmpl(a.v.data(), shape, 2, -1, pi.v[0]);
  for (size_t row = 0; row < 4; ++row) fft_tmpl(b.v.data() + 16 * row, 8, -1, pi.v[0]);
  for (size_t col = 0; col < 8; ++col) {
    for (size_t i = 0; i < 4; ++i) {
      mpfr_set(&line.v[2 * i], &b.v[2 * (col + 8 * i)], MPFR_RNDN);
      mpfr_set(&line.v[2 * i + 1], &b.v[2 * (col + 8 * i) + 1], MPFR_RNDN);
    }
    fft_tmpl(line.v.data(), 4, -1, pi.v[0]);
    for (size_t i = 0; i < 4; ++i) {
      mpfr_set(&b.v[2 * (col + 8 * i)], &line.v[2 * i], MPFR_RNDN);
      mpfr_set(&b.v[2 * (col + 8 * i) + 1], &line.v[2 * i + 1], MPFR_RNDN);
    }
  }
  rvec y = x;
  fftn_dbl(2, shape, y.data());
  for (size_t k = 0; k < 2 * total; ++k) {
    EXPECT_TRUE(mpfr_equal_p(&a.v[k], &b.v[k])) << k;
    EXPECT_NEAR(mpfr_get_d(&a.v[k], MPFR_RNDN), y[k], 1e-14 * l1(x)) << k;
  }
}

}  // namespace
