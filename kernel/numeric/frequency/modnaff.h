// Frequency analysis of a sampled signal (NAFF): the analysis record's set-up,
// the windowed projections and the refinement of one frequency, and the main
// loop that finds, orthonormalises and removes one term after the other.
// Frequencies are in turn units: nu stands for exp(i nu t / TURNUNIT).
#pragma once
#include <cstdint>
#include <cstdio>
#include "coef/coef_numtypes.h"
#include "runtime/records/records.h"

// ---- record and set-up ----

// Allocates FREQ, AMP, ORTHO, SIGNAL and WEIGHT for NTERM terms and KTABS+1
// samples, sets MACHEPS, TURNUNIT and FREQSTEP and fills the weights. A window
// below -1 is error 770 and arrays that cannot be held error 768: 0 then, and
// nothing is left allocated.
int naf_initnaf(stnaf& s);
// The same with FREQ, AMP and SIGNAL left to the caller.
int naf_initnaf_notab(stnaf& s);
// Frees what the matching initialisation allocated and what is left of WINDOWS.
void naf_cleannaf(stnaf& s);
void naf_cleannaf_notab(stnaf& s);
// The window weights of the KTABS+1 samples (IW 0, p >= 1 or -1).
void naf_iniwin(stnaf& s, double* weights);
// Terms 1..NTERM and NFOUND cleared; the samples are not touched.
void naf_inifre(stnaf& s);
// out[k] = s z^(k+1), k = 0..N, by blocks of N1 (at most 64) values: no value
// is the end of more than N1-1 successive products by z.
void naf_ztpow(int N, int N1, complexe* out, complexe z, complexe s);

// Bytes of the script-sized work arrays of one analysis, summed in 64 bits.
struct t_naf_bytes {
  uint64_t bytes = 0;
  bool overflow = false;
  void add(uint64_t count, uint64_t size);
  void add(uint64_t rows, uint64_t cols, uint64_t size);
  // Error 768 when the sum overflowed or cannot be held in memory.
  bool check() const;
};
// Error 768 for an allocation of the given byte count that failed.
void naf_nomemory(uint64_t bytes);
// Error 770 when the window cannot be computed (IW below -1).
bool naf_windowok(int32_t iw);

// ---- projections and refinement ----

// Composite 7-point Newton-Cotes mean of z[0..N] times h*N: 1, or 0 with error
// 347 and out = 0 when N is not a positive multiple of 6.
int naf_zardyd(const complexe* z, int N, double h, complexe* out);
// out[k] = weights[k] (samples[k] s z^(k+1)), by blocks of N1.
void naf_ztpow2(int N, int N1, complexe* out, const complexe* samples, const double* weights, complexe z,
                complexe s);
// out[k] = weights[k] s z^(k+1).
void naf_ztpow2a(stnaf& st, int N, int N1, complexe* out, const double* weights, complexe z, complexe s);
// out[k] = (weights[k] (k XH + T0)) (samples[k] s z^(k+1)).
void naf_ztder(int N, int N1, complexe* out, const complexe* samples, const double* weights, complexe z,
               complexe s, double T0, double XH);
// Windowed projection Z of SIGNAL on exp(i nu t): its parts and modulus; 0
// without writing them when the quadrature fails.
int naf_profre(stnaf& s, double nu, double* A, double* B, double* AMOD);
// The projection and the derivative of its squared modulus in omega.
void naf_proder(stnaf& s, double nu, double* DER, double* A, double* B, double* AMOD);
// Windowed scalar product <e_nu1, e_nu2>; 0 when the quadrature fails.
int naf_proscaa(stnaf& s, double nu1, double nu2, complexe* out);
// |Z(nu)| and its derivative; both leave Re Z, Im Z in AMPRE, AMPIM.
double naf_func(stnaf& s, double nu);
double naf_funcp(stnaf& s, double nu);
// Parabolic search of the maximum of naf_func near X, from the step STEP0 to
// the precision max(EPS, 2^-26); REFSTAT tells how it ended.
void naf_maxiqua(stnaf& s, double X, double STEP0, double EPS, double* XOUT, double* YOUT, int IPRT, FILE* f);
// Secant search of a zero of naf_funcp near X.
void naf_secantes(stnaf& s, double X, double STEP0, double EPS, double* XOUT, int IPRT, FILE* f);
// Refines FR in place and gives the projection at the refined frequency.
void naf_frefin(stnaf& s, double* FR, double* A, double* B, double* AMOD, double STEP0, double EPS);

// ---- the analysis ----

// Finds up to NWANT terms (or the windows' counts) at precision EPS: 1, or 0
// when a scalar product fails; NWANT above NTERM is error 346. No more than
// NTERM terms are ever added.
int naf_mftnaf(stnaf& s, int NWANT, double EPS);
// Traces entries 0, step, 2 step, ... <= N of a table at trace level 1.
void naf_prtabs(stnaf& s, int N, const complexe* table, int step);
// The largest power of two not above n (n >= 1); 0 for 0 and 1 for n < 0.
void naf_puiss2(int n, int* p);
