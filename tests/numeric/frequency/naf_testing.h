// A frequency-analysis record over known signals, for the unit tests of the
// analysis.
#pragma once
#include <gtest/gtest.h>
#include <cmath>
#include <complex>
#include <cstdio>
#include "numeric/frequency/modnaff.h"
#include "numeric/vectors/vecnum_testing.h"

using cplx = std::complex<double>;

class Naf : public VecnumWorld {
 protected:
  stnaf s{};
  FILE* sink = nullptr;

  void SetUp() override {
    VecnumWorld::SetUp();
    sink = tmpfile();
    naf_init(&s);
    s.TRACE = sink;
  }
  void TearDown() override {
    naf_cleannaf(s);
    fclose(sink);
    VecnumWorld::TearDown();
  }
  // A record for ktabs+1 samples of f(t) at t = t0 + k xh, nterm terms.
  template <class F>
  void load(int ktabs, double xh, double t0, int nterm, int iw, F f) {
    s.KTABS = ktabs;
    s.XH = xh;
    s.T0 = t0;
    s.NTERM = nterm;
    s.IW = iw;
    ASSERT_EQ(naf_initnaf(s), 1);
    for (int k = 0; k <= ktabs; ++k) {
      const cplx v = f(t0 + k * xh);
      s.SIGNAL[k] = {v.real(), v.imag()};
    }
  }
  double eps() const { return std::fabs(s.FREQSTEP) / s.DNEPS; }
};

inline cplx C(complexe z) { return {z.re, z.im}; }
