// The natural logarithm of a series within the truncation of the context.
#pragma once
#include "runtime/records/records.h"

class t_cctx;

// The log entry of the series kinds: log(a0 (1 + u)) = log(a0) + u - u^2/2 + ...,
// a0 the constant term, a non-zero number, and u = s/a0 - 1 made only of terms
// that the truncation cuts in its powers (each of positive degree in a
// truncated variable, none of negative degree in one), so that the sum ends;
// its powers are the truncated products. Otherwise error 172 (a variable not
// truncated) or 1561. *c is consumed when keep is 0.
coef serie_log_coef(t_cctx* ctx, coef* c, int keep);
