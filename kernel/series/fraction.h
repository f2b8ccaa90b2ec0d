// Rational fractions (kind 15): the entries the coefficient table and the
// coefficient front door reach.
#pragma once
#include "runtime/coef.h"
#include "coef/coef_reptypes.h"
#include "coef/coef_numtypes.h"
#include "series/coefnum_mixed_placeholder.h"

// Declares the products, quotients, powers, copying, deletion and statistics of fractions, and
// lists by signature the entries that pair a fraction with a number.
class t_cctx;
class t_troncworkstack;

// Both operands are plain coef pointers, so the compiler accepts them swapped; only the name's
// suffix tells the order.
coef cdiv_mulnotr_divcoef(t_cctx*, coef*, int, coef*, int, int);
coef cdiv_mulnotr_coefdiv(t_cctx*, coef*, int, coef*, int, int);
coef cdiv_multr_divcoef(t_cctx*, coef*, int, coef*, int, t_troncworkstack const*, int);
coef cdiv_multr_coefdiv(t_cctx*, coef*, int, coef*, int, t_troncworkstack const*, int);
coef cdiv_div_cdiv_coef_coef(t_cctx*, coef*, int, coef*, int);
coef cdiv_div_coef_cdiv_coef(t_cctx*, coef*, int, coef*, int);
// From here on the divisor itself is passed, as coef2div takes it from a coef flagged BH_DIVISOR.
divisor cdiv_copy(divisor);
void cdiv_deleteall(divisor);
void cdiv_stat(divisor, t_statcount*, t_statcount*, t_statcount*, t_statcount*);
// n is unsigned: a negative exponent would convert to a huge one, so the sign must be dealt with
// before the call.
coef cdiv_powerpos(t_cctx*, divisor, int keep, unsigned int n);

// The entries through which a number meets a fraction.
#define ZLK_COEFNUM_FRACTION_ENTRIES(A, M, MON, D, E)                                              \
  A(cdiv_Padd_cstdiv) A(cdiv_Padd_divcst) A(cdiv_mulnotr_cstdiv) A(cdiv_mulnotr_divcst)            \
  M(cdiv_multr_cstdiv) M(cdiv_multr_divcst)                                                        \
  MON(cdiv_multrmon_cstdiv) MON(cdiv_multrmon_divcst)                                              \
  D(cdiv_div_cstdiv) D(cdiv_div_divcst)                                                            \
  E(cdiv_division_euclid)

// The list puts no separators between its items, so each macro passed here must expand to a
// complete declaration.
ZLK_COEFNUM_FRACTION_ENTRIES(ZLK_ARITH_ENTRY, ZLK_MULTR_ENTRY, ZLK_MULTRMON_ENTRY, ZLK_DIV_ENTRY, ZLK_EUCLID_ENTRY)
