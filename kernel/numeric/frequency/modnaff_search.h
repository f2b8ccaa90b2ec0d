// The steps both frequency-analysis variants share, over their record R (the
// fields of stnaf up to WINDOWS): block powers of an exponential, the searches
// of a maximum and of a zero, and the closeness test of a new frequency.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdio>
#include "coef/coef_numtypes.h"
#include "numbers/machine/machine.h"
#include "numeric/frequency/list_fenetre_naf.h"
#include "numeric/frequency/modnaff.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

// Calls put(k, s z^(k+1)) for k = 0..N: the first block by successive products
// by z, each later block (the last may be partial) as the first block times a
// power of z^B, B = min(N1, 64, N+1). A zero s gives zeros (z^B is the last
// value of the first block divided by s).
template <class P>
void naf_blockpowers(int N, int N1, complexe z, complexe s, P&& put) {
  if (N < 0) return;
  int B = std::min(N1, 64);
  if (N < B - 1) B = N + 1;
  if (B < 1) B = 1;
  if (s.re == 0 && s.im == 0) {
    for (int k = 0; k <= N; ++k) put(k, complexe{0, 0});
    return;
  }
  complexe first[64];
  first[0] = i_compl_mul(s, z);
  for (int k = 1; k < B; ++k) first[k] = i_compl_mul(first[k - 1], z);
  for (int k = 0; k < B; ++k) put(k, first[k]);
  const complexe ZB = i_compl_div(first[B - 1], s);
  complexe F = {1, 0};
  const int64_t total = int64_t(N) + 1;
  const int64_t nb = total / B;
  for (int64_t b = 1; b < nb; ++b) {
    F = i_compl_mul(F, ZB);
    for (int k = 0; k < B; ++k) put(int(b * B + k), i_compl_mul(first[k], F));
  }
  F = i_compl_mul(F, ZB);
  for (int64_t k = 0; k < total - nb * B; ++k) put(int(nb * B + k), i_compl_mul(first[k], F));
}

// The first index of the largest of v[0..n] (ties and NaN keep the earlier one).
inline int naf_maxx(int n, const double* v) {
  int best = 0;
  for (int i = 1; i <= n; ++i)
    if (v[i] > v[best]) best = i;
  return best;
}

// Parabolic search of the maximum of F near X (see naf_maxiqua).
template <class R, class F>
void naf_search_maximum(R& s, F&& func, double X, double STEP0, double EPS, double* XOUT, double* YOUT, int IPRT,
                        FILE* f) {
  const double MACHEPS = s.MACHEPS;
  const double EPSEFF = EPS < std::sqrt(MACHEPS) ? std::sqrt(MACHEPS) : EPS;
  if (IPRT >= 1) fputs(" ROUTINE DE RECHERCHE DU MAXIMUM :\n", f);
  double STEP = STEP0;
  int NSHIFT = 0, NSTEP = 0;
  s.REFSTAT = 0;
  double X2 = X, Y2 = func(X2);
  double X1 = X2 - STEP, X3 = X2 + STEP;
  double Y1 = func(X1);
  double Y3 = func(X3);
  double PREC = STEP;
  for (;;) {
    if (NSHIFT > 200 || NSTEP > 100) {
      s.REFSTAT = NSTEP > 100 ? 5 : STEP >= STEP0 ? 4 : 3;
      if (IPRT >= 0)
        fputs(s.REFSTAT == 5   ? " ERREUR FATALE\n"
              : s.REFSTAT == 4 ? "  PAS D''ENCADREMENT TROUVE\n"
                               : " OSCILLATION DE L''ENCADREMENT ?\n",
              f);
      PREC = STEP;
      break;
    }
    if (Y1 > Y2 || Y3 > Y2) {
      ++NSHIFT;
      if (Y1 > Y3) {
        X2 = X1;
        Y2 = Y1;
      } else {
        X2 = X3;
        Y2 = Y3;
      }
      X1 = X2 - STEP;
      X3 = X2 + STEP;
      Y1 = func(X1);
      Y3 = func(X3);
      continue;
    }
    const double D2 = Y2 - Y1, D1 = Y3 - Y2;
    const double CURV = std::fabs(0.5 * (D1 - D2) / (STEP * STEP));
    if (IPRT > 1) {
      if (std::sqrt(CURV) == 0)
        fprintf(f, "%12.8E %12.8E %25.16E %25.16E %25.16E INF\n", STEP, X2, Y1, Y2, Y3);
      else
        fprintf(f, "%12.8E %12.8E %25.16E %25.16E %25.16E %25.16E\n", STEP, X2, Y1, Y2, Y3,
                EPSEFF / std::sqrt(CURV));
    }
    const double YMAX = std::max(1.0, std::fabs(Y2));
    if (std::fabs(D2 - D1) < 2 * MACHEPS * YMAX) {
      s.REFSTAT = 2;
      if (IPRT >= 1) fputs(" PLATEAU DE LA FONCTION\n", f);
      PREC = STEP;
      break;
    }
    if (CURV < MACHEPS * YMAX) {
      s.REFSTAT = 1;
      if (IPRT >= 1) fputs("COURBE TROP PLATE\n", f);
      PREC = STEP;
      break;
    }
    if (std::sqrt(YMAX / CURV) * EPSEFF >= STEP) {
      if (IPRT >= 1) fputs("SORTIE AU SOMMET DE LA PARABOLE\n", f);
      PREC = std::sqrt(std::max(1.0, Y2) / CURV) * EPSEFF;
      break;
    }
    const double DX = STEP * 0.5 * (Y1 - Y3) / (D1 - D2);
    if (std::fabs(DX) < MACHEPS * std::max(1.0, std::fabs(X2))) {
      if (IPRT >= 1) fputs("CORRECTION MINUSCULE\n", f);
      PREC = STEP;
      break;
    }
    STEP = std::fabs(DX);
    if (DX > 0) {
      X1 = X2;
      Y1 = Y2;
      X2 = X2 + STEP;
      Y2 = func(X2);
      X3 = X2 + STEP;
      Y3 = func(X3);
    } else {
      X3 = X2;
      Y3 = Y2;
      X2 = X2 - STEP;
      Y2 = func(X2);
      X1 = X2 - STEP;
      Y1 = func(X1);
    }
    ++NSTEP;
  }
  *XOUT = X2;
  *YOUT = Y2;
  if (IPRT >= 1) {
    fprintf(f, "%12.8E %12.8E %12.8E\n", STEP, *XOUT, *YOUT);
    fprintf(f, " POSITION TROUVEE A %g PRES\n", PREC);
    if (std::fabs(Y3 - Y2) + std::fabs(Y2 - Y1) < 2 * MACHEPS * std::max(1.0, std::fabs(Y2)))
      fputs(" TROUVEE SOUS UN PLATEAU DE LA FONCTION\n", f);
  }
}

// Secant search of a zero of G near X (see naf_secantes).
template <class R, class G>
void naf_search_zero(R& s, G&& func, double X, double STEP0, double EPS, double* XOUT, int IPRT, FILE* f) {
  const double MACHEPS = s.MACHEPS;
  s.REFSTAT = 0;
  const double EPSEFF = MACHEPS >= EPS ? MACHEPS : EPS;
  if (std::fabs(STEP0) > EPSEFF && IPRT >= 1) fputs(" AMELIORATION PAR LES SECANTES\n", f);
  double A = X - STEP0, B = X;
  double FA = func(A);
  int NSTEP = 0;
  while (std::fabs(B - A) > EPSEFF) {
    const double FB = func(B), DF = FB - FA;
    if (IPRT > 1) {
      fprintf(f, "SEC: A=%g, B=%g, abs(B-A)=%g \n", A, B, std::fabs(B - A));
      fprintf(f, "SEC: F(A)=%g, F(B)=%g\n", FA, FB);
    }
    if (std::fabs(DF) <= MACHEPS) {
      s.REFSTAT = 2;
      if (IPRT >= 1)
        fputs("ECHEC DE LA METHODE DES SECANTES\n DIVISION PAR PRESQUEZERO\n ON CONTINUE AVEC LA VALEUR TROUVEE\n",
              f);
      *XOUT = B;
      return;
    }
    const double C = B + (A - B) * FB / DF;
    A = B;
    FA = FB;
    B = C;
    if (++NSTEP > 30) {
      s.REFSTAT = 3;
      if (IPRT >= 0)
        fputs("ECHEC DE LA METHODE DES SECANTES\n BEAUCOUP TROP D ITERATIONS\n ON CONTINUE AVEC LA VALEUR INITIALE\n",
              f);
      *XOUT = X;
      return;
    }
  }
  *XOUT = B;
  if (func(B - EPSEFF) * func(B + EPSEFF) > 0) s.REFSTAT = 1;
  if (IPRT == 1) {
    fprintf(f, "POSITION SECANTES %g TROUVEE A %g", *XOUT, EPSEFF);
    fputs(s.REFSTAT == 1 ? " SANS GARANTIE\n" : " AVEC GARANTIE\n", f);
    fprintf(f, "\n %19.9E %12.8E\n", STEP0, *XOUT);
  }
}

// 1: a new line; -1: the line *SAMEIDX found again; 0: too close to an earlier
// line without being it.
template <class R>
int naf_closeness(R& s, double FR, double TOL, int* SAMEIDX) {
  int VERDICT = 1;
  const double ECART = std::fabs(s.FREQSTEP);
  for (int i = 1; i <= s.NFOUND; ++i) {
    const double TEST = std::fabs(s.FREQ[i] - FR);
    if (!(TEST < ECART)) continue;
    if (TEST / ECART < TOL) {
      *SAMEIDX = i;
      if (s.IPRNAF > 0) fprintf(s.TRACE, "TEST/ECART = %g   ON CONTINUE\n", TEST / ECART);
      return -1;
    }
    VERDICT = 0;
    if (s.IPRNAF >= 0) {
      fprintf(s.TRACE, "TEST = %g ECART = %g \n", TEST, ECART);
      fprintf(s.TRACE, "FREQUENCE   FR = %g  TROP PROCHE  DE  %g\n", FR, s.FREQ[i]);
    }
  }
  return VERDICT;
}

// The window weights of the KTABS+1 samples into w (see naf_iniwin).
template <class R>
void naf_weights(const R& s, double* w) {
  const int N = s.KTABS;
  const double HALFSPAN = ((s.T0 + N * s.XH) - s.T0) / 2;
  if (s.IW == 0) {
    for (int k = 0; k <= N; ++k) w[k] = 1;
  } else if (s.IW >= 1) {
    const int p = s.IW;
    double WNORM = 1;
    for (int i = 1; i <= p; ++i) WNORM *= (2.0 / (i + p)) * i;
    for (int k = 0; k <= N; ++k) w[k] = WNORM * std::pow(1 + std::cos((k * s.XH - HALFSPAN) * (M_PI / HALFSPAN)), p);
  } else if (s.IW == -1) {
    w[0] = 0;
    w[N] = 0;
    for (int k = 1; k < N; ++k) {
      const double x = (k * s.XH - HALFSPAN) / HALFSPAN;
      w[k] = std::exp(-1 / (1 - x * x)) / 0.2219969080840397;
    }
  }
  if (s.IPRNAF == 1) {
    const int step = N < 21 ? 1 : N / 20;
    for (int k = 0; k <= N; k += step) fprintf(s.TRACE, "%20.3E\n", w[k] * 1000000);
  }
}

// Traces entries 0, step, 2 step, ... <= N of a table at trace level 1.
template <class R>
void naf_tracetable(const R& s, int N, const complexe* table, int step) {
  if (s.IPRNAF != 1) return;
  if (step < 1) step = 1;
  for (int64_t i = 0; i <= N; i += step)
    fprintf(s.TRACE, "%6d  %-+20.15E %-+20.15E\n", int(i), table[i].re, table[i].im);
}
