// What the coefficient layer calls of the series, block, fraction, Fourier,
// number and division code. Included by this layer's sources only.
#pragma once
#include <cstddef>
#include <cstdio>
#include "coef/coef_reptypes.h"
#include "coef/coefvtable.h"
#include "coef/division.h"
#include "numbers/dblcoef_text.h"

#include "series/troncwork.h"

// Zero entries of the arithmetic rows.
coef Paddzerocoef(t_cctx*, coef*, int, coef*, int, int);
coef Paddcoefzero(t_cctx*, coef*, int, coef*, int, int);
coef Pmulzerocoef(t_cctx*, coef*, int, coef*, int, int);
coef Pmulcoefzero(t_cctx*, coef*, int, coef*, int, int);
coef Pmultrzerocoef(t_cctx*, coef*, int, coef*, int, t_troncworkstack const*, int);
coef Pmultrcoefzero(t_cctx*, coef*, int, coef*, int, t_troncworkstack const*, int);
coef Mmultrcoef_zero(t_cctx*, coef*, int, coef*, int, troncmon const*, int);
void fmaccnotr_default(t_cctx*, coef*, coef&, int, coef&, int, int);
void fmacctr_default(t_cctx*, coef*, coef&, int, coef&, int, t_troncworkstack const*, int);
void fmacctrmon_default(t_cctx*, coef*, coef*, int, coef*, int, troncmon const*, int);
// Representation conversions and truncation in eps.
void pleintocreu(coef* c, int keep);
void creutoplein(coef* c, int keep);
coef ajtrcst(t_cctx*, coef);
coef sptrcst(t_cctx*, coef);

// Rational fractions.
coef cdiv_mulnotr_divcoef(t_cctx*, coef*, int, coef*, int, int);
coef cdiv_mulnotr_coefdiv(t_cctx*, coef*, int, coef*, int, int);
coef cdiv_multr_divcoef(t_cctx*, coef*, int, coef*, int, t_troncworkstack const*, int);
coef cdiv_multr_coefdiv(t_cctx*, coef*, int, coef*, int, t_troncworkstack const*, int);
coef cdiv_div_cdiv_coef_coef(t_cctx*, coef*, int, coef*, int);
coef cdiv_div_coef_cdiv_coef(t_cctx*, coef*, int, coef*, int);
divisor cdiv_copy(divisor);
void cdiv_deleteall(divisor);
void cdiv_stat(divisor, t_statcount*, t_statcount*, t_statcount*, t_statcount*);
coef cdiv_powerpos(t_cctx*, divisor, int keep, unsigned int n);
coef exponentiation_c2_numcplx(coef*, coef*);
coef angmul_an_error(t_cctx*, coef*, int, t_variable const*, t_tableau*, t_variable const*, int);
coef cherchecoef_ang_error(coef*, list_varval*, int);
coef resultant_coef_multivariate_samevar(t_cctx*, coef const*, int, int, coef const*, int, int);

// Fourier blocks.
coef cf_mulnotr_cfcoef(t_cctx*, coef*, int, coef*, int, int);
coef cf_mulnotr_coefcf(t_cctx*, coef*, int, coef*, int, int);
coef cf_multr_cfcoef(t_cctx*, coef*, int, coef*, int, t_troncworkstack const*, int);
coef cf_multr_coefcf(t_cctx*, coef*, int, coef*, int, t_troncworkstack const*, int);
coef cf_div_cf_coef_coef(t_cctx*, coef*, int, coef*, int);
coef cf_div_coef_cf_coef(t_cctx*, coef*, int, coef*, int);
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

// Division entries of other layers.
coef coef_div_polp_coef(t_cctx*, coef*, int, coef*, int);
coef homog_div_coef(t_cctx*, coef*, int, coef*, int);
coef hdal_div_coef(t_cctx*, coef*, int, coef*, int);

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
