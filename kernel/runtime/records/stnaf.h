// Frequency-analysis settings, work arrays and results of one analysis. The
// context holds one record and copies it byte for byte.
#pragma once
#include <cstdint>
#include <cstdio>

struct complexe;
struct list_fenetre_naf;

struct stnaf {
  FILE* TRACE;         // trace lines of the analysis
  double MACHEPS;      // 2^-52
  int32_t NTERM;       // capacity in terms; FREQ, AMP, ORTHO indexed 1..NTERM
  int32_t KTABS;       // index of the last sample
  int32_t NFOUND;      // terms found
  int32_t ICPLX;       // _naf_icplx: 1 complex signal, 0 real
  int32_t IW;          // _naf_iw: window
  int32_t ISEC;        // _naf_isec: secant refinement
  int32_t REFSTAT;     // outcome of the last refinement search
  int32_t IPRNAF;      // _naf_iprt: trace level -1..2
  double* FREQ;        // frequencies found
  complexe* AMP;       // their amplitudes
  complexe** ORTHO;    // rows of the orthonormalisation
  complexe* SIGNAL;    // samples, then the residual
  double DTOUR;        // _naf_dtour: one turn in the frequency unit
  double TURNUNIT;     // DTOUR / (2 pi)
  double FREQSTEP;     // DTOUR / (KTABS XH)
  double XH;           // sampling step
  double T0;           // time of sample 0
  double TOL;          // _naf_tol: tolerance between frequencies
  int32_t TP;          // _naf_tp: time-polynomial degree
  double DNEPS;        // divisor of the refinement precision
  int32_t NULIN;       // _naf_nulin: header lines skipped in data files
  int32_t NULIN_PAD;   // unnamed, cleared with the other counters
  list_fenetre_naf* WINDOWS;
  double AMPRE;
  double AMPIM;
  double* WEIGHT;
};

// Sets the settings and counters to their defaults; AMPRE, AMPIM and WEIGHT
// are left as they are.
void naf_init(stnaf* naf);
