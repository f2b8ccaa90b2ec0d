// Spectra of vectors: against the definition in long double, back through the
// inverse, the MPFR mode against the double mode, the windows, and the
// refusals that leave both results unset.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>
#include "coef/coefnum_testing.h"
#include "numeric/fft/fft.h"
#include "numeric/vectors/vecnum_fft.h"
#include "numeric/vectors/vecnum_testing.h"
#include "numeric/vectors/vecnummp.h"
#include "parallel/sched_fixture.h"

namespace {

const double PI = 3.141592653589793;

class VecnumFft : public VecnumWorld {
 protected:
  void SetUp() override {
    VecnumWorld::SetUp();
    vecnum_all_test_tables();
    ctx.setModenum(NUMDBL);
  }
  void TearDown() override {
    zlk_seterrorflag(0);
    VecnumWorld::TearDown();
  }
};

struct t_signal {
  std::vector<double> re, im;
};
t_signal random_signal(size_t n, std::mt19937_64& g) {
  std::uniform_real_distribution<double> u(-1, 1);
  t_signal s{std::vector<double>(n), std::vector<double>(n)};
  for (size_t i = 0; i < n; ++i) {
    s.re[i] = u(g);
    s.im[i] = u(g);
  }
  return s;
}

struct t_result {
  t_vecnum* s = nullptr;
  t_vecnum* f = nullptr;
  bool ok = false;
  ~t_result() {
    if (s) s->Vdelete();
    if (f) f->Vdelete();
  }
};
void run_fft(t_cctx& ctx, const t_signal& x, double step, double origin, double turn, int window, t_result& r) {
  t_vecnumdbl* re = vec(x.re);
  t_vecnumdbl* im = vec(x.im);
  r.ok = zlk_fft(&ctx, re, im, r.s, r.f, dblc(step), dblc(origin), dblc(turn), window);
  re->Vdelete();
  im->Vdelete();
}
complexe zat(const t_vecnum* v, uint32_t i) {
  if (v->getFlag() == IDF_VECZFPMP) {
    const auto& z = static_cast<const t_vecnumzfpmp*>(v)->get(i);
    return {mpfr_get_d(mpc_realref(&z), MPFR_RNDN), mpfr_get_d(mpc_imagref(&z), MPFR_RNDN)};
  }
  return static_cast<const t_vecnumzdbl*>(v)->get(i);
}

// The inverse of spectrum s (m values and the first again) by its steps: the
// phases of the origin, the halves swapped, the transform.
std::vector<complexe> inverse_by_steps(const t_vecnum* s, uint32_t m, double step, double origin) {
  const int64_t h = m / 2;
  const double cc = -2 * PI * origin, t = (double)m * step;
  std::vector<complexe> w(m);
  auto ph = [&](int64_t j, const complexe& v) {
    const double a = cc * (double)j / t;
    const complexe e{std::cos(a), std::sin(a)};
    return complexe{e.re * v.re - e.im * v.im, e.re * v.im + e.im * v.re};
  };
  for (int64_t j = 0; j < h; ++j) {
    w[j] = ph(j, zat(s, (uint32_t)(h + j)));
    w[h + j] = ph(j - h, zat(s, (uint32_t)j));
  }
  fft_spectrum_dbl((int)m, reinterpret_cast<double*>(w.data()), +1);
  return w;
}
double rat(const t_vecnum* v, uint32_t i) {
  if (v->getFlag() == IDF_VECFPMP) return mpfr_get_d(&static_cast<const t_vecnumfpmp*>(v)->get(i), MPFR_RNDN);
  return static_cast<const t_vecnumdbl*>(v)->get(i);
}

TEST(VecnumFftSizes, LargestPowerOfTwoNotAbove) {
  const std::pair<uint32_t, uint32_t> cases[] = {{0, 0},    {1, 1},       {2, 2},       {3, 2},
                                                 {6, 4},    {1000, 512},  {1024, 1024}, {1025, 1024},
                                                 {0xffffffffu, 0x80000000u}};
  for (auto [n, want] : cases) EXPECT_EQ(fft2_puiss2(n), want) << n;
}

// Value k is (1/M) sum_i w_i x_i e^(-2 pi i i j / M) e^(i phi f_k), j = k - M/2,
// f_k = turn j / (step M), phi = 2 pi origin / turn, over the first M samples.
TEST_F(VecnumFft, SpectrumFollowsItsDefinition) {
  struct {
    uint32_t n;
    int window;
    double step, origin, turn;
  } const cases[] = {{8, 0, 1, 0, 2 * PI},   {6, 0, 0.5, 0.3, 1},      {64, 1, 0.1, 2.5, 2 * PI},
                     {100, 2, 0.01, -1, 1},  {33, -1, 1, 0, 2 * PI},   {128, 3, 0.25, 0.125, 2 * PI},
                     {2, 0, 1, 0.5, 2 * PI},   {1500, 1, 0.01, 0.4, 2 * PI}, {1024, 0, 1, 0, 1}};
  std::mt19937_64 g(85);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "n=" << c.n << " window " << c.window);
    const t_signal x = random_signal(c.n, g);
    t_result r;
    run_fft(ctx, x, c.step, c.origin, c.turn, c.window, r);
    ASSERT_TRUE(r.ok);
    const uint32_t m = fft2_puiss2(c.n);
    ASSERT_EQ(r.s->getSize(), m + 1);
    ASSERT_EQ(r.f->getSize(), m + 1);
    std::vector<double> w(c.n + 1, 0.0);
    iniwin2(c.origin, c.n, c.step, c.window, -1, w.data());
    const long double tau = 6.283185307179586476925286766559L;
    const long double phi = tau * c.origin / c.turn;
    const int64_t h = m / 2;
    for (uint32_t k = 0; k <= m; ++k) {
      const int64_t j = (int64_t)k - h;
      const double fk = c.turn * ((double)j / (c.step * m));
      EXPECT_DOUBLE_EQ(rat(r.f, k), fk) << k;
      long double sr = 0, si = 0;
      for (uint32_t i = 0; i < m; ++i) {
        const long double a = -tau * (long double)(((int64_t)i * j % (int64_t)m + m) % m) / m;
        const long double xr = (long double)x.re[i] * w[i], xi = (long double)x.im[i] * w[i];
        sr += xr * cosl(a) - xi * sinl(a);
        si += xr * sinl(a) + xi * cosl(a);
      }
      const long double b = phi * fk;
      const long double wr = (sr * cosl(b) - si * sinl(b)) / m, wi = (sr * sinl(b) + si * cosl(b)) / m;
      const complexe got = zat(r.s, k);
      EXPECT_NEAR(got.re, (double)wr, 1e-13) << k;
      EXPECT_NEAR(got.im, (double)wi, 1e-13) << k;
    }
  }
}

bool samebits(double a, double b) { return std::isnan(a) ? std::isnan(b) : std::memcmp(&a, &b, sizeof a) == 0; }

// The steps of the spectrum one after the other, as they are defined, on the
// transform of the work array by the spectra's entry.
void spectrum_by_steps(const t_signal& x, double step, double origin, double turn, int window,
                       std::vector<complexe>& s, std::vector<double>& f) {
  const uint32_t n = (uint32_t)x.re.size(), m = fft2_puiss2(n);
  std::vector<double> w(n + 1, 0.0);
  iniwin2(origin, n, step, window, -1, w.data());
  std::vector<complexe> work(m + 1, complexe{0, 0});
  for (uint32_t i = 0; i < m; ++i) work[i] = complexe{x.re[i] * w[i], x.im[i] * w[i]};
  fft_spectrum_dbl((int)m, reinterpret_cast<double*>(work.data()), -1);
  const double t = step * (double)m;
  const int64_t h = m / 2;
  f.assign(m + 1, 0.0);
  s.assign(m + 1, complexe{0, 0});
  for (int64_t j = -h; j <= h; ++j) f[j + h] = turn * ((double)j / t);
  const double phi = 2 * PI * origin / turn;
  auto put = [&](int64_t k, int64_t bin) {
    const double a = phi * f[k];
    const complexe e{std::cos(a), std::sin(a)}, v = work[bin];
    s[k] = complexe{(v.re * e.re - v.im * e.im) / m, (v.re * e.im + v.im * e.re) / m};
  };
  for (int64_t k = 0; k < h; ++k) put(k, k + h);
  for (int64_t l = 0; l <= h; ++l) put(h + l, l);
}

// The frequencies, phases and scale made in one pass over the workers give
// the bits of the steps one after the other, and the inverse those of its
// own steps: long signals (blocks on the workers) and short ones, from the
// origin 0 and from another, with and without a window, with steps whose
// span is a power of two (quotients taken as products) or not (also where
// the frequencies are stored past the caches), and steps
// whose frequencies are not finite (no zero angle from the origin 0). From
// 2^10 values the samples are shifted and scaled before the transform: the
// spectrum then agrees with the steps' within the transform's rounding,
// values that are not finite being the same, and the frequencies keep their
// bits.
TEST_F(VecnumFft, OnePassGivesTheBitsOfTheSteps) {
  zlk_test_scheduler();
  t_cctx::setcouldbeparallel();
  std::mt19937_64 g(31);
  const struct {
    size_t n;
    double step, origin, turn;
    int window;
    bool impulse = false;  // a unit impulse at 0, imaginary parts -0: exact ones and signed zeros
  } cases[] = {{(size_t(1) << 18) + 3, 0.5, 0, 2 * PI, 0}, {size_t(1) << 18, 0.25, 1.75, 1, 1},
               {1000, 1, 0, 1, 2},                          {16, 2, -3, 2 * PI, 0},
               {2, 1, 0.5, 1, 0},                           {4096 + 5, 0.3, 0, 2 * PI, 0},
               {4096, -0.5, 0, 1, 0},                       {4096, 0.1, 0, 2 * PI, 2},
               {2048, 0, 0, 1, 0},                          {64, std::ldexp(1.0, -1030), 0, 1, 0},
               {1024, 1, 0, INFINITY, 0},                   {4096, 1, 0, 2 * PI, 0, true},
               {4096, -0.5, 0, 1, 0, true},                 {16, 1, 0, -1, 0, true},
               {(size_t(1) << 17) + 1, 0.7, 0, 2 * PI, 0},  {size_t(1) << 17, -1.3, 0.6, 1, 1}};
  for (int cpus : {1, 4}) {
    t_test_gcpu workers(cpus);
    for (const auto& c : cases) {
      t_signal x = random_signal(c.n, g);
      if (c.impulse) {
        std::fill(x.re.begin(), x.re.end(), 0.0);
        std::fill(x.im.begin(), x.im.end(), -0.0);
        x.re[0] = 1;
      }
      std::vector<complexe> ws;
      std::vector<double> wf;
      spectrum_by_steps(x, c.step, c.origin, c.turn, c.window, ws, wf);
      t_result r;
      run_fft(ctx, x, c.step, c.origin, c.turn, c.window, r);
      ASSERT_TRUE(r.ok);
      ASSERT_EQ(r.s->getSize(), ws.size());
      const uint32_t m = (uint32_t)ws.size() - 1;
      std::vector<double> wt(c.n + 1, 0.0);
      iniwin2(c.origin, (uint32_t)c.n, c.step, c.window, -1, wt.data());
      double l1 = 0;
      for (uint32_t i = 0; i < m; ++i) l1 += std::hypot(x.re[i] * wt[i], x.im[i] * wt[i]);
      const double bound = 2e-15 * std::max(1.0, std::log2((double)m)) * l1 / m;
      auto near = [&](double a, double b) {
        return m < 1024 ? samebits(a, b) : std::isfinite(b) ? std::fabs(a - b) <= bound : samebits(a, b);
      };
      for (size_t k = 0; k < ws.size(); ++k) {
        ASSERT_TRUE(samebits(rat(r.f, k), wf[k])) << c.n << " " << k;
        ASSERT_TRUE(near(zat(r.s, k).re, ws[k].re) && near(zat(r.s, k).im, ws[k].im))
            << c.n << " " << k << ": " << zat(r.s, k).re << " " << ws[k].re << ", " << zat(r.s, k).im << " "
            << ws[k].im;
      }
      const std::vector<complexe> w = inverse_by_steps(r.s, m, c.step, c.origin);
      t_vecnum *re = nullptr, *im = nullptr;
      ASSERT_TRUE(zlk_ifft(&ctx, r.s, re, im, dblc(c.step), dblc(c.origin)));
      ASSERT_EQ(re->getSize(), m);
      ASSERT_EQ(im->getSize(), m);
      for (uint32_t k = 0; k < m; ++k)
        ASSERT_TRUE(samebits(rat(re, k), w[k].re) && samebits(rat(im, k), w[k].im)) << c.n << " " << k;
      re->Vdelete();
      im->Vdelete();
    }
  }
}

// From 2^10 values the spectrum from the origin 0 is the in-place transform
// of the samples shifted and scaled, bit for bit, whichever way the transform
// is run: random lengths (the power-of-two prefix taken) from 2^10 to past
// 2^16, flat and weighted, on one worker and on several. The last value is
// the first again. The inverse of that spectrum is the in-place transform of
// its values with their phases, halves swapped.
TEST_F(VecnumFft, SpectrumKeepsTheBitsOfTheInPlaceTransform) {
  zlk_test_scheduler();
  t_cctx::setcouldbeparallel();
  std::mt19937_64 g(57);
  std::uniform_int_distribution<int> bits(10, 17);
  for (int cpus : {1, 4}) {
    t_test_gcpu workers(cpus);
    for (int round = 0; round < 12; ++round) {
      const int lg = round < 8 ? 10 + round : bits(g);
      const size_t n = (size_t(1) << lg) + (round % 3 == 2 ? g() % 1000 : 0);
      const int window = round % 2;
      SCOPED_TRACE(testing::Message() << cpus << " workers, n=" << n << " window " << window);
      const t_signal x = random_signal(n, g);
      t_result r;
      run_fft(ctx, x, 0.5, 0, 1, window, r);
      ASSERT_TRUE(r.ok);
      const uint32_t m = fft2_puiss2((uint32_t)n);
      ASSERT_EQ(r.s->getSize(), m + 1);
      std::vector<double> wt(n + 1, 1.0);
      if (window) iniwin2(0, (uint32_t)n, 0.5, window, -1, wt.data());
      const double inv = 1.0 / (double)m;
      std::vector<complexe> w(m);
      for (uint32_t i = 0; i < m; ++i) {
        const double c = (i & 1) ? -inv : inv;
        w[i] = window ? complexe{x.re[i] * wt[i] * c, x.im[i] * wt[i] * c} : complexe{x.re[i] * c, x.im[i] * c};
      }
      fft_spectrum_dbl((int)m, reinterpret_cast<double*>(w.data()), -1);
      for (uint32_t k = 0; k <= m; ++k) {
        const complexe& want = w[k % m];
        ASSERT_TRUE(samebits(zat(r.s, k).re, want.re) && samebits(zat(r.s, k).im, want.im))
            << k << ": " << zat(r.s, k).re << " " << want.re << ", " << zat(r.s, k).im << " " << want.im;
      }
      w = inverse_by_steps(r.s, m, 0.5, 0.0);
      t_vecnum *re = nullptr, *im = nullptr;
      ASSERT_TRUE(zlk_ifft(&ctx, r.s, re, im, dblc(0.5), dblc(0.0)));
      for (uint32_t k = 0; k < m; ++k)
        ASSERT_TRUE(samebits(rat(re, k), w[k].re) && samebits(rat(im, k), w[k].im)) << k;
      re->Vdelete();
      im->Vdelete();
    }
  }
}

TEST_F(VecnumFft, OneSample) {
  const t_signal x{{0.75}, {-0.5}};
  t_result flat;
  run_fft(ctx, x, 1, 0, 2 * PI, 0, flat);
  ASSERT_TRUE(flat.ok);
  ASSERT_EQ(flat.s->getSize(), 2u);
  EXPECT_EQ(zat(flat.s, 0).re, 0.75);
  EXPECT_EQ(zat(flat.s, 0).im, -0.5);
  EXPECT_EQ(zat(flat.s, 1).re, 0.0);
  EXPECT_EQ(zat(flat.s, 1).im, 0.0);
  EXPECT_EQ(rat(flat.f, 0), 0.0);
  EXPECT_EQ(rat(flat.f, 1), 0.0);
  // the Hanning weight of a single sample is 0
  t_result hann;
  run_fft(ctx, x, 1, 0, 2 * PI, 1, hann);
  ASSERT_TRUE(hann.ok);
  for (uint32_t k = 0; k < 2; ++k) EXPECT_NEAR(std::hypot(zat(hann.s, k).re, zat(hann.s, k).im), 0.0, 1e-300);
}

// The inverse of a flat spectrum gives the first M samples back, in the double
// mode and in the MPFR mode at its own precision.
TEST_F(VecnumFft, InverseGivesTheSamplesBack) {
  std::mt19937_64 g(3);
  struct {
    t_eModeNum mode;
    double tol;
  } const modes[] = {{NUMDBL, 1e-14}, {NUMFPMP, 1e-15}};
  for (const auto& md : modes)
    for (uint32_t n : {4u, 12u, 256u}) {
      SCOPED_TRACE(testing::Message() << "mode " << md.mode << " n=" << n);
      ctx.setModenum(md.mode);
      ctx.setMpfrBitPrecision(200);
      const t_signal x = random_signal(n, g);
      t_result r;
      run_fft(ctx, x, 0.3, 1.7, 1, 0, r);
      ASSERT_TRUE(r.ok);
      t_vecnum *re = nullptr, *im = nullptr;
      ASSERT_TRUE(zlk_ifft(&ctx, r.s, re, im, dblc(0.3), dblc(1.7)));
      const uint32_t m = fft2_puiss2(n);
      ASSERT_EQ(re->getSize(), m);
      ASSERT_EQ(im->getSize(), m);
      for (uint32_t i = 0; i < m; ++i) {
        EXPECT_NEAR(rat(re, i), x.re[i], md.tol) << i;
        EXPECT_NEAR(rat(im, i), x.im[i], md.tol) << i;
      }
      re->Vdelete();
      im->Vdelete();
    }
}

// The MPFR mode computes the same spectrum, to double precision.
TEST_F(VecnumFft, MultiprecisionAgreesWithDouble) {
  std::mt19937_64 g(9);
  for (int window : {0, 1, 2, -1}) {
    SCOPED_TRACE(testing::Message() << "window " << window);
    const t_signal x = random_signal(50, g);
    t_result d, mp;
    ctx.setModenum(NUMDBL);
    run_fft(ctx, x, 0.2, 0.7, 2 * PI, window, d);
    ctx.setModenum(NUMFPMP);
    ctx.setMpfrBitPrecision(128);
    run_fft(ctx, x, 0.2, 0.7, 2 * PI, window, mp);
    ASSERT_TRUE(d.ok && mp.ok);
    EXPECT_EQ(mp.s->getFlag(), IDF_VECZFPMP);
    EXPECT_EQ(mp.f->getFlag(), IDF_VECFPMP);
    ASSERT_EQ(d.s->getSize(), mp.s->getSize());
    for (uint32_t k = 0; k < d.s->getSize(); ++k) {
      EXPECT_NEAR(zat(mp.s, k).re, zat(d.s, k).re, 1e-13) << k;
      EXPECT_NEAR(zat(mp.s, k).im, zat(d.s, k).im, 1e-13) << k;
      EXPECT_NEAR(rat(mp.f, k), rat(d.f, k), 1e-13) << k;
    }
  }
}

TEST_F(VecnumFft, RefusalsLeaveNoResult) {
  struct {
    size_t nre, nim;
    int window;
  } const fails[] = {{4, 3, 0}, {0, 0, 0}, {8, 8, -2}, {8, 8, -1000}, {3, 4, -2}};
  std::mt19937_64 g(1);
  for (const auto& c : fails) {
    SCOPED_TRACE(testing::Message() << c.nre << " " << c.nim << " window " << c.window);
    t_signal x = random_signal(c.nre, g);
    x.im.resize(c.nim);
    t_test_errors errors;
    t_result r;
    run_fft(ctx, x, 1, 0, 1, c.window, r);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.s, nullptr);
    EXPECT_EQ(r.f, nullptr);
    EXPECT_TRUE(zlk_errorflag());
  }
  // a spectrum of 2^n + 1 values, at least 3
  for (uint32_t n : {0u, 1u, 2u, 4u, 6u, 10u, 3u, 5u, 9u, 17u}) {
    SCOPED_TRACE(n);
    const bool valid = n >= 3 && fft2_puiss2(n - 1) == n - 1;
    t_test_errors errors;
    auto* s = new t_vecnumzdbl(nullptr, n);
    t_vecnum *re = nullptr, *im = nullptr;
    EXPECT_EQ(zlk_ifft(&ctx, s, re, im, dblc(1), dblc(0)), valid);
    EXPECT_EQ(zlk_errorflag() != 0, !valid);
    EXPECT_EQ(re != nullptr, valid);
    EXPECT_EQ(im != nullptr, valid);
    if (re) re->Vdelete();
    if (im) im->Vdelete();
    s->Vdelete();
  }
}

// A zero or infinite step and a zero turn are accepted without an error: a
// zero step or turn gives values that are not finite, an infinite step zero
// frequencies.
TEST_F(VecnumFft, DegenerateStepsAreAccepted) {
  std::mt19937_64 g(2);
  const t_signal x = random_signal(8, g);
  struct {
    double step, turn;
    bool finite;
  } const cases[] = {{0, 1, false}, {INFINITY, 1, true}, {1, 0, false}};
  for (const auto& c : cases) {
    t_result r;
    run_fft(ctx, x, c.step, 0.5, c.turn, 0, r);
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(zlk_errorflag());
    bool finite = true;
    for (uint32_t k = 0; k < r.f->getSize(); ++k)
      finite = finite && std::isfinite(rat(r.f, k)) && std::isfinite(zat(r.s, k).re);
    EXPECT_EQ(finite, c.finite) << c.step << " " << c.turn;
  }
}

TEST(VecnumFftWindows, WeightsHaveMeanOne) {
  const uint32_t n = 2000;
  std::vector<double> w(n + 1);
  for (int window : {-1, 0, 1, 2, 3, 5}) {
    SCOPED_TRACE(window);
    std::fill(w.begin(), w.end(), -9.0);
    iniwin2(0.5, n, 0.01, window, -1, w.data());
    double sum = 0;
    for (uint32_t i = 0; i < n; ++i) sum += w[i];
    EXPECT_NEAR(sum / n, 1.0, window == -1 ? 1e-6 : 1e-12);
    if (window == 0) {
      EXPECT_EQ(w[n], -9.0);  // the last weight is not written
    }
    if (window == -1) {
      EXPECT_EQ(w[0], 0.0);
      EXPECT_EQ(w[n], 0.0);
    }
    if (window > 0) {
      EXPECT_NEAR(w[0], 0.0, 1e-20);
    }
  }
  std::fill(w.begin(), w.end(), -9.0);
  iniwin2(0, n, 0.01, -2, -1, w.data());
  for (double v : w) EXPECT_EQ(v, -9.0);
}

// The complex vectors' transforms are the kernels on their arrays, in every kind.
TEST_F(VecnumFft, VectorTransformsAreTheKernels) {
  std::mt19937_64 g(4);
  const t_signal x = random_signal(32, g);
  ctx.setMpfrBitPrecision(64);
  auto* zd = new t_vecnumzdbl(nullptr, 32);
  auto* zq = new t_vecnumzquad(nullptr, 32);
  auto* zm = new t_vecnumzfpmp(nullptr, 32);
  std::vector<double> flat(64);
  for (uint32_t i = 0; i < 32; ++i) {
    zd->get(i) = {x.re[i], x.im[i]};
    zq->get(i) = {x.re[i], x.im[i]};
    mpc_set_d_d(&zm->get(i), x.re[i], x.im[i], MPC_RNDNN);
    flat[2 * i] = x.re[i];
    flat[2 * i + 1] = x.im[i];
  }
  const int sizes[] = {4, 8};
  zd->Vfftn(2, sizes);
  zq->Vfftn(2, sizes);
  zm->Vfftn(2, sizes);
  fftn_dbl(2, sizes, flat.data());
  for (uint32_t i = 0; i < 32; ++i) {
    EXPECT_EQ(zd->get(i).re, flat[2 * i]);
    EXPECT_EQ(zd->get(i).im, flat[2 * i + 1]);
    EXPECT_EQ(zq->get(i).re, flat[2 * i]);
    EXPECT_NEAR(zat(zm, i).re, flat[2 * i], 1e-13);
    EXPECT_NEAR(zat(zm, i).im, flat[2 * i + 1], 1e-13);
  }
  // back with the inverse: 32 times the input
  zd->Vifftn(2, sizes);
  zm->Vifftn(2, sizes);
  zq->Vifft(32);
  zq->Vfft(32);
  for (uint32_t i = 0; i < 32; ++i) {
    EXPECT_NEAR(zd->get(i).re, 32 * x.re[i], 1e-12);
    EXPECT_NEAR(zat(zm, i).im, 32 * x.im[i], 1e-12);
    EXPECT_NEAR(zq->get(i).re, flat[2 * i] * 32, 1e-11);
  }
  zd->Vdelete();
  zq->Vdelete();
  zm->Vdelete();
}

}  // namespace
