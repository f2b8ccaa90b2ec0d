// The second variant of the frequency analysis: each frequency carries TP+1
// basis functions t^k exp(i nu t / TURNUNIT), so every term's amplitude is a
// polynomial of degree TP in time. The search of each frequency is the first
// variant's; the projections, the Gram-Schmidt step and the removal work on
// the blocks of TP+1 basis vectors.
#pragma once
#include <cstdint>
#include <cstdio>
#include "coef/coef_numtypes.h"

struct list_fenetre_naf;

// The fields of stnaf up to WINDOWS, in order, then the variant's arrays.
struct stnaf2 {
  FILE* TRACE;
  double MACHEPS;
  int32_t NTERM;
  int32_t KTABS;
  int32_t NFOUND;
  int32_t ICPLX;
  int32_t IW;
  int32_t ISEC;
  int32_t REFSTAT;
  int32_t IPRNAF;
  double* FREQ;      // FREQ[1..NTERM], the caller's
  complexe** AMP;    // AMP[j][0..TP], rows 1..NTERM, the caller's
  complexe** ORTHO;  // NB x NB, NB = NTERM (TP+1) + 1: column c is orthonormal vector c
  complexe* SIGNAL;  // the caller's samples, then the residual
  double DTOUR;
  double TURNUNIT;
  double FREQSTEP;
  double XH;
  double T0;
  double TOL;
  int32_t TP;
  double DNEPS;
  int32_t NULIN;
  int32_t NULIN_PAD;
  list_fenetre_naf* WINDOWS;
  complexe* WORK;  // per-sample products of the current projection
  double* TIMES;   // T0 + k XH
  double* WEIGHT;
  complexe* GRAMTAB;  // NB x (TP+1): the scalar products of a new frequency's basis vectors
};

// The side of ORTHO, NTERM (TP+1) + 1, in 64 bits.
uint64_t naf2_orthoside(const stnaf2& s);
// Allocates ORTHO, WEIGHT, TIMES and WORK and fills the weights and times: 1,
// or 0 after error 770 (window below -1) or 768 (arrays that cannot be held).
int naf2_initnaf_notab(stnaf2& s);
void naf2_cleannaf_notab(stnaf2& s);
void naf2_iniwin(stnaf2& s);
void naf2_inifre(stnaf2& s);
void naf2_prtabs(stnaf2& s, int N, const complexe* table, int step);
// As naf_mftnaf: 1, or 0 after error 346.
int naf2_mftnaf(stnaf2& s, int NWANT, double EPS);

// Windowed projections over the samples f, one exponential per sample.
int naf2_proffnu(stnaf2& s, const complexe* f, double nu, const double* times, complexe& Z);
int naf2_PROFFNUTP(stnaf2& s, const complexe* f, double nu, int p, const double* times, complexe& Z);
int naf2_PRODERFFNU(stnaf2& s, const complexe* f, double nu, const double* times, complexe& Z);
void naf2_DERMODFFNU(stnaf2& s, const complexe* f, double nu, const double* times, double& DER);
// The windowed mean of t^p (exactly 1 for p = 0).
void naf2_PROTP(stnaf2& s, int p, const double* times, complexe& Z);
// <t^0 e_nu2, t^p e_nu1>.
int naf2_PRONUTP(stnaf2& s, double nu1, double nu2, int p, const double* times, complexe& Z);
double naf2_func(stnaf2& s, double nu);
double naf2_funcp(stnaf2& s, double nu);
void naf2_frefin(stnaf2& s, double* FR, double* A, double* B, double* AMOD, double STEP0, double EPS);
void naf2_GRAM(stnaf2& s, double FNEW);
void naf2_PROJGRAM(stnaf2& s, int IFR, double A, double B);
void naf2_gramsc(stnaf2& s, double FNEW, double A, double B);
void naf2_MODFRE(stnaf2& s, int SAMEIDX, double A, double B);
