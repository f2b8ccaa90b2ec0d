// The signatures of the cells through which a number meets a representation
// (a block, a fraction, a Fourier block): each owner declares its entries
// with these, from its own list of names.
#pragma once
#include "runtime/records/records.h"

class t_cctx;
class t_troncworkstack;
struct troncmon;

#define ZLK_ARITH_ENTRY(n) coef n(t_cctx*, coef*, int, coef*, int, int);
#define ZLK_MULTR_ENTRY(n) coef n(t_cctx*, coef*, int, coef*, int, t_troncworkstack const*, int);
#define ZLK_MULTRMON_ENTRY(n) coef n(t_cctx*, coef*, int, coef*, int, troncmon const*, int);
#define ZLK_DIV_ENTRY(n) coef n(t_cctx*, coef*, int, coef*, int);
#define ZLK_EUCLID_ENTRY(n) coef n(t_cctx*, coef const*, coef const*, coef*);
