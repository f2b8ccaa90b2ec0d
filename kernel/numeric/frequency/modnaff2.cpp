// The second variant of the frequency analysis: projections on t^k e_nu, the
// orthonormalisation of the TP+1 basis vectors of a new frequency, and the
// projection of the residual on a term's block with its removal.
#include "numeric/frequency/modnaff2.h"
#include <cmath>
#include <cstdlib>
#include "numbers/machine/machine.h"
#include "numeric/frequency/list_fenetre_naf.h"
#include "numeric/frequency/modnaff.h"
#include "numeric/frequency/modnaff_loop.h"
#include "numeric/frequency/modnaff_search.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

// The extra 1 makes room for indices that start at 1: NTERM = 10 and TP = 2 give 31.
uint64_t naf2_orthoside(const stnaf2& s) { return uint64_t(int64_t(s.NTERM)) * (uint64_t(s.TP) + 1) + 1; }

int naf2_initnaf_notab(stnaf2& s) {
  // Negative sizes must be refused here, before the conversions to unsigned turn them into huge
  // counts.
  if (!naf_windowok(s.IW) || s.NTERM < 0 || s.KTABS < 0 || s.TP < 0) return 0;
  const uint64_t nb = naf2_orthoside(s), samples = uint64_t(s.KTABS) + 1, m = uint64_t(s.TP) + 1;
  t_naf_bytes bytes;
  bytes.add(nb, nb, sizeof(complexe));
  bytes.add(nb, sizeof(complexe*));
  bytes.add(nb, m, sizeof(complexe));
  bytes.add(samples, 2 * sizeof(double) + sizeof(complexe));
  if (!bytes.check()) return 0;
  s.MACHEPS = 0x1p-52;
  // With DTOUR = 360 a frequency nu is in degrees per time unit, and nu / TURNUNIT is in radians.
  s.TURNUNIT = s.DTOUR / (M_PI + M_PI);
  // One turn over the sampled length: DTOUR = 360, KTABS = 1000 and XH = 0.1 give 3.6.
  s.FREQSTEP = s.DTOUR / (s.KTABS * s.XH);
  auto* block = static_cast<complexe*>(zlk_trycalloc(nb * nb, sizeof(complexe)));
  s.ORTHO = static_cast<complexe**>(zlk_trycalloc(nb, sizeof(complexe*)));
  s.WEIGHT = static_cast<double*>(zlk_trycalloc(samples, sizeof(double)));
  s.TIMES = static_cast<double*>(zlk_trycalloc(samples, sizeof(double)));
  s.WORK = static_cast<complexe*>(zlk_trycalloc(samples, sizeof(complexe)));
  s.GRAMTAB = static_cast<complexe*>(zlk_trycalloc(nb * m, sizeof(complexe)));
  if (!block || !s.ORTHO || !s.WEIGHT || !s.TIMES || !s.WORK || !s.GRAMTAB) {
    // ORTHO[0] does not point to the block yet, so the clean-up cannot reach it and it is freed
    // here. The clean-up also frees WINDOWS.
    free(block);
    naf2_cleannaf_notab(s);
    naf_nomemory(bytes.bytes);
    return 0;
  }
  // All rows share one block whose start is ORTHO[0]; the clean-up relies on this to free it.
  for (uint64_t i = 0; i < nb; ++i) s.ORTHO[i] = block + i * nb;
  for (int k = 0; k <= s.KTABS; ++k) s.TIMES[k] = s.T0 + k * s.XH;
  naf2_iniwin(s);
  return 1;
}

// ORTHO[0] has to be freed before ORTHO itself. The pointers are then nulled, so a second call
// does nothing; FREQ, AMP and SIGNAL stay with the caller.
void naf2_cleannaf_notab(stnaf2& s) {
  if (s.ORTHO) free(s.ORTHO[0]);
  free(s.ORTHO);
  free(s.WEIGHT);
  free(s.TIMES);
  free(s.WORK);
  free(s.GRAMTAB);
  s.GRAMTAB = nullptr;
  s.ORTHO = nullptr;
  s.WEIGHT = nullptr;
  s.TIMES = nullptr;
  s.WORK = nullptr;
  delete_list_fenetre_naf(s.WINDOWS);
  s.WINDOWS = nullptr;
}

void naf2_iniwin(stnaf2& s) { naf_weights(s, s.WEIGHT); }

// Must run before a new analysis: naf2_GRAM subtracts into columns of ORTHO it expects to be zero,
// and naf2_PROJGRAM adds to AMP.
void naf2_inifre(stnaf2& s) {
  const uint64_t nb = naf2_orthoside(s);
  for (uint64_t i = 0; i < nb; ++i)
    for (uint64_t j = 0; j < nb; ++j) s.ORTHO[i][j] = {0, 0};
  for (int j = 1; j <= s.NTERM; ++j) {
    s.FREQ[j] = 0;
    for (int k = 0; k <= s.TP; ++k) s.AMP[j][k] = {0, 0};
  }
  s.NFOUND = 0;
}

void naf2_prtabs(stnaf2& s, int N, const complexe* table, int step) { naf_tracetable(s, N, table, step); }

namespace {

complexe scaled(complexe z, double w) { return {z.re * w, z.im * w}; }

// The step 1 / KTABS gives the samples a total length of 1, so the quadrature is a mean. It
// returns 0 with Z = 0 unless KTABS is a positive multiple of 6.
int mean(stnaf2& s, complexe& Z) { return naf_zardyd(s.WORK, s.KTABS, 1.0 / s.KTABS, &Z); }

}  // namespace

// Z is the mean of weight t^p f exp(-i omega t). The products go through WORK, which the other
// projections overwrite as well, so nothing may be kept there across a call.
int naf2_PROFFNUTP(stnaf2& s, const complexe* f, double nu, int p, const double* times, complexe& Z) {
  const double omega = nu / s.TURNUNIT;
  for (int j = 0; j <= s.KTABS; ++j) {
    const double w = p > 0 ? s.WEIGHT[j] * std::pow(times[j], p) : s.WEIGHT[j];
    s.WORK[j] = i_compl_mul(f[j], scaled(i_compl_expi({-omega * times[j], 0}), w));
  }
  return mean(s, Z);
}

int naf2_proffnu(stnaf2& s, const complexe* f, double nu, const double* times, complexe& Z) {
  return naf2_PROFFNUTP(s, f, nu, 0, times, Z);
}

// Differentiating exp(-i omega t) brings down -i t: the minus sign and t go into the scale factor,
// and the factor i is applied by swapping the parts.
int naf2_PRODERFFNU(stnaf2& s, const complexe* f, double nu, const double* times, complexe& Z) {
  const double omega = nu / s.TURNUNIT;
  for (int j = 0; j <= s.KTABS; ++j) {
    const complexe v = i_compl_mul(scaled(f[j], -s.WEIGHT[j] * times[j]), i_compl_expi({-omega * times[j], 0}));
    s.WORK[j] = {-v.im, v.re};  // i v
  }
  return mean(s, Z);
}

// The derivative is in omega, not nu; the two differ by the constant TURNUNIT, so the zeros are
// the same.
void naf2_DERMODFFNU(stnaf2& s, const complexe* f, double nu, const double* times, double& DER) {
  complexe Z, ZD;
  naf2_proffnu(s, f, nu, times, Z);
  naf2_PRODERFFNU(s, f, nu, times, ZD);
  DER = 2 * (Z.re * ZD.re + Z.im * ZD.im);  // 2 Re(Z conj(ZD))
}

// Power 0 skips the quadrature, so that the norm of a bare exponential carries no rounding error.
void naf2_PROTP(stnaf2& s, int p, const double* times, complexe& Z) {
  if (p == 0) {
    Z = {1, 0};
    return;
  }
  for (int j = 0; j <= s.KTABS; ++j) s.WORK[j] = {s.WEIGHT[j] * std::pow(times[j], p), 0};
  mean(s, Z);
}

int naf2_PRONUTP(stnaf2& s, double nu1, double nu2, int p, const double* times, complexe& Z) {
  const double omega = (nu1 - nu2) / s.TURNUNIT;
  for (int j = 0; j <= s.KTABS; ++j) {
    const double w = p > 0 ? s.WEIGHT[j] * std::pow(times[j], p) : s.WEIGHT[j];
    s.WORK[j] = scaled(i_compl_expi({omega * times[j], 0}), w);
  }
  return mean(s, Z);
}

double naf2_func(stnaf2& s, double nu) {
  complexe Z;
  naf2_proffnu(s, s.SIGNAL, nu, s.TIMES, Z);
  return i_compl_module(Z);
}

double naf2_funcp(stnaf2& s, double nu) {
  double der = 0;
  naf2_DERMODFFNU(s, s.SIGNAL, nu, s.TIMES, der);
  return der;
}

// The maximum search runs first, and its result is the start of the optional secant search. The
// projection is then computed again at the final frequency, because A and B feed the
// orthonormalisation and removal.
void naf2_frefin(stnaf2& s, double* FR, double* A, double* B, double* AMOD, double STEP0, double EPS) {
  double XOUT = *FR, YOUT = 0;
  naf_search_maximum(s, [&s](double nu) { return naf2_func(s, nu); }, *FR, STEP0, EPS, &XOUT, &YOUT, s.IPRNAF,
                     s.TRACE);
  if (s.ISEC == 1)
    naf_search_zero(s, [&s](double nu) { return naf2_funcp(s, nu); }, XOUT, STEP0, EPS, &XOUT, s.IPRNAF, s.TRACE);
  complexe Z;
  naf2_proffnu(s, s.SIGNAL, XOUT, s.TIMES, Z);
  *FR = XOUT;
  *AMOD = i_compl_module(Z);
  *A = Z.re;
  *B = Z.im;
  if (s.IPRNAF == 1) fprintf(s.TRACE, "\n%10.6E %19.9E %19.9E %19.9E\n", *FR, *AMOD, *A, *B);
}

// Orthonormalises the TP+1 vectors t^m e_FNEW against the earlier ones and among themselves. Basis
// vector t^k e_l has index (l-1) M + k + 1: with TP = 2, frequency 2 and k = 1 give 5. Column c of
// ORTHO holds orthonormal vector c on this basis, with zeros below row c. NFOUND must be below
// NTERM.
void naf2_GRAM(stnaf2& s, double FNEW) {
  const int M = s.TP + 1, NF = s.NFOUND + 1, OFF = M * s.NFOUND;
  s.FREQ[NF] = FNEW;
  complexe* block = s.GRAMTAB;
  for (uint64_t i = 0, n = naf2_orthoside(s) * M; i < n; ++i) block[i] = {0, 0};
  const auto G = [&](int r, int c) -> complexe& { return block[uint64_t(r) * M + c]; };
  for (int j = 0; j <= s.TP; ++j)
    for (int k = 0; k <= s.TP; ++k) {
      // The times are real, so the product of t^k e_l with t^j e_FNEW depends on the powers
      // through k + j alone.
      for (int l = 1; l <= s.NFOUND; ++l) naf2_PRONUTP(s, FNEW, s.FREQ[l], k + j, s.TIMES, G((l - 1) * M + k + 1, j));
      naf2_PROTP(s, k + j, s.TIMES, G(OFF + k + 1, j));
    }
  complexe** O = s.ORTHO;
  for (int m = 0; m <= s.TP; ++m) {
    const int n = OFF + m;
    // The first vector is a bare exponential of norm 1, so it needs no reduction.
    if (n == 0) {
      O[1][1] = {1, 0};
      continue;
    }
    for (int i = 1; i <= n; ++i) {
      complexe Z = {0, 0};
      // Z is the product of orthonormal vector i with the new basis vector, taken from the table
      // G, so no further quadrature is needed.
      for (int l = 1; l <= i; ++l) Z = i_compl_add(Z, i_compl_mul(i_compl_conj(&O[l][i]), G(l, m)));
      for (int l = 1; l <= i; ++l) O[l][n + 1] = i_compl_sub(O[l][n + 1], i_compl_mul(O[l][i], Z));
    }
    O[n + 1][n + 1] = {1, 0};
    // As the reduced vector is orthogonal to the earlier ones, its product with the unreduced one
    // is its squared norm. For the first frequency and m = 1 this is the mean of t^2 minus the
    // squared mean of t.
    complexe ZN = G(n + 1, m);
    for (int l = 1; l <= n; ++l) ZN = i_compl_add(ZN, i_compl_mul(i_compl_conj(&O[l][n + 1]), G(l, m)));
    double DIV = std::sqrt(i_compl_module(ZN));
    for (int l = 1; l <= n + 1; ++l) i_compl_pdivdoubl(&O[l][n + 1], &DIV);
  }
}

// Projects the residual on the orthonormal vectors of block IFR and removes the result. A and B
// must be the projection at FREQ[IFR]; IFR may be the new term or an earlier one.
void naf2_PROJGRAM(stnaf2& s, int IFR, double A, double B) {
  const int M = s.TP + 1, OFF = M * (IFR - 1);
  const double FR = s.FREQ[IFR];
  const double c = s.ICPLX == 0 && FR != 0 ? 2 : 1;
  complexe* PROJ = zlk_new_array<complexe>(size_t(M));
  PROJ[0] = {A, B};
  // The higher projections are all taken before the loop below, which alters SIGNAL and reuses
  // WORK.
  for (int k = 1; k <= s.TP; ++k) naf2_PROFFNUTP(s, s.SIGNAL, FR, k, s.TIMES, PROJ[k]);
  complexe** O = s.ORTHO;
  for (int m = 0; m <= s.TP; ++m) {
    const int q = OFF + m + 1;
    complexe CQ = {0, 0};
    // Only block IFR enters the sum: the residual's projections on earlier blocks are taken as
    // zero.
    for (int k = 0; k <= s.TP; ++k) CQ = i_compl_add(CQ, i_compl_mul(i_compl_conj(&O[OFF + k + 1][q]), PROJ[k]));
    for (int l = 1; l <= IFR; ++l) {
      // Column q ends at power m of block IFR but covers earlier blocks in full, so their
      // amplitudes change too.
      const int top = l < IFR ? s.TP : m;
      for (int k = 0; k <= top; ++k)
        s.AMP[l][k] = i_compl_add(s.AMP[l][k], i_compl_mul(CQ, O[(l - 1) * M + k + 1][q]));
    }
    for (int l = 1; l <= IFR; ++l) {
      const double omega = s.FREQ[l] / s.TURNUNIT;
      for (int j = 0; j <= s.KTABS; ++j) s.WORK[j] = i_compl_mul(CQ, i_compl_expi({omega * s.TIMES[j], 0}));
      const int top = l < IFR ? s.TP : m;
      for (int k = 0; k <= top; ++k) {
        const complexe gamma = O[(l - 1) * M + k + 1][q];
        for (int j = 0; j <= s.KTABS; ++j) {
          // WORK gains one factor t per pass and so holds CQ t^k e_l without calling pow; k must
          // therefore rise from 0 in steps of 1.
          if (k >= 1) s.WORK[j] = scaled(s.WORK[j], s.TIMES[j]);
          const complexe d = i_compl_mul(s.WORK[j], gamma);
          if (s.ICPLX == 1)
            s.SIGNAL[j] = i_compl_sub(s.SIGNAL[j], d);
          else
            s.SIGNAL[j].re -= c * d.re;
        }
      }
    }
  }
  delete[] PROJ;
}

void naf2_gramsc(stnaf2& s, double FNEW, double A, double B) {
  // naf2_GRAM must come first: it stores FREQ[NFOUND + 1] and the ORTHO columns that the
  // projection reads.
  naf2_GRAM(s, FNEW);
  naf2_PROJGRAM(s, s.NFOUND + 1, A, B);
}

// The block's ORTHO columns are reused unchanged. Unlike modfre of the first variant, this can
// also change the amplitudes of terms before SAMEIDX.
void naf2_MODFRE(stnaf2& s, int SAMEIDX, double A, double B) {
  naf2_PROJGRAM(s, SAMEIDX, A, B);
  if (s.IPRNAF != 1) return;
  const complexe a = s.AMP[SAMEIDX][0];
  fprintf(s.TRACE, "CORRECTION DE  IFR = %d AMPLITUDE  = %g", SAMEIDX, std::hypot(A, B));
  fprintf(s.TRACE, " %+-20.15E %+-20.15E %+-20.15E %+-20.15E %+-20.15E\n", s.FREQ[SAMEIDX], i_compl_module(a), a.re,
          a.im, std::atan2(a.im, a.re));
}

namespace {

// Gives naf_passes the same four operations as t_first_variant. naf2_gramsc returns no status, so
// gramsc answers true.
struct t_second_variant {
  stnaf2& s;
  void inifre() { naf2_inifre(s); }
  void frefin(double* FR, double* A, double* B, double* AMOD, double STEP0, double EPS) {
    naf2_frefin(s, FR, A, B, AMOD, STEP0, EPS);
  }
  bool gramsc(double FR, double A, double B) {
    naf2_gramsc(s, FR, A, B);
    return true;
  }
  void modfre(int i, double A, double B) { naf2_MODFRE(s, i, A, B); }
};

}  // namespace

int naf2_mftnaf(stnaf2& s, int NWANT, double EPS) {
  t_second_variant v{s};
  return naf_passes(s, NWANT, EPS, v);
}
