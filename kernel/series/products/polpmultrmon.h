// Products under a monomial truncation, on the dense arrays or on the sparse
// lists: only the terms whose exponent of every listed variable equals the
// listed one are formed. The cells are a copy of the
// list sorted by the context's order (zlk_troncmon_sortdup), met as the
// recursion descends; with no cell left the context's ordinary product runs.
#pragma once
#include "series/recpoly/polplein.h"
#include "series/trunc/troncmon.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"

// Steps shared by the dense and the sparse kernels below.
namespace multrmon_detail {
// Zero, or a double equal to 0.
inline bool iszeroval(const coef& c) {
  return zlk_iszero(c) || (c.flag == BH_DBL && *reinterpret_cast<const double*>(c.data) == 0.0);
}
// s + p, both handed over.
inline coef addinto(t_cctx* ctx, coef s, coef p) {
  if (zlk_iszero(p)) return s;
  if (zlk_iszero(s)) return p;
  return coef_rec(s).add[coef_col(p)](ctx, &s, 0, &p, 0, 0);
}
}  // namespace multrmon_detail

// a*b under the context's monomial truncation (the ordinary product without one).
coef multrcoef(t_cctx* ctx, coef a, int ka, coef b, int kb);
// a*b under the sorted cells M; reorder: in a private context whose order
// puts M's variables first.
coef multrmon_run(t_cctx* ctx, coef a, int ka, coef b, int kb, const troncmon* M, bool reorder, int par);
// a*b from the given cell on (null: the ordinary product).
coef Mmultrcoef(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const troncmon* cell, int par);

coef Mmultrcoef_poly_poly(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const troncmon* cell, int par);
coef Mmultrcoef_polp_polp(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const troncmon* cell, int par);
void fmacctrmon_polppolp(t_cctx* ctx, coef* dest, coef* a, int ka, coef* b, int kb, const troncmon* cell, int par);
// With a coefficient free of the polynomial's variable, on either side.
coef Pmultrmonpolpcons(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const troncmon* cell, int par);
coef Pmultrmonconspolp(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const troncmon* cell, int par);
coef Pmultrmonpolycons(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const troncmon* cell, int par);
coef Pmultrmonconspoly(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const troncmon* cell, int par);
void fmacctrmonpolpcons(t_cctx* ctx, coef* dest, coef* a, int ka, coef* b, int kb, const troncmon* cell, int par);
void fmacctrmonconspolp(t_cctx* ctx, coef* dest, coef* a, int ka, coef* b, int kb, const troncmon* cell, int par);
// The zero kind with any kind, either side: zero, the operands released.
coef Mmultrcoef_zero(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const troncmon* cell, int par);
// Two numbers: zero when a cell of non-zero exponent remains (a number has no
// variable), else their ordinary product. The cell of every pair of number kinds.
coef Mmultrcoef_coefnum(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const troncmon* cell, int par);
