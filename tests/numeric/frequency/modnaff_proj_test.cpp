// The frequency analysis' building blocks called directly: the quadrature, the
// block powers, the window weights, the size checks of the work arrays and
// the searches that refine one frequency.
#include <gtest/gtest.h>
#include <cmath>
#include <complex>
#include <vector>
#include "numeric/frequency/modnaff.h"
#include "numeric/frequency/modnaff_search.h"
#include "numeric/frequency/naf_testing.h"
#include "runtime/standin.h"

namespace {

TEST_F(Naf, QuadratureIsTheMeanOverWholePanels) {
  struct {
    int N;
    bool ok;
  } const cases[] = {{6, true}, {12, true}, {600, true}, {7, false}, {0, false}, {-6, false}};
  const complexe c = {2.5, -1.25};
  for (const auto& t : cases) {
    SCOPED_TRACE(t.N);
    std::vector<complexe> z(std::max(t.N, 0) + 1, c);
    complexe out = {9, 9};
    int r = -1;
    if (t.ok) {
      EXPECT_TRUE(quiet([&] { r = naf_zardyd(z.data(), t.N, 1.0 / t.N, &out); }));
      EXPECT_EQ(r, 1);
      EXPECT_NEAR(out.re, c.re, 1e-15);
      EXPECT_NEAR(out.im, c.im, 1e-15);
    } else {
      EXPECT_TRUE(raises(347, [&] { r = naf_zardyd(z.data(), t.N, 1.0, &out); }));
      EXPECT_EQ(r, 0);
      EXPECT_EQ(out.re, 0);
      EXPECT_EQ(out.im, 0);
    }
  }
  // the rule is exact on polynomials of degree 6 over each panel: t^2 over [0,1]
  std::vector<complexe> z(13);
  for (int k = 0; k <= 12; ++k) z[k] = {(k / 12.0) * (k / 12.0), 0};
  complexe out;
  naf_zardyd(z.data(), 12, 1.0 / 12, &out);
  EXPECT_NEAR(out.re, 1.0 / 3, 1e-15);
}

TEST_F(Naf, BlockPowersMatchDirectPowers) {
  const complexe z = {std::cos(0.37), std::sin(0.37)}, sv = {0.8, -0.6};
  for (int N : {0, 10, 62, 63, 127, 130, 1000}) {
    SCOPED_TRACE(N);
    std::vector<complexe> out(N + 1);
    naf_ztpow(N, 64, out.data(), z, sv);
    for (int k = 0; k <= N; ++k) {
      const std::complex<long double> want =
          std::complex<long double>(sv.re, sv.im) * std::polar(1.0L, 0.37L * (k + 1));
      EXPECT_NEAR(out[k].re, (double)want.real(), 1e-13) << k;
      EXPECT_NEAR(out[k].im, (double)want.imag(), 1e-13) << k;
    }
  }
  // a zero start gives zeros, not 0/0 in the powers of the later blocks
  std::vector<complexe> out(200, {7, 7});
  naf_ztpow(199, 64, out.data(), z, {0, 0});
  for (const complexe& v : out) EXPECT_TRUE(v.re == 0 && v.im == 0);
}

TEST_F(Naf, WindowWeights) {
  struct {
    int iw;
  } const cases[] = {{0}, {1}, {2}, {5}, {-1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iw);
    naf_cleannaf(s);
    load(600, 0.1, 3.0, 1, c.iw, [](double) { return cplx(0); });
    std::vector<complexe> w(601);
    for (int k = 0; k <= 600; ++k) w[k] = {s.WEIGHT[k], 0};
    complexe mean;
    naf_zardyd(w.data(), 600, 1.0 / 600, &mean);
    EXPECT_NEAR(mean.re, 1.0, c.iw == -1 ? 1e-6 : 1e-12);
    if (c.iw == 0) {
      for (int k = 0; k <= 600; ++k) EXPECT_EQ(s.WEIGHT[k], 1.0);
    } else {
      EXPECT_NEAR(s.WEIGHT[0], 0, 1e-15);
      EXPECT_NEAR(s.WEIGHT[600], 0, 1e-15);
      EXPECT_GT(s.WEIGHT[300], 1.0);  // centred on the middle of the span, whatever T0
      EXPECT_NEAR(s.WEIGHT[200], s.WEIGHT[400], 1e-12);
    }
  }
}

TEST_F(Naf, WindowBelowMinusOneIsRefusedBeforeAllocation) {
  s.KTABS = 600;
  s.XH = 0.1;
  s.NTERM = 2;
  s.IW = -2;
  int r = -1;
  EXPECT_TRUE(raises(770, [&] { r = naf_initnaf(s); }));
  EXPECT_EQ(r, 0);
  EXPECT_EQ(s.SIGNAL, nullptr);
  EXPECT_EQ(s.ORTHO, nullptr);
  EXPECT_EQ(s.WEIGHT, nullptr);
}

TEST_F(Naf, WorkArraysTooLargeAreARunTimeError) {
  struct {
    int nterm, ktabs;
  } const cases[] = {{100000, 600}, {2147483647, 600}, {1, 2147483646}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nterm);
    s.KTABS = c.ktabs;
    s.XH = 0.1;
    s.NTERM = c.nterm;
    s.IW = 1;
    int r = -1;
    zlk_setmemorylimit(1ull << 32);
    EXPECT_TRUE(raises(768, [&] { r = naf_initnaf(s); }));
    zlk_setmemorylimit(0);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(s.ORTHO, nullptr);
    EXPECT_EQ(s.SIGNAL, nullptr);
  }
  t_naf_bytes b;
  b.add(uint64_t(1) << 33, uint64_t(1) << 33, 16);
  EXPECT_TRUE(b.overflow);
  EXPECT_TRUE(raises(768, [&] { b.check(); }));
}

// 2 e^{0.3 i t}: the parabolic search started 0.004 away finds the frequency
// to the precision it works at, max(EPS, 2^-26).
TEST_F(Naf, ParabolicSearchFindsAPureFrequency) {
  load(6000, 0.1, 0, 1, 1, [](double t) { return 2.0 * std::exp(cplx(0, 0.3 * t)); });
  struct {
    double eps, tol;
  } const cases[] = {{1e-6, 1e-6}, {1e-10, 1.5e-8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.eps);
    double x = 0, y = 0;
    naf_maxiqua(s, 0.304, s.FREQSTEP / 3, c.eps, &x, &y, -1, sink);
    EXPECT_NEAR(x, 0.3, c.tol);
    EXPECT_NEAR(y, 2.0, 1e-6);
    EXPECT_LE(s.REFSTAT, 1);
  }
  // the secant step on the derivative takes it to the precision of EPS
  double x = 0;
  naf_secantes(s, 0.3 + 1e-5, s.FREQSTEP / 3, 1e-12, &x, -1, sink);
  EXPECT_NEAR(x, 0.3, 1e-11);
  EXPECT_EQ(s.REFSTAT, 0);
}

TEST_F(Naf, SearchesEndingWithoutConvergence) {
  // three equal values: a plateau, the start kept
  load(600, 0.1, 0, 1, 1, [](double) { return cplx(0); });
  double x = 0, y = 1;
  naf_maxiqua(s, 0.25, 0.01, 1e-10, &x, &y, -1, sink);
  EXPECT_EQ(s.REFSTAT, 2);
  EXPECT_EQ(x, 0.25);
  EXPECT_EQ(y, 0);
  // a secant run that does not settle within 30 steps gives its start back
  x = 0;
  naf_search_zero(s, [](double v) { return std::cbrt(v); }, 0.5, 0.25, 1e-12, &x, -1, sink);
  EXPECT_EQ(s.REFSTAT, 3);
  EXPECT_EQ(x, 0.5);
  // a slope without a maximum: 201 shifts, code 4, the last centre
  naf_search_maximum(s, [](double v) { return v; }, 0.0, 1.0, 1e-10, &x, &y, -1, sink);
  EXPECT_EQ(s.REFSTAT, 4);
  EXPECT_EQ(x, 201.0);
  // silent at level -1
  fflush(sink);
  EXPECT_EQ(ftell(sink), 0);
}

}  // namespace
