// What the coefficient layer calls of the series, block, fraction, Fourier,
// number and division code. Included by this layer's sources only.
#pragma once
#include <cstddef>
#include <cstdio>
#include "coef/coef_reptypes.h"
#include "coef/coefvtable.h"
#include "coef/division.h"
#include "series/troncwork.h"


// Representation conversions and truncation in eps.
void pleintocreu(coef* c, int keep);
void creutoplein(coef* c, int keep);
coef ajtrcst(t_cctx*, coef);
coef sptrcst(t_cctx*, coef);

// Rational fractions.
divisor cdiv_copy(divisor);
void cdiv_deleteall(divisor);
void cdiv_stat(divisor, t_statcount*, t_statcount*, t_statcount*, t_statcount*);
coef cdiv_powerpos(t_cctx*, divisor, int keep, unsigned int n);

// Fourier blocks.
fourcoef cf_copy(fourcoef);
void cf_delete(fourcoef);
void cf_stat(fourcoef, t_statcount*, t_statcount*, t_statcount*, t_statcount*);
// 1 when two descriptors have the same variables and degree ranges.
int fvd_cmp(const fourvardeg*, const fourvardeg*);

// Block series.
Hpoly copyhomogene(Hpoly);
HDALcoef HDALcopy(HDALcoef);
void h_freePoly(Hpoly*);
void HDALannulcoef(HDALcoef*);
void zlk_homog_coef(coef* c);


// Machine and interval numbers.
coef rat_pow_int(rationnel, int n);
coef zrat_pow_int(zrat*, int keep, int n);
void zquad_delete(zquad*);
void intdbl_delete(t_dbiasinterval*);
void zintdbl_delete(t_dcbiasinterval*);
void intquad_delete(t_ldbiasinterval*);
void zintquad_delete(t_ldcbiasinterval*);
void dBiasMidRad(double* mid, double* rad, const t_dbiasinterval* x);
void ldBiasMidRad(double* mid, double* rad, const t_ldbiasinterval* x);
double dBiasMid(const t_dbiasinterval* x);
double ldBiasMid(const t_ldbiasinterval* x);
int dBiasReadSRR(const char* text, double* lo, double* hi);
double coef2dbl(coef c);
int iscoefadbl(coef c);

zrat* zrat_cree(rationnel re, rationnel im);

// Sparse polynomials: same variable and the same terms, coefficients by egal_t_coef;
// cleaning applies a rule to every term coefficient, then drops the zero terms.
struct polynome;
int egal_t_polynome(const polynome& p, const polynome& q);
void polynome_clean(t_cctx* ctx, coef& p, coef (*rule)(t_cctx*, coef));

// Entries shared by the number kinds, and the default order entry.
void coef_vtable_init_coefnum_reel(int kind);
int egal_t_coef_default(coef const*, coef const*);
