// The main loop of the frequency analysis on signals whose lines are known:
// lines found, refined, orthonormalised and removed, the windows and their
// capacity, and the refusals.
#include <gtest/gtest.h>
#include <cmath>
#include <complex>
#include <vector>
#include "numeric/frequency/list_fenetre_naf.h"
#include "numeric/frequency/modnaff.h"
#include "numeric/frequency/naf_testing.h"
#include "runtime/standin.h"

namespace {

TEST_F(Naf, LargestPowerOfTwo) {
  struct {
    int n, p;
  } const cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {1000, 512}, {1024, 1024}, {6001, 4096}, {-5, 1}};
  for (const auto& c : cases) {
    int p = -1;
    naf_puiss2(c.n, &p);
    EXPECT_EQ(p, c.p) << c.n;
  }
}

// SIGNAL = 2 e^{0.3 i t} + 0.5 e^{i(-1.7 t + 0.4)} at t = 0.1 k: both lines are
// found, and the residual is what is left after removing them.
TEST_F(Naf, TwoLinesAreFoundAndRemoved) {
  const auto f = [](double t) { return 2.0 * std::exp(cplx(0, 0.3 * t)) + 0.5 * std::exp(cplx(0, -1.7 * t + 0.4)); };
  struct {
    int iw;
    double ftol, atol, rtol;
  } const cases[] = {{2, 1e-10, 1e-9, 1e-8}, {1, 1e-9, 1e-6, 1e-6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iw);
    naf_cleannaf(s);
    load(6000, 0.1, 0, 2, c.iw, f);
    int r = 0;
    EXPECT_TRUE(quiet([&] { r = naf_mftnaf(s, 2, eps()); }));
    ASSERT_EQ(r, 1);
    ASSERT_EQ(s.NFOUND, 2);
    EXPECT_NEAR(s.FREQ[1], 0.3, c.ftol);
    EXPECT_NEAR(s.FREQ[2], -1.7, c.ftol);
    EXPECT_NEAR(std::abs(C(s.AMP[1]) - 2.0), 0, c.atol);
    EXPECT_NEAR(std::abs(C(s.AMP[2]) - 0.5 * std::exp(cplx(0, 0.4))), 0, c.atol);
    double worst = 0;
    for (int k = 0; k <= 6000; ++k) worst = std::max(worst, std::abs(C(s.SIGNAL[k])));
    EXPECT_LT(worst, c.rtol);
    // the residual plus the terms found gives the samples back
    for (int k = 0; k <= 6000; k += 997) {
      const double t = 0.1 * k;
      const cplx back = C(s.SIGNAL[k]) + C(s.AMP[1]) * std::exp(cplx(0, s.FREQ[1] * t)) +
                        C(s.AMP[2]) * std::exp(cplx(0, s.FREQ[2] * t));
      EXPECT_NEAR(std::abs(back - f(t)), 0, 1e-12);
    }
  }
}

TEST_F(Naf, MoreTermsWantedThanHeldIsRefused) {
  load(600, 0.1, 0, 2, 1, [](double t) { return std::exp(cplx(0, t)); });
  int r = -1;
  EXPECT_TRUE(raises(346, [&] { r = naf_mftnaf(s, 3, eps()); }));
  EXPECT_EQ(r, 0);
  EXPECT_EQ(s.SIGNAL[5].re, std::cos(0.5));  // untouched
}

TEST_F(Naf, ZeroSignalHasOneLineAtZero) {
  load(600, 0.1, 0, 3, 1, [](double) { return cplx(0); });
  ASSERT_EQ(naf_mftnaf(s, 3, eps()), 1);
  EXPECT_EQ(s.NFOUND, 1);
  EXPECT_EQ(s.FREQ[1], 0);
  EXPECT_EQ(s.AMP[1].re, 0);
  for (int k = 0; k <= 600; ++k) EXPECT_TRUE(s.SIGNAL[k].re == 0 && s.SIGNAL[k].im == 0) << k;
}

// Windows whose counts pass NTERM add no term beyond it (the term arrays have
// NTERM rows: run under the address sanitizer), and each searches its band.
TEST_F(Naf, WindowsNeverPassTheCapacity) {
  const auto f = [](double t) {
    return std::exp(cplx(0, 0.3 * t)) + 0.8 * std::exp(cplx(0, 1.1 * t)) + 0.6 * std::exp(cplx(0, -0.9 * t)) +
           0.4 * std::exp(cplx(0, 2.0 * t));
  };
  load(6000, 0.1, 0, 2, 1, f);
  s.WINDOWS = cree_list_fenetre_naf(1.5, 0.0, 3);  // bounds upside down
  s.WINDOWS->next = cree_list_fenetre_naf(-1.0, -0.5, 4);
  ASSERT_EQ(naf_mftnaf(s, 2, eps()), 1);
  EXPECT_EQ(s.WINDOWS, nullptr);
  ASSERT_EQ(s.NFOUND, 2);
  EXPECT_NEAR(s.FREQ[1], 0.3, 1e-8);
  EXPECT_NEAR(s.FREQ[2], 1.1, 1e-8);
  // with room for them, the second window finds its line
  naf_cleannaf(s);
  load(6000, 0.1, 0, 4, 1, f);
  s.WINDOWS = cree_list_fenetre_naf(0.0, 1.5, 2);
  s.WINDOWS->next = cree_list_fenetre_naf(-1.0, -0.5, 1);
  ASSERT_EQ(naf_mftnaf(s, 4, eps()), 1);
  ASSERT_EQ(s.NFOUND, 3);
  EXPECT_NEAR(s.FREQ[3], -0.9, 1e-8);
}

// Real signal: each line stands with its mirror; removing it with factor 2
// clears both.
TEST_F(Naf, RealSignalLinesAreRemovedWithTheirMirror) {
  load(6000, 0.1, 0, 2, 1, [](double t) { return cplx(3 * std::cos(0.7 * t + 0.2) + 0.5, 0); });
  s.ICPLX = 0;
  ASSERT_EQ(naf_mftnaf(s, 2, eps()), 1);
  ASSERT_EQ(s.NFOUND, 2);
  EXPECT_NEAR(std::fabs(s.FREQ[1]), 0.7, 1e-7);  // the mirror line leaks through the window
  EXPECT_NEAR(std::abs(C(s.AMP[1])), 1.5, 1e-6);
  EXPECT_NEAR(s.FREQ[2], 0, 1e-9);
  EXPECT_NEAR(s.AMP[2].re, 0.5, 1e-6);
  double worst = 0;
  for (int k = 0; k <= 6000; ++k) worst = std::max(worst, std::fabs(s.SIGNAL[k].re));
  EXPECT_LT(worst, 1e-5);
}

}  // namespace
