// Homogeneous (kind 5), d'Alembert (kind 6) and Fourier (kind 16) blocks: the
// entries the coefficient table and the coefficient front door reach.
#pragma once
#include "runtime/coef.h"
#include "coef/coef_reptypes.h"
#include "coef/coef_numtypes.h"
#include "coef/hcoef.h"

class t_cctx;
class t_troncworkstack;

coef homog_div_coef(t_cctx*, coef*, int, coef*, int);
coef hdal_div_coef(t_cctx*, coef*, int, coef*, int);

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

Hpoly copyhomogene(Hpoly);
HDALcoef HDALcopy(HDALcoef);
void h_freePoly(Hpoly*);
void HDALannulcoef(HDALcoef*);
// The value in the block representation (mode 4).
void zlk_homog_coef(coef* c);
