// The context settings the coefficient layer reads, all in one place. Each
// function reads the context it is given, or the calling thread's current one;
// a thread with no context reads the start-up defaults.
#pragma once
#include <cstdio>
#include "coef/coefkind.h"
#include "runtime/records/records.h"

class t_cctx;
class t_troncwork;

int coef_cctx_getMode(const t_cctx* ctx);  // a t_eMODE index (5 POLPV, 6 POLYV)
bool coef_cctx_couldbeparallel(const t_cctx* ctx);
bool coef_cctx_getTronc(const t_cctx* ctx);  // a degree truncation is set
bool coef_cctx_isTruncatedVariableEps(const t_cctx* ctx);
const t_troncwork* coef_cctx_getTroncwork(const t_cctx* ctx);
const coef& coef_cctx_get1(t_cctx* ctx);
const coef& coef_cctx_getneg1(t_cctx* ctx);
double coef_cctx_getCleaneps(const t_cctx* ctx);
double coef_cctx_getCleaneps_quad(const t_cctx* ctx);
unsigned coef_cctx_getMpfrBitPrecision(const t_cctx* ctx);
int coef_cctx_getAffc(const t_cctx* ctx);
// Kind of the context's renderer on a stream: 0 plain text, 1 MathML, 2 TeX, 4 HTML.
int coef_cctx_getrenderkind(const t_cctx* ctx, FILE* f);
