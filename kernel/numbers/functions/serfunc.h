// Truncated Taylor series of the usual functions in one variable, up to a given
// degree: each coefficient is a fraction of small integers or follows from an
// earlier one by an exact recurrence, in the number kind of the numeric mode
// (exact fractions in the rational modes). A negative degree is run-time error
// 440 naming the function, and gives zero.
#pragma once
#include "runtime/records/records.h"

class t_cctx;
class t_variable;

coef zlk_serie_Exp(t_cctx* ctx, t_variable* x, int n);
coef zlk_serie_Log(t_cctx* ctx, t_variable* x, int n);  // log(1 + x)
coef zlk_serie_Sin(t_cctx* ctx, t_variable* x, int n);
coef zlk_serie_Cos(t_cctx* ctx, t_variable* x, int n);
coef zlk_serie_Tan(t_cctx* ctx, t_variable* x, int n);
coef zlk_serie_Arcsin(t_cctx* ctx, t_variable* x, int n);
coef zlk_serie_Arctan(t_cctx* ctx, t_variable* x, int n);
// The Bessel function J_m of the first kind; zero when n < |m|.
coef zlk_serie_Bess(t_cctx* ctx, t_variable* x, int m, int n);
// (1 + x)^alpha; alpha stays with the caller.
coef zlk_serie_Bin(t_cctx* ctx, t_variable* x, const coef& alpha, int n);
