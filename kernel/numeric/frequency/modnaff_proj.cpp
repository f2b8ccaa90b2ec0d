// The windowed projections of the frequency analysis, the quadrature that turns
// per-sample products into time means, and the refinement of one frequency.
#include <cmath>
#include "numbers/machine/machine.h"
#include "numeric/frequency/modnaff.h"
#include "numeric/frequency/modnaff_search.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

// Projects the weighted samples on an exponential of frequency nu and moves a frequency to where
// the module of that projection peaks. An evaluation fills a work array of KTABS+1 products by
// block powers, and naf_zardyd reduces it to a mean over the span. naf_frefin drives the searches,
// which reach the projections through naf_func and naf_funcp; these leave the parts of the latest
// evaluation in AMPRE and AMPIM. The record's arrays and constants must be set up first.
int naf_zardyd(const complexe* z, int N, double h, complexe* out) {
  // a span shorter than one panel would read past the samples
  if (N < 6 || N % 6 != 0) {
    zlk_runerror(347, N);
    *out = {0, 0};
    return 0;
  }
  // One panel weighs 41, 216, 27, 272, 27, 216, 41, in all 840; the closing 41 is missing here
  // because it falls on the next panel's first point.
  static const double w[6] = {41, 216, 27, 272, 27, 216};
  double re = 41 * z[N].re, im = 41 * z[N].im;
  for (int k = 0; k < 6; ++k) {
    re += w[k] * z[k].re;
    im += w[k] * z[k].im;
  }
  // A point between two panels closes one and opens the next, so it weighs 41 + 41 = 82. With N =
  // 12 that is z[6] alone; z[0] and z[12] keep 41.
  for (int j = 1; j < N / 6; ++j) {
    const complexe* p = z + 6 * j;
    double pre = 82 * p[0].re, pim = 82 * p[0].im;
    for (int k = 1; k < 6; ++k) {
      pre += w[k] * p[k].re;
      pim += w[k] * p[k].im;
    }
    re += pre;
    im += pim;
  }
  // With h = 1/N a constant 1 gives N/6 * 840 * 6/(840 N) = 1, which is why callers passing
  // 1/KTABS get a mean.
  const double f = h * 6 / 840;
  *out = {f * re, f * im};
  return 1;
}

void naf_ztpow2(int N, int N1, complexe* out, const complexe* samples, const double* weights, complexe z,
                complexe s) {
  naf_blockpowers(N, N1, z, s, [&](int k, complexe p) {
    const complexe v = i_compl_mul(samples[k], p);
    out[k] = {weights[k] * v.re, weights[k] * v.im};
  });
}

void naf_ztpow2a(stnaf&, int N, int N1, complexe* out, const double* weights, complexe z, complexe s) {
  naf_blockpowers(N, N1, z, s, [&](int k, complexe p) { out[k] = {weights[k] * p.re, weights[k] * p.im}; });
}

void naf_ztder(int N, int N1, complexe* out, const complexe* samples, const double* weights, complexe z,
               complexe s, double T0, double XH) {
  naf_blockpowers(N, N1, z, s, [&](int k, complexe p) {
    const double wt = weights[k] * (k * XH + T0);
    const complexe v = i_compl_mul(samples[k], p);
    out[k] = {wt * v.re, wt * v.im};
  });
}

namespace {

// z = exp(-i omega XH) and s with s z^(k+1) = exp(-i omega t_k).
void exponentials(const stnaf& st, double omega, complexe* z, complexe* s) {
  *z = i_compl_expi({-omega * st.XH, 0});
  *s = i_compl_div(i_compl_expi({-omega * st.T0, 0}), *z);
}

// Z(nu) into *Z; the quadrature's status.
int projection(stnaf& st, double nu, complexe* Z, complexe* work) {
  complexe z, s;
  // TURNUNIT is DTOUR/(2 pi), so the division turns nu into radians per unit of time.
  exponentials(st, nu / st.TURNUNIT, &z, &s);
  naf_ztpow2(st.KTABS, 64, work, st.SIGNAL, st.WEIGHT, z, s);
  return naf_zardyd(work, st.KTABS, 1.0 / st.KTABS, Z);
}

}  // namespace

int naf_profre(stnaf& st, double nu, double* A, double* B, double* AMOD) {
  complexe* work = zlk_new_array<complexe>(size_t(st.KTABS) + 1);
  complexe Z;
  const int ok = projection(st, nu, &Z, work);
  delete[] work;
  if (!ok) return 0;
  *AMOD = i_compl_module(Z);
  *A = Z.re;
  *B = Z.im;
  return 1;
}

void naf_proder(stnaf& st, double nu, double* DER, double* A, double* B, double* AMOD) {
  complexe* work = zlk_new_array<complexe>(size_t(st.KTABS) + 1);
  complexe Z, ZD;
  projection(st, nu, &Z, work);
  *AMOD = i_compl_module(Z);
  *A = Z.re;
  *B = Z.im;
  complexe z, s;
  exponentials(st, nu / st.TURNUNIT, &z, &s);
  naf_ztder(st.KTABS, 64, work, st.SIGNAL, st.WEIGHT, z, s, st.T0, st.XH);
  naf_zardyd(work, st.KTABS, 1.0 / st.KTABS, &ZD);
  delete[] work;
  // ZD is the mean with the extra factor t, so the derivative of |Z|^2 by the angular frequency is
  // 2 Im(conj(Z) ZD), zero at the peak. Z = 1+2i and ZD = 3+4i give 2 (4 - 6) = -4.
  const double im = Z.re * ZD.im - Z.im * ZD.re;  // Im(conj(Z) ZD)
  *DER = im + im;
}

// The product of two exponentials depends on nu1 - nu2 only, so no samples enter; equal
// frequencies give the mean of the weights.
int naf_proscaa(stnaf& st, double nu1, double nu2, complexe* out) {
  complexe* work = zlk_new_array<complexe>(size_t(st.KTABS) + 1);
  complexe z, s;
  exponentials(st, (nu1 - nu2) / st.TURNUNIT, &z, &s);
  naf_ztpow2a(st, st.KTABS, 64, work, st.WEIGHT, z, s);
  const int ok = naf_zardyd(work, st.KTABS, 1.0 / st.KTABS, out);
  delete[] work;
  return ok;
}

double naf_func(stnaf& st, double nu) {
  double amod = 0;
  naf_profre(st, nu, &st.AMPRE, &st.AMPIM, &amod);
  return amod;
}

double naf_funcp(stnaf& st, double nu) {
  double der = 0, amod = 0;
  naf_proder(st, nu, &der, &st.AMPRE, &st.AMPIM, &amod);
  return der;
}

void naf_maxiqua(stnaf& st, double X, double STEP0, double EPS, double* XOUT, double* YOUT, int IPRT, FILE* f) {
  naf_search_maximum(st, [&st](double nu) { return naf_func(st, nu); }, X, STEP0, EPS, XOUT, YOUT, IPRT, f);
}

void naf_secantes(stnaf& st, double X, double STEP0, double EPS, double* XOUT, int IPRT, FILE* f) {
  naf_search_zero(st, [&st](double nu) { return naf_funcp(st, nu); }, X, STEP0, EPS, XOUT, IPRT, f);
}

void naf_frefin(stnaf& st, double* FR, double* A, double* B, double* AMOD, double STEP0, double EPS) {
  double XOUT = *FR, YOUT = 0;
  naf_maxiqua(st, *FR, STEP0, EPS, &XOUT, &YOUT, st.IPRNAF, st.TRACE);
  // The module is flat at its peak, so the first search holds its tolerance at sqrt(MACHEPS) or
  // more; the zero of the derivative can be followed down to MACHEPS.
  if (st.ISEC == 1) naf_secantes(st, XOUT, STEP0, EPS, &XOUT, st.IPRNAF, st.TRACE);
  // the search's last evaluations may lie beside the result: the parts are
  // those of the projection at the result itself
  YOUT = naf_func(st, XOUT);
  *FR = XOUT;
  *AMOD = YOUT;
  *A = st.AMPRE;
  *B = st.AMPIM;
  if (st.IPRNAF == 1) fprintf(st.TRACE, "\n%10.6E %19.9E %19.9E %19.9E\n", *FR, *AMOD, *A, *B);
}
