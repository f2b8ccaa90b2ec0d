// The add entries of the numeric polynomial kinds for two polynomials of one
// kind and for a polynomial and a number of its own number kind. Operands come
// with keep flags; a cell handed over is left as the zero kind. Results are
// stored normalised (polr_bridge.h).
#pragma once
#include "coef/coef_reptypes.h"
#include "polynomials/polr_add.h"
#include "polynomials/polr_monomial.h"
#include "runtime/cctx.h"
#include "series/polparith.h"
#include "series/polyarith.h"

namespace polr_add_detail {
// Over one variable the kernel; over two, the polynomial whose variable comes
// first in the context's order becomes a series polynomial (dense: polplein,
// sparse: polynome) and the other one, whole, is added to its constant term.
template <class P>
coef addcoef(t_cctx* ctx, coef* x, int keepx, coef* y, int keepy, int par) {
  P& px = coef2type<P>(*x);
  P& py = coef2type<P>(*y);
  const int order = ctx->compareOrder(px.getvar(), py.getvar());
  if (order == 0) {
    P r;
    polr_add_polr_same(ctx, r, px, keepx, py, keepy, par);
    if (!keepx) coef_setzero(*x);
    if (!keepy) coef_setzero(*y);
    return move2coef(r);
  }
  coef* outer = order < 0 ? x : y;
  coef* inner = order < 0 ? y : x;
  const int keepo = order < 0 ? keepx : keepy, keepi = order < 0 ? keepy : keepx;
  coef s;
  polr_convert_to_coef(s, coef2type<P>(*outer));
  if (!keepo) polr_deletecoef<P>(outer);
  if constexpr (requires(P& p) { p.getarray(); }) return Paddpolpcons(ctx, &s, 0, inner, keepi, par);
  else return Jaddpoly_cst(ctx, &s, 0, inner, keepi, par);
}
}  // namespace polr_add_detail

template <class P>
coef polr_add_polr(t_cctx* ctx, coef* x, int keepx, coef* y, int keepy, int par) {
  return polr_add_detail::addcoef<P>(ctx, x, keepx, y, keepy, par);
}
template <class P>
coef polrs_add_polrs(t_cctx* ctx, coef* x, int keepx, coef* y, int keepy, int par) {
  return polr_add_detail::addcoef<P>(ctx, x, keepx, y, keepy, par);
}

// A polynomial of class P and a number whose cell payload is N, in both orders:
// the result is always a polynomial of P's kind.
template <class P, class N>
coef polr_add_polr_cst_same(t_cctx* ctx, coef* x, int keepx, coef* c, int keepc, int par) {
  P r;
  polr_add_polr_cst_same(ctx, r, coef2type<P>(*x), keepx, coef2type<N>(*c), keepc, par);
  if (!keepx) coef_setzero(*x);
  if (!keepc) coef_setzero(*c);
  return move2coef(r);
}
template <class N, class P>
coef polr_add_cst_polr_same(t_cctx* ctx, coef* c, int keepc, coef* x, int keepx, int par) {
  return polr_add_polr_cst_same<P, N>(ctx, x, keepx, c, keepc, par);
}
