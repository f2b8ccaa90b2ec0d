// Rational fractions (kind 15): the entries the coefficient table and the
// coefficient front door reach.
#pragma once
#include "runtime/coef.h"
#include "coef/coef_reptypes.h"
#include "coef/coef_numtypes.h"

class t_cctx;
class t_troncworkstack;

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
