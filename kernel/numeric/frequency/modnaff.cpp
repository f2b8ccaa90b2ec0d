// The main loop of the frequency analysis: the coarse frequency of the largest
// remaining line, its refinement, the Gram-Schmidt step against the lines found
// and the removal of the new term from the signal.
#include <cmath>
#include "numbers/machine/machine.h"
#include "numeric/frequency/modnaff.h"
#include "numeric/frequency/modnaff_loop.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

// The loop doubles p for each halving of n: 100 goes through 50, 25, 12, 6, 3, 1 in six steps and
// gives 64.
void naf_puiss2(int n, int* p) {
  if (n == 0) {
    *p = 0;
    return;
  }
  *p = 1;
  while (n > 1) {
    *p *= 2;
    n >>= 1;
  }
}

void naf_prtabs(stnaf& s, int N, const complexe* table, int step) { naf_tracetable(s, N, table, step); }

namespace {

// Removes DA exp(i omega t_k) from the signal; a real signal loses the line and
// its mirror at -omega (factor 2) unless the deciding frequency is 0.
void remove_term(stnaf& s, complexe DA, double omega, double deciding, complexe* TERMV) {
  // naf_ztpow yields sv z^(k+1), so the start factor is taken one step early, at T0 - XH; entry k
  // then falls on T0 + k XH.
  const complexe sv = i_compl_mul(DA, i_compl_expi({omega * (s.T0 - s.XH), 0}));
  const complexe z = i_compl_expi({omega * s.XH, 0});
  naf_ztpow(s.KTABS, 64, TERMV, z, sv);
  if (s.ICPLX == 1) {
    for (int k = 0; k <= s.KTABS; ++k) i_compl_psub(&s.SIGNAL[k], &TERMV[k]);
  } else {
    // At frequency 0 the line is its own mirror, so it is taken off once.
    const double c = deciding == 0 ? 1 : 2;
    for (int k = 0; k <= s.KTABS; ++k) s.SIGNAL[k].re -= c * TERMV[k].re;
  }
}

void trace_amp(const stnaf& s, int k) {
  const complexe a = s.AMP[k];
  fprintf(s.TRACE, " %g %g %g %g %g\n", s.FREQ[k], i_compl_module(a), a.re, a.im, std::atan2(a.im, a.re));
}

int gramsc(stnaf& s, double FNEW, double A, double B) {
  const int NF = s.NFOUND + 1;
  complexe* PS = zlk_new_array<complexe>(size_t(NF) + 1);
  // The scalar products come first, so a failed quadrature returns before FREQ, ORTHO, AMP or the
  // signal has changed.
  for (int K = 1; K <= s.NFOUND; ++K)
    if (!naf_proscaa(s, s.FREQ[K], FNEW, &PS[K])) {
      delete[] PS;
      return 0;
    }
  PS[NF] = {1, 0};
  s.FREQ[NF] = FNEW;
  complexe** O = s.ORTHO;
  for (int K = 1; K <= s.NFOUND; ++K)
    for (int I = K; I <= s.NFOUND; ++I)
      for (int J = 1; J <= I; ++J) {
        const complexe t = i_compl_mul(i_compl_mul(i_compl_conj(&O[I][J]), O[I][K]), PS[J]);
        O[NF][K] = i_compl_sub(O[NF][K], t);
      }
  O[NF][NF] = {1, 0};
  complexe ZDIV = {0, 0};
  // The new vector is orthogonal to the earlier exponentials, so its product with e_FNEW is its
  // own squared norm. For the first term this is 1, and COEF is simply A + iB.
  for (int K = 1; K <= NF; ++K) ZDIV = i_compl_add(ZDIV, i_compl_mul(i_compl_conj(&O[NF][K]), PS[K]));
  double DIV = std::sqrt(i_compl_module(ZDIV));
  if (s.IPRNAF == 1) fprintf(s.TRACE, "ZDIV= %g+i%g DIV=%g\n", ZDIV.re, ZDIV.im, DIV);
  for (int K = 1; K <= NF; ++K) i_compl_pdivdoubl(&O[NF][K], &DIV);
  const complexe COEF = {A / DIV, B / DIV};
  complexe* TERMV = zlk_new_array<complexe>(size_t(s.KTABS) + 1);
  // The new orthonormal vector is a mix of all exponentials found so far, so the earlier
  // amplitudes change too. FNEW, not FREQ[K], decides the factor 2 for the whole vector.
  for (int K = 1; K <= NF; ++K) {
    const double omega = s.FREQ[K] / s.TURNUNIT;
    const complexe DA = i_compl_mul(O[NF][K], COEF);
    s.AMP[K] = i_compl_add(s.AMP[K], DA);
    if (s.IPRNAF == 1) trace_amp(s, K);
    remove_term(s, DA, omega, FNEW, TERMV);
  }
  delete[] TERMV;
  delete[] PS;
  return 1;
}

// Used for a frequency already in the table: the residual's projection is added to that one
// amplitude and removed from the signal, with ORTHO left as it is.
void modfre(stnaf& s, int SAMEIDX, double A, double B) {
  const double omega = s.FREQ[SAMEIDX] / s.TURNUNIT;
  const complexe DA = {A, B};
  fprintf(s.TRACE, "CORRECTION DE  IFR = %d AMPLITUDE  = %g", SAMEIDX, i_compl_module(DA));
  s.AMP[SAMEIDX] = i_compl_add(s.AMP[SAMEIDX], DA);
  if (s.IPRNAF == 1) {
    const complexe a = s.AMP[SAMEIDX];
    fprintf(s.TRACE, " %+-20.15E %+-20.15E %+-20.15E %+-20.15E %+-20.15E\n", s.FREQ[SAMEIDX], i_compl_module(a),
            a.re, a.im, std::atan2(a.im, a.re));
  }
  complexe* TERMV = zlk_new_array<complexe>(size_t(s.KTABS) + 1);
  remove_term(s, DA, omega, s.FREQ[SAMEIDX], TERMV);
  delete[] TERMV;
}

struct t_first_variant {
  stnaf& s;
  void inifre() { naf_inifre(s); }
  void frefin(double* FR, double* A, double* B, double* AMOD, double STEP0, double EPS) {
    naf_frefin(s, FR, A, B, AMOD, STEP0, EPS);
  }
  // The :: is needed: inside the struct the plain name would find this member instead of the
  // function.
  bool gramsc(double FR, double A, double B) { return ::gramsc(s, FR, A, B) != 0; }
  void modfre(int i, double A, double B) { ::modfre(s, i, A, B); }
};

}  // namespace

int naf_mftnaf(stnaf& s, int NWANT, double EPS) {
  t_first_variant v{s};
  return naf_passes(s, NWANT, EPS, v);
}
