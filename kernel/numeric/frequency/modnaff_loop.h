// The main loop both frequency-analysis variants share, over their record R:
// the coarse frequency of the windowed FFT and the passes over the windows.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdio>
#include "numeric/fft/fft.h"
#include "numeric/frequency/list_fenetre_naf.h"
#include "numeric/frequency/modnaff_search.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

// A window bound as an index of the FFT grid: truncated toward zero, held in
// [-lim, lim] before the conversion (a NaN index is 0).
inline int naf_gridindex(double bound, double step, int lim) {
  double v = std::trunc(bound / step);
  if (std::isnan(v)) return 0;
  return int(std::clamp(v, -double(lim) - 1, double(lim) + 1));
}

// The coarse frequency of the largest line of the first KTABS2 windowed samples
// in the band IFRMIN..IFRMAX of the FFT grid (IFRMIN = KTABS2: the whole grid).
template <class R>
double naf_coarse(R& s, int IFRMIN, int IFRMAX, double FREFO2, int KTABS2) {
  double* TAB = zlk_new_array<double>(size_t(2) * KTABS2);
  double* RTAB = zlk_new_array<double>(size_t(KTABS2));
  if (s.IPRNAF == 1) fprintf(s.TRACE, "KTABS2= %d  FREFO2= %g\n", KTABS2, FREFO2);
  for (int i = 0; i < KTABS2; ++i) {
    TAB[2 * i] = s.SIGNAL[i].re * s.WEIGHT[i];
    TAB[2 * i + 1] = s.SIGNAL[i].im * s.WEIGHT[i];
  }
  naf_four1(TAB - 1, KTABS2, -1);
  for (int i = 0; i < KTABS2; ++i)
    RTAB[i] = std::sqrt(TAB[2 * i] * TAB[2 * i] + TAB[2 * i + 1] * TAB[2 * i + 1]) / KTABS2;
  delete[] TAB;
  int IFR, INDX;
  if (IFRMIN == KTABS2) {
    INDX = naf_maxx(KTABS2 - 1, RTAB);
    IFR = INDX + 1 > KTABS2 / 2 ? INDX - KTABS2 : INDX;
  } else if (IFRMIN >= 0) {
    IFR = INDX = IFRMIN + naf_maxx(IFRMAX - IFRMIN, RTAB + IFRMIN);
  } else if (IFRMAX < 0) {
    IFR = IFRMIN + naf_maxx(IFRMAX - IFRMIN, RTAB + KTABS2 + IFRMIN);
    INDX = KTABS2 + IFR;
  } else {
    const int J = IFRMIN + naf_maxx(-IFRMIN - 1, RTAB + KTABS2 + IFRMIN);
    const int P = naf_maxx(IFRMAX, RTAB);
    if (RTAB[KTABS2 + J] > RTAB[P]) {
      IFR = J;
      INDX = KTABS2 + J;
    } else {
      IFR = INDX = P;
    }
  }
  const double FR = IFR * FREFO2;
  if (s.IPRNAF == 1)
    fprintf(s.TRACE, "IFRMIN=%d IFRMAX=%d IFR=%d FR=%g RTAB=%g INDX=%d KTABS2=%d\n", IFRMIN, IFRMAX, IFR, FR,
            RTAB[INDX], INDX, KTABS2);
  delete[] RTAB;
  return FR;
}

// The passes over the windows (one pass over the whole grid without them). V
// gives the variant's inifre(), frefin(FR, A, B, AMOD, STEP0, EPS), gramsc(FR,
// A, B) -> bool and modfre(i, A, B). A new line that would pass NTERM ends the
// pass: the term arrays have NTERM rows.
template <class R, class V>
int naf_passes(R& s, int NWANT, double EPS, V& v) {
  if (NWANT > s.NTERM) {
    zlk_runerror(346, NWANT, s.NTERM);
    return 0;
  }
  const double STEP0 = std::fabs(s.FREQSTEP) / 3;
  v.inifre();
  int KTABS2;
  naf_puiss2(s.KTABS + 1, &KTABS2);
  const double FREFO2 = s.FREQSTEP * s.KTABS / KTABS2;
  const int lim = KTABS2 / 2 - 1;
  do {
    int IFRMIN = KTABS2, IFRMAX = KTABS2, count = NWANT;
    if (s.WINDOWS) {
      count = s.WINDOWS->nterms;
      IFRMIN = naf_gridindex(s.WINDOWS->fmin, FREFO2, lim);
      IFRMAX = naf_gridindex(s.WINDOWS->fmax, FREFO2, lim);
      if (IFRMIN > IFRMAX) std::swap(IFRMIN, IFRMAX);
      IFRMIN = std::clamp(IFRMIN, -lim, lim);
      IFRMAX = std::clamp(IFRMAX, -lim, lim);
    }
    for (int i = 1; i <= count; ++i) {
      double FR = naf_coarse(s, IFRMIN, IFRMAX, FREFO2, KTABS2);
      double A = 0, B = 0, AMOD = 0;
      v.frefin(&FR, &A, &B, &AMOD, STEP0, EPS);
      int SAMEIDX = 0;
      const int VERDICT = naf_closeness(s, FR, s.TOL, &SAMEIDX);
      if (VERDICT == 0) break;
      if (VERDICT == 1) {
        if (s.NFOUND >= s.NTERM) break;
        if (!v.gramsc(FR, A, B)) return 0;
        ++s.NFOUND;
      } else {
        v.modfre(SAMEIDX, A, B);
      }
      if (std::isnan(FR)) break;
    }
    if (s.WINDOWS) {
      list_fenetre_naf* next = s.WINDOWS->next;
      s.WINDOWS->next = nullptr;
      delete_list_fenetre_naf(s.WINDOWS);
      s.WINDOWS = next;
    }
  } while (s.WINDOWS);
  return 1;
}
