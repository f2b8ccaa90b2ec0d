// The add entries of the numeric polynomial kinds for two polynomials of one
// kind and for a polynomial and a number of its own number kind. Operands come
// with keep flags; a cell handed over is left as the zero kind. Results are
// stored normalised (polr_bridge.h).
#pragma once
#include "coef/coef_reptypes.h"
#include "polynomials/polr_add.h"
#include "polynomials/polr_monomial.h"
#include "runtime/objects/objects.h"
#include "series/arith/arith.h"

namespace polr_add_detail {
// c, independent of s's variable, added into s's constant term: s is the series
// polynomial of P's storage form (dense: polplein, sparse: polynome).
template <class P>
coef addconstant(t_cctx* ctx, coef* s, int keeps, coef* c, int keepc, int par) {
  if constexpr (polr_isdense<P>) return Paddpolpcons(ctx, s, keeps, c, keepc, par);
  else return Jaddpoly_cst(ctx, s, keeps, c, keepc, par);
}

// x of class A plus y of class B. Over one variable the sum in class R; over
// two, the polynomial whose variable comes first in the context's order
// becomes a series polynomial (dense: polplein, sparse: polynome) and the
// other one, whole and of its own kind, is added to its constant term through
// the table.
template <class A, class B, class R>
coef addpolr(t_cctx* ctx, coef* x, int keepx, coef* y, int keepy, int par) {
  A& px = coef2type<A>(*x);
  B& py = coef2type<B>(*y);
  const int order = ctx->compareOrder(px.getvar(), py.getvar());
  if (order == 0) {
    R r;
    r.setempty();
    try {
      polr_add_polr_same_difftype(ctx, r, px, keepx, py, keepy, par);
    } catch (...) {
      // memory refused (error 436): the sum so far and the operands handed
      // over go, each left whole by the sum
      clear(r);
      if (!keepx) polr_deletecoef<A>(x);
      if (!keepy && y != x) polr_deletecoef<B>(y);
      throw;
    }
    if (!keepx) coef_setzero(*x);
    if (!keepy) coef_setzero(*y);
    return move2coef(r);
  }
  coef* inner = order < 0 ? y : x;
  const int keepi = order < 0 ? keepy : keepx;
  coef e = polr_outer_to_coef<A, B>(order, x, keepx, y, keepy);
  if (order < 0 && !keepx) polr_deletecoef<A>(x);
  if (order > 0 && !keepy) polr_deletecoef<B>(y);
  return coef_rec(e).add[(unsigned char)inner->flag](ctx, &e, 0, inner, keepi, par);
}

// A series polynomial x of P's storage form plus a numeric polynomial y of
// class P. The series operand is never converted; y is, once, when its
// variable comes first or is x's, and the copy is handed on.
template <class P>
coef addseries(t_cctx* ctx, coef* x, int keepx, coef* y, int keepy, int par) {
  P& py = coef2type<P>(*y);
  t_variable* vx;
  if constexpr (polr_isdense<P>) vx = coef2polp(*x).getvar();
  else vx = coef2poly(*x).getvar();
  const int order = ctx->compareOrder(vx, py.getvar());
  if (order < 0) return addconstant<P>(ctx, x, keepx, y, keepy, par);
  coef e;
  polr_convert_to_coef(e, py);
  coef r = order == 0 ? coef_rec(e).add[(unsigned char)x->flag](ctx, &e, 0, x, keepx, par)
                      : addconstant<P>(ctx, &e, 0, x, keepx, par);
  if (!keepy) polr_deletecoef<P>(y);
  return r;
}

// The coefficient form of a polynomial plus a constant: of its own number
// kind (SAME) or of another one, the result in class R.
template <bool SAME, class P, class N, class R>
coef addcst(t_cctx* ctx, coef* x, int keepx, coef* c, int keepc, int par) {
  R r;
  r.setempty();
  try {
    if constexpr (SAME) polr_add_polr_cst_same(ctx, r, coef2type<P>(*x), keepx, coef2type<N>(*c), keepc, par);
    else polr_add_polr_cst_diff(ctx, r, coef2type<P>(*x), keepx, coef2type<N>(*c), keepc, par);
  } catch (...) {
    // memory refused (error 436): the sum so far and the operands handed over go
    clear(r);
    if (!keepx) polr_deletecoef<P>(x);
    if (!keepc) annulcoef(c);
    throw;
  }
  if (!keepx) coef_setzero(*x);
  if (!keepc) coef_setzero(*c);
  return move2coef(r);
}
}  // namespace polr_add_detail

template <class P>
coef polr_add_polr(t_cctx* ctx, coef* x, int keepx, coef* y, int keepy, int par) {
  return polr_add_detail::addpolr<P, P, P>(ctx, x, keepx, y, keepy, par);
}
template <class P>
coef polrs_add_polrs(t_cctx* ctx, coef* x, int keepx, coef* y, int keepy, int par) {
  return polr_add_detail::addpolr<P, P, P>(ctx, x, keepx, y, keepy, par);
}
// Two kinds of one family, the result in the promoted class R.
template <class A, class B, class R>
coef polr_add_polr_diff(t_cctx* ctx, coef* x, int keepx, coef* y, int keepy, int par) {
  return polr_add_detail::addpolr<A, B, R>(ctx, x, keepx, y, keepy, par);
}

// A polynomial of class P and a number whose cell payload is N, in both orders:
// the result is always a polynomial of P's kind.
template <class P, class N>
coef polr_add_polr_cst_same(t_cctx* ctx, coef* x, int keepx, coef* c, int keepc, int par) {
  return polr_add_detail::addcst<true, P, N, P>(ctx, x, keepx, c, keepc, par);
}
template <class N, class P>
coef polr_add_cst_polr_same(t_cctx* ctx, coef* c, int keepc, coef* x, int keepx, int par) {
  return polr_add_polr_cst_same<P, N>(ctx, x, keepx, c, keepc, par);
}

// A numeric polynomial and the series polynomial of its storage form, both
// orders: dense kinds with polplein, sparse kinds with polynome.
template <class P>
coef polp_add_polr(t_cctx* ctx, coef* x, int keepx, coef* y, int keepy, int par) {
  return polr_add_detail::addseries<P>(ctx, x, keepx, y, keepy, par);
}
template <class P>
coef polr_add_polp(t_cctx* ctx, coef* x, int keepx, coef* y, int keepy, int par) {
  return polp_add_polr<P>(ctx, y, keepy, x, keepx, par);
}
template <class P>
coef poly_add_polr(t_cctx* ctx, coef* x, int keepx, coef* y, int keepy, int par) {
  return polr_add_detail::addseries<P>(ctx, x, keepx, y, keepy, par);
}
template <class P>
coef polr_add_poly(t_cctx* ctx, coef* x, int keepx, coef* y, int keepy, int par) {
  return poly_add_polr<P>(ctx, y, keepy, x, keepx, par);
}

// A polynomial of class P and a number of another kind (payload N), the result
// in the promoted class R; both orders.
template <class P, class N, class R>
coef polr_add_polr_cst_diff(t_cctx* ctx, coef* x, int keepx, coef* c, int keepc, int par) {
  return polr_add_detail::addcst<false, P, N, R>(ctx, x, keepx, c, keepc, par);
}
template <class N, class P, class R>
coef polr_add_cst_polr_diff(t_cctx* ctx, coef* c, int keepc, coef* x, int keepx, int par) {
  return polr_add_polr_cst_diff<P, N, R>(ctx, x, keepx, c, keepc, par);
}
