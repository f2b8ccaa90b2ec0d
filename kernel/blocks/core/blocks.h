// Homogeneous (kind 5), d'Alembert (kind 6) and Fourier (kind 16) blocks: the
// entries the coefficient table and the coefficient front door reach.
#pragma once
#include "runtime/records/records.h"
#include "coef/coef_reptypes.h"
#include "coef/coef_numtypes.h"
#include "coef/hcoef.h"
#include "series/recpoly/recpoly.h"
#include "blocks/core/cf.h"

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

Hpoly copyhomogene(Hpoly);
HDALcoef HDALcopy(HDALcoef);
void h_freePoly(Hpoly*);
void HDALannulcoef(HDALcoef*);
// The value in the block representation (mode 4).
void zlk_homog_coef(coef* c);

// The entries through which a number meets a homogeneous or d'Alembert block.
#define ZLK_COEFNUM_BLOCK_ENTRIES(A, M, MON, D, E)                                                 \
  A(Hcoef_add_cst_homog) A(Hcoef_add_homog_cst) A(Hcoef_add_cst_hdal) A(Hcoef_add_hdal_cst)        \
  A(Hcoef_mulnotr_cst_homog) A(Hcoef_mulnotr_homog_cst)                                            \
  A(Hcoef_mulnotr_cst_hdal) A(Hcoef_mulnotr_hdal_cst)                                              \
  M(Hcoef_multr_cst_homog) M(Hcoef_multr_homog_cst) M(Hcoef_multr_cst_hdal) M(Hcoef_multr_hdal_cst) \
  MON(Hcoef_multrmon_cst_homog) MON(Hcoef_multrmon_homog_cst) MON(Hcoef_multrmon_cst_hdal)         \
  MON(Hcoef_multrmon_hdal_cst)                                                                     \
  D(Hcoef_div_cstcoef)                                                                             \
  E(Hcoef_division_euclid_homog_cst) E(Hcoef_division_euclid_hdal_cst)
// The entries through which a number meets a Fourier block.
#define ZLK_COEFNUM_FOURIER_ENTRIES(A, E)                                                          \
  A(cf_add_cstcf) A(cf_add_cfcst) A(cf_mulnotr_cstcf) A(cf_mulnotr_cfcst)                          \
  E(cf_division_euclid)

ZLK_COEFNUM_BLOCK_ENTRIES(ZLK_ARITH_ENTRY, ZLK_MULTR_ENTRY, ZLK_MULTRMON_ENTRY, ZLK_DIV_ENTRY, ZLK_EUCLID_ENTRY)
ZLK_COEFNUM_FOURIER_ENTRIES(ZLK_ARITH_ENTRY, ZLK_EUCLID_ENTRY)
