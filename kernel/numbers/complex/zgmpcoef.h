// The exact complex kinds: Gaussian GMP integers (kind 23) and complex GMP
// rationals (kind 19), each in a heap cell of its own. As coefficients they
// are always in normal form: the imaginary part is never zero, and kind 19
// always has a denominator other than 1.
#pragma once
#include <cstdio>
#include <gmp.h>
#include "runtime/records/records.h"
#include "coef/coef_numtypes.h"

class t_zlk_filebuf;

void coefzintmp_vtable_init();
void coefzratmp_vtable_init();

inline t_zintmp* zintmpof(const coef& c) { return coef_ptr<t_zintmp*>(c); }
inline t_zratmp* zratmpof(const coef& c) { return coef_ptr<t_zratmp*>(c); }

// re + i*im from machine integers, normalised.
coef zintmp_zint2coef(int re, int im);
// a/b + i*c/d, canonicalised and normalised; a zero denominator is run-time error 302.
coef zratmp_numdencplx2coef(long long a, long long b, long long c, long long d);

// Whether a coefficient of one of the exact kinds (0, 22, 18, 23, 19).
bool zgmp_isexact(const coef& c);

// Series-file records: binary and formatted, checked on reading (a zero
// denominator fails, anything else is canonicalised and normalised).
// The binary file form of one number (also one block element): real part then
// imaginary part, as their real kinds write them; true when both were
// transferred (a zero denominator fails a complex rational).
bool save(const t_zintmp& x, FILE* f);
bool load(t_zintmp& x, FILE* f);
bool load(t_zintmp& x, t_zlk_filebuf& b);
bool save(const t_zratmp& x, FILE* f);
bool load(t_zratmp& x, FILE* f);
bool load(t_zratmp& x, t_zlk_filebuf& b);
int zintmp_savecoef(const coef* c, FILE* f);
int zintmp_loadcoef(coef* c, FILE* f);
int zratmp_savecoef(const coef* c, FILE* f);
int zratmp_loadcoef(coef* c, FILE* f);
int zintmp_saveF(const coef* c, FILE* f, int nexp, int ncol, int* exps);
coef zintmp_loadF(FILE* f, int n, int* exps, int* status);
int zratmp_saveF(const coef* c, FILE* f, int nexp, int ncol, int* exps);
coef zratmp_loadF(FILE* f, int n, int* exps, int* status);

class t_cctx;
struct SCSCP_stFileclient;
int export_openmath(t_cctx* ctx, const t_zintmp& z, SCSCP_stFileclient** client, bool multivariate);
int export_openmath(t_cctx* ctx, const t_zratmp& z, SCSCP_stFileclient** client, bool multivariate);
