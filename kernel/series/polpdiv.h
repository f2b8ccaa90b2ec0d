// Divisions of the dense recursive polynomial kind.
#pragma once
#include "series/polplein.h"

// a / b for b dense in x: the power series of b in x inverted up to x's degree
// budget; error 172 when x is not truncated (and b has more than one term).
coef coef_div_polp_coef(t_cctx* ctx, coef* a, int ka, coef* b, int kb);
// P / c cell by cell; keep 0 divides P's own array.
coef polplein_div_cons(t_cctx* ctx, coef* P, int kp, coef* c, int kc);
