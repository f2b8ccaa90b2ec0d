// The signatures of the cells through which a number meets a representation,
// and stand-ins for those of representations not built yet, for their owners'
// placeholder files: a script reaches them, so each reports run-time error 473
// naming itself, frees the operands handed over and gives zero.
#pragma once
#include "runtime/coef.h"
#include "runtime/zlk_placeholder.h"

class t_cctx;
class t_troncworkstack;
struct troncmon;

#define ZLK_ARITH_ENTRY(n) coef n(t_cctx*, coef*, int, coef*, int, int);
#define ZLK_MULTR_ENTRY(n) coef n(t_cctx*, coef*, int, coef*, int, t_troncworkstack const*, int);
#define ZLK_MULTRMON_ENTRY(n) coef n(t_cctx*, coef*, int, coef*, int, troncmon const*, int);
#define ZLK_DIV_ENTRY(n) coef n(t_cctx*, coef*, int, coef*, int);
#define ZLK_EUCLID_ENTRY(n) coef n(t_cctx*, coef const*, coef const*, coef*);

coef coefnum_mixed_refuse(const char* name, coef* a, int ka, coef* b, int kb);
coef coefnum_mixed_refuse_euclid(const char* name);

#define ZLK_P_ARITH(n) \
  ZLK_PLACEHOLDER coef n(t_cctx*, coef* a, int ka, coef* b, int kb, int) { return coefnum_mixed_refuse(#n, a, ka, b, kb); }
#define ZLK_P_MULTR(n)                                                                  \
  ZLK_PLACEHOLDER coef n(t_cctx*, coef* a, int ka, coef* b, int kb, t_troncworkstack const*, int) { \
    return coefnum_mixed_refuse(#n, a, ka, b, kb);                                      \
  }
#define ZLK_P_MULTRMON(n)                                                               \
  ZLK_PLACEHOLDER coef n(t_cctx*, coef* a, int ka, coef* b, int kb, troncmon const*, int) { \
    return coefnum_mixed_refuse(#n, a, ka, b, kb);                                      \
  }
#define ZLK_P_DIV(n) \
  ZLK_PLACEHOLDER coef n(t_cctx*, coef* a, int ka, coef* b, int kb) { return coefnum_mixed_refuse(#n, a, ka, b, kb); }
#define ZLK_P_EUCLID(n) \
  ZLK_PLACEHOLDER coef n(t_cctx*, coef const*, coef const*, coef*) { return coefnum_mixed_refuse_euclid(#n); }
