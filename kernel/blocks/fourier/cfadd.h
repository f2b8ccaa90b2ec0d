// Sums with Fourier blocks (table entries in blocks/core/blocks.h).
#pragma once
#include "coef/coef_reptypes.h"
#include "runtime/records/records.h"

class t_cctx;
struct fourvardeg;

// a + b; each consumed unless kept. A pair of element kinds the block layer
// cannot combine is run-time error 473 "cf_add" and zero.
coef cf_add(fourcoef a, int ka, fourcoef b, int kb);
// The block plus a number at its all-zero exponents (the box widened to hold
// them).
coef cf_add_cst(fourcoef f, int kf, coef* c, int kc);
// The descriptor a polynomial that does not rank before the block's first
// variable converts under: the active declaration when it holds every
// variable, else the block's own when it does, else null.
const fourvardeg* cf_poly_descr(t_cctx* ctx, const coef& p, const fourcoef& f);

// The polynomial c (kept or handed over) as blocks under cf_poly_descr's
// descriptor: a block or zero in *out. False after run-time error 473 (name)
// when no descriptor holds its variables, or 375 from the conversion; a
// handed-over c is then released.
bool cf_poly2cf(t_cctx* ctx, coef* c, int kc, const fourcoef& f, const char* name, coef* out);

coef cf_add(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par);
coef cf_add_polp(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par);
coef polp_add_cf(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par);
coef cf_add_poly(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par);
coef poly_add_cf(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par);
coef cf_add_homog(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par);
