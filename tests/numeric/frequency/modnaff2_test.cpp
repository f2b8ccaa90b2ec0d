// The second variant of the frequency analysis called directly: polynomial
// amplitudes found on the first term, the scalar products it rests on, and
// the same lines as the first variant when the polynomials are constants.
#include <gtest/gtest.h>
#include <cmath>
#include <complex>
#include <random>
#include <vector>
#include "numeric/frequency/modnaff.h"
#include "numeric/frequency/modnaff2.h"
#include "numeric/frequency/naf_testing.h"
#include "runtime/standin.h"

namespace {

class Naf2 : public Naf {
 protected:
  stnaf2 v{};
  std::vector<complexe> samples;
  std::vector<double> freq;
  std::vector<complexe> block;
  std::vector<complexe*> rows;

  void TearDown() override {
    naf2_cleannaf_notab(v);
    Naf::TearDown();
  }
  // A record of the second variant over f at t = t0 + k xh.
  template <class F>
  void load2(int ktabs, double xh, double t0, int nterm, int tp, int iw, F f) {
    v.TRACE = sink;
    v.ICPLX = 1;
    v.IW = iw;
    v.ISEC = 1;
    v.IPRNAF = -1;
    v.DTOUR = 2 * M_PI;
    v.TOL = 1e-10;
    v.DNEPS = 1e100;
    v.TP = tp;
    v.KTABS = ktabs;
    v.XH = xh;
    v.T0 = t0;
    v.NTERM = nterm;
    samples.resize(ktabs + 1);
    for (int k = 0; k <= ktabs; ++k) {
      const cplx z = f(t0 + k * xh);
      samples[k] = {z.real(), z.imag()};
    }
    freq.assign(nterm + 1, 0);
    block.assign(size_t(nterm + 1) * (tp + 1), {0, 0});
    rows.resize(nterm + 1);
    for (int r = 0; r <= nterm; ++r) rows[r] = block.data() + r * (tp + 1);
    v.SIGNAL = samples.data();
    v.FREQ = freq.data();
    v.AMP = rows.data();
    ASSERT_EQ(naf2_initnaf_notab(v), 1);
  }
  double eps2() const { return std::fabs(v.FREQSTEP) / v.DNEPS; }
};

TEST_F(Naf2, ScalarProductsOfPowersOfTime) {
  load2(600, 0.01, 0, 1, 2, 0, [](double) { return cplx(0); });
  complexe Z = {7, 7};
  naf2_PROTP(v, 0, v.TIMES, Z);
  EXPECT_EQ(Z.re, 1.0);  // exactly, without a quadrature
  EXPECT_EQ(Z.im, 0.0);
  // without window the mean of t^p over [0, 6] is 6^p / (p + 1)
  for (int p : {1, 2, 3}) {
    naf2_PROTP(v, p, v.TIMES, Z);
    EXPECT_NEAR(Z.re, std::pow(6.0, p) / (p + 1), 1e-10) << p;
  }
  // <e_nu2, t e_nu1> with nu1 = nu2 is the mean of t
  naf2_PRONUTP(v, 0.4, 0.4, 1, v.TIMES, Z);
  EXPECT_NEAR(Z.re, 3.0, 1e-12);
  EXPECT_NEAR(Z.im, 0.0, 1e-12);
}

TEST_F(Naf2, PolynomialAmplitudesOfTheFirstTerm) {
  // time centred on the span and b in phase with a: the modulus of the plain
  // projection then peaks at the line's own frequency
  const cplx a(1.5, -0.5), b = 0.004 * a;
  struct {
    const char* what;
    cplx a, b;
  } const cases[] = {{"pure line", a, 0}, {"line with a linear amplitude", a, b}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    naf2_cleannaf_notab(v);
    load2(6000, 0.1, -300, 1, 1, 1, [&](double t) { return (c.a + c.b * t) * std::exp(cplx(0, 0.7 * t)); });
    ASSERT_EQ(naf2_mftnaf(v, 1, eps2()), 1);
    ASSERT_EQ(v.NFOUND, 1);
    EXPECT_NEAR(v.FREQ[1], 0.7, 1e-7);
    EXPECT_NEAR(std::abs(C(v.AMP[1][0]) - c.a), 0, 1e-5);
    EXPECT_NEAR(std::abs(C(v.AMP[1][1]) - c.b), 0, 1e-6);
    double worst = 0;
    for (const complexe& z : samples) worst = std::max(worst, std::abs(C(z)));
    EXPECT_LT(worst, 1e-4);
  }
}

// With TP = 0 the second variant is the first one computed another way: on
// random quasi-periodic signals both find the same lines.
TEST_F(Naf2, ConstantAmplitudesMatchTheFirstVariant) {
  std::mt19937 gen(85);
  std::uniform_real_distribution<double> u(-1, 1);
  for (int trial = 0; trial < 3; ++trial) {
    SCOPED_TRACE(trial);
    std::vector<double> nu(3);
    std::vector<cplx> amp(3);
    for (int j = 0; j < 3; ++j) {
      nu[j] = 2.5 * u(gen);
      amp[j] = cplx(u(gen), u(gen)) * (1.0 / (j + 1));
    }
    const auto f = [&](double t) {
      cplx r = 0;
      for (int j = 0; j < 3; ++j) r += amp[j] * std::exp(cplx(0, nu[j] * t));
      return r;
    };
    naf_cleannaf(s);
    load(3000, 0.1, 0.5, 3, 1, f);
    ASSERT_EQ(naf_mftnaf(s, 3, eps()), 1);
    naf2_cleannaf_notab(v);
    load2(3000, 0.1, 0.5, 3, 0, 1, f);
    ASSERT_EQ(naf2_mftnaf(v, 3, eps2()), 1);
    ASSERT_EQ(v.NFOUND, s.NFOUND);
    for (int j = 1; j <= s.NFOUND; ++j) {
      EXPECT_NEAR(v.FREQ[j], s.FREQ[j], 1e-9) << j;
      EXPECT_NEAR(std::abs(C(v.AMP[j][0]) - C(s.AMP[j])), 0, 1e-7) << j;
    }
  }
}

TEST_F(Naf2, RefusalsBeforeAllocation) {
  v.KTABS = 600;
  v.XH = 0.1;
  v.NTERM = 2;
  v.IW = -2;
  EXPECT_TRUE(raises(770, [&] { EXPECT_EQ(naf2_initnaf_notab(v), 0); }));
  EXPECT_EQ(v.ORTHO, nullptr);
  v.IW = 1;
  v.TP = 2147483647;  // NTERM (TP+1) + 1 squared passes 64 bits
  EXPECT_TRUE(raises(768, [&] { EXPECT_EQ(naf2_initnaf_notab(v), 0); }));
  EXPECT_EQ(v.ORTHO, nullptr);
  EXPECT_EQ(v.WORK, nullptr);
}

}  // namespace
