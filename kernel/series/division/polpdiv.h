// Divisions of the dense recursive polynomial kind.
#pragma once
#include "series/recpoly/polplein.h"

// a / b for b dense in x: the power series of b in x inverted up to x's degree
// budget; error 172 when x is not truncated (and b has more than one term).
coef coef_div_polp_coef(t_cctx* ctx, coef* a, int ka, coef* b, int kb);
// P / c for c free of P's variable, cell by cell; the sparse form term by term.
coef polplein_div_cons(t_cctx* ctx, coef* P, int kp, coef* c, int kc);
coef polynome_div_cons(t_cctx* ctx, coef* P, int kp, coef* c, int kc);

// Euclidean division (the remainder stored when rem is given; a and b read
// only): by a coefficient free of P's variable cell by cell, by a polynomial in
// the same variable through its leading cell.
coef polp_division_euclid(t_cctx* ctx, coef const* a, coef const* b, coef* rem);
coef polp_division_euclid_polp(t_cctx* ctx, coef const* a, coef const* b, coef* rem);
// a replaced by a / b, b known to divide a (no remainder is formed); a divisor
// that cannot divide is error 641 and a becomes zero.
void polp_division_exact(t_cctx* ctx, coef* a, coef const* b);
void polp_division_exact_polp(t_cctx* ctx, coef* a, coef const* b);

