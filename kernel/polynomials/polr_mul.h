// Products of numeric polynomials over one variable, dense and sparse, whole or
// within the truncation window of the variable, into a result container the
// caller passes owning nothing; and the table's product entries of two numeric
// polynomials, whole and truncated.
//
// Dense: the schoolbook product, every cell of the result range kept, zeros
// included; each result cell takes its products in ascending degree of the
// first operand, which fixes the rounding of the floating kinds. Sparse: the
// multiply-accumulate kernel into an empty list, so that the product and
// dest += a*b share one implementation.
//
// The window of a truncated variable runs from its lowest kept degree up to
// the budget the truncation level grants it; no discarded product is formed,
// and the truncated results lose their zero end cells. A variable the context
// does not truncate is multiplied whole.
//
// Keep flags: a kept operand is only read; one handed over is cleared once the
// product is formed (the same object on both sides is cleared once). Degrees
// of the result are summed in 64 bits: outside the 32-bit range, run-time
// error 705, an empty result and the handed-over operands still cleared.
#pragma once
#include <algorithm>
#include <cstdint>
#include <type_traits>
#include "coef/coef_reptypes.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_convert.h"
#include "polynomials/polrd_fmacc.h"
#include "polynomials/polrs_fmacc.h"
#include "runtime/objects/objects.h"
#include "series/arith/arith.h"
#include "series/trunc/trunc.h"

namespace polr_mul_detail {
template <class P>
inline void release(P& p, bool keep) {
  if (!keep) clear(p);
}
}  // namespace polr_mul_detail

// ---- dense ----
template <class PR, class TR, class AR, class P1, class T1, class A1, class P2, class T2, class A2>
void polr_mul_polr_same(t_polrd_base<PR, TR, AR>& res, t_polrd_base<P1, T1, A1>& a, int keepa,
                        t_polrd_base<P2, T2, A2>& b, int keepb, int par) {
  (void)par;
  res.setempty();
  if (a.getlen() && b.getlen()) {
    const int64_t lo = (int64_t)a.getdegreemin() + b.getdegreemin();
    const int64_t hi = (int64_t)a.getdegreemax() + b.getdegreemax();
    if (polr_degreesfit(lo, hi)) {
      res.init_set0(a.getvar(), (int)lo, (int)hi);
      if constexpr (std::is_same_v<T1, TR> && std::is_same_v<T2, TR>)
        polrd_fmacc_detail::rows(res.getarray(), a.getarray(), a.getlen(), b.getarray(), b.getlen());
      else
        vfmaccband(res.getarray(), 0, hi - lo, a.getarray(), a.getlen(), b.getarray(), b.getlen());
    }
  }
  polr_mul_detail::release(a, keepa);
  polr_mul_detail::release(b, keepb);
}

// ---- sparse ----
template <class PR, class CR, class NR, class AR, class P1, class C1, class N1, class A1, class P2, class C2,
          class N2, class A2>
void polr_mul_polr_same(t_polrs_base<PR, CR, NR, AR>& res, t_polrs_base<P1, C1, N1, A1>& a, int keepa,
                        t_polrs_base<P2, C2, N2, A2>& b, int keepb, int par) {
  res.setempty();
  if (a.getrootterm() && b.getrootterm()) {
    const int64_t hi = (int64_t)a.getdegreemax() + b.getdegreemax();
    if (polr_degreesfit((int64_t)a.getdegreemin() + b.getdegreemin(), hi)) {
      res.init_set(a.getvar(), (int)hi, 0);
      polr_fmaccnotr_polr_polr_same(res, a, b, par);
    }
  }
  polr_mul_detail::release(a, keepa);
  polr_mul_detail::release(b, keepb);
}

// ---- dense, one variable: the zero cells at both ends trimmed ----
template <class PR, class TR, class AR, class P1, class T1, class A1, class P2, class T2, class A2>
void polr_multr_polr_same(t_cctx* cctx, t_polrd_base<PR, TR, AR>& res, t_polrd_base<P1, T1, A1>& x, int keepx,
                          t_polrd_base<P2, T2, A2>& y, int keepy, const t_troncworkstack* tws, int par) {
  t_variable* v = x.getvar();
  if (!cctx->isTruncatedVariable(v)) return polr_mul_polr_same(res, x, keepx, y, keepy, par);
  res.setempty();
  const int64_t s = (int64_t)x.getdegreemin() + y.getdegreemin();
  const int64_t lo = std::max<int64_t>(s, v->gettrdegmin());
  const int64_t hi = std::min<int64_t>(tws->getnivh(v), (int64_t)x.getdegreemax() + y.getdegreemax());
  if (lo <= hi && polr_degreesfit(lo, hi)) {
    res.init_set0(v, (int)lo, (int)hi);
    vfmaccband(res.getarray(), lo - s, hi - s, x.getarray(), x.getlen(), y.getarray(), y.getlen());
    res.remove0();
  }
  polr_mul_detail::release(x, keepx);
  polr_mul_detail::release(y, keepy);
}

// ---- sparse, one variable: the multiply-accumulate kernel, truncated ----
template <class PR, class CR, class NR, class AR, class P1, class C1, class N1, class A1, class P2, class C2,
          class N2, class A2>
void polr_multr_polr_same(t_cctx* cctx, t_polrs_base<PR, CR, NR, AR>& res, t_polrs_base<P1, C1, N1, A1>& x,
                          int keepx, t_polrs_base<P2, C2, N2, A2>& y, int keepy, const t_troncworkstack* tws,
                          int par) {
  res.setempty();
  const int64_t d = (int64_t)x.getdegreemax() + y.getdegreemax();
  // the kernel sets the highest degree of the nodes it links
  res.init_set(x.getvar(), (int)std::clamp<int64_t>(d, INT32_MIN, INT32_MAX), 0);
  if (!polrs_fmacctr_polrs_polrs_same(cctx, res, x, y, tws, par)) res.clear();
  polr_mul_detail::release(x, keepx);
  polr_mul_detail::release(y, keepy);
}

// ---- the product entries of two numeric polynomials, A * B ----
// One variable: the product in class R, narrowed by the bridge. Two: the
// polynomial whose variable comes first in the context's order is copied into
// the series polynomial of its storage form (dense: polplein, sparse:
// polynome), which multiplies the other one, whole, coefficient by
// coefficient through the table; the copied operand is released afterwards.
// Every operand handed over is left as the zero kind. A truncation level
// (tws) makes every product the truncated one.
namespace polr_mul_detail {
template <class A, class B, class R>
coef mulcoef(t_cctx* ctx, coef* a, int keepa, coef* b, int keepb, const t_troncworkstack* tws, int par) {
  A& pa = coef2type<A>(*a);
  B& pb = coef2type<B>(*b);
  const int order = ctx->compareOrder(pa.getvar(), pb.getvar());
  if (order == 0) {
    R r;
    r.setempty();
    try {
      if (tws) polr_multr_polr_same(ctx, r, pa, keepa, pb, keepb, tws, par);
      else polr_mul_polr_same(r, pa, keepa, pb, keepb, par);
    } catch (...) {
      // memory refused (error 436): the product so far and the operands
      // handed over go (one given as both, once)
      clear(r);
      if (!keepa) polr_deletecoef<A>(a);
      if (!keepb && b != a) polr_deletecoef<B>(b);
      throw;
    }
    if (!keepa) coef_setzero(*a);
    if (!keepb) coef_setzero(*b);
    return move2coef(r);
  }
  coef* inner = order < 0 ? b : a;
  const int keepi = order < 0 ? keepb : keepa;
  coef t = polr_outer_to_coef<A, B>(order, a, keepa, b, keepb);
  coef r;
  try {
    if constexpr (polr_isdense<A>)
      r = tws ? Pmultrpolpcons(ctx, &t, 0, inner, keepi, tws, par) : Pmulpolpcons(ctx, &t, 0, inner, keepi, par);
    else
      r = tws ? Jmultrpoly_cst(ctx, &t, 0, inner, keepi, tws, par) : Jmulpoly_cst(ctx, &t, 0, inner, keepi, par);
  } catch (...) {
    // the copy and the inner operand were the product's; the copied one is ours
    if (order < 0 && !keepa) polr_deletecoef<A>(a);
    if (order > 0 && !keepb) polr_deletecoef<B>(b);
    if (!keepi) coef_setzero(*inner);
    throw;
  }
  if (order < 0 && !keepa) polr_deletecoef<A>(a);
  if (order > 0 && !keepb) polr_deletecoef<B>(b);
  if (!keepi) coef_setzero(*inner);
  return r;
}
}  // namespace polr_mul_detail
template <class A, class B, class R>
coef polr_mul_polr_coef(t_cctx* ctx, coef* a, int keepa, coef* b, int keepb, int par) {
  return polr_mul_detail::mulcoef<A, B, R>(ctx, a, keepa, b, keepb, nullptr, par);
}
template <class A, class B, class R>
coef polr_multr_polr_coef(t_cctx* ctx, coef* a, int keepa, coef* b, int keepb, const t_troncworkstack* tws,
                          int par) {
  return polr_mul_detail::mulcoef<A, B, R>(ctx, a, keepa, b, keepb, tws, par);
}

// ---- products of a series polynomial and a numeric polynomial ----
// x is the series polynomial of P's storage form (dense: polplein, sparse:
// polynome), y a numeric polynomial of class P, both orders; with a truncation
// level, the truncated product. The series engine does the work: y multiplies
// x's coefficients as a constant when x's variable comes first; otherwise y,
// copied into the series form, is the outer factor (its own variable first)
// or meets x in the series-by-series product (one variable). A copied y
// handed over is released after the product.
namespace polr_mul_detail {
template <class P>
coef seriescoef(t_cctx* ctx, coef* x, int keepx, coef* y, int keepy, const t_troncworkstack* tws, int par) {
  t_variable* vx;
  if constexpr (polr_isdense<P>) vx = coef2polp(*x).getvar();
  else vx = coef2poly(*x).getvar();
  const int order = ctx->compareOrder(vx, coef2type<P>(*y).getvar());
  auto byconstant = [&](coef* s, int keeps, coef* c, int keepc) {
    if constexpr (polr_isdense<P>)
      return tws ? Pmultrpolpcons(ctx, s, keeps, c, keepc, tws, par) : Pmulpolpcons(ctx, s, keeps, c, keepc, par);
    else return tws ? Jmultrpoly_cst(ctx, s, keeps, c, keepc, tws, par) : Jmulpoly_cst(ctx, s, keeps, c, keepc, par);
  };
  if (order < 0) return byconstant(x, keepx, y, keepy);
  coef c;
  polr_convert_to_coef(c, coef2type<P>(*y));
  coef r;
  if (order != 0) r = byconstant(&c, 0, x, keepx);
  else if (tws) r = coef_rec(c).multr[(unsigned char)x->flag](ctx, &c, 0, x, keepx, tws, par);
  else r = coef_rec(c).mulnotr[(unsigned char)x->flag](ctx, &c, 0, x, keepx, par);
  if (!keepy) polr_deletecoef<P>(y);
  if (!keepx) coef_setzero(*x);
  return r;
}
}  // namespace polr_mul_detail
template <class P>
coef polr_series_mul_polr_coef(t_cctx* ctx, coef* x, int keepx, coef* y, int keepy, int par) {
  return polr_mul_detail::seriescoef<P>(ctx, x, keepx, y, keepy, nullptr, par);
}
template <class P>
coef polr_mul_series_coef(t_cctx* ctx, coef* x, int keepx, coef* y, int keepy, int par) {
  return polr_mul_detail::seriescoef<P>(ctx, y, keepy, x, keepx, nullptr, par);
}
template <class P>
coef polr_series_multr_polr_coef(t_cctx* ctx, coef* x, int keepx, coef* y, int keepy, const t_troncworkstack* tws,
                                 int par) {
  return polr_mul_detail::seriescoef<P>(ctx, x, keepx, y, keepy, tws, par);
}
template <class P>
coef polr_multr_series_coef(t_cctx* ctx, coef* x, int keepx, coef* y, int keepy, const t_troncworkstack* tws,
                            int par) {
  return polr_mul_detail::seriescoef<P>(ctx, y, keepy, x, keepx, tws, par);
}

// A block series x times a dense numeric polynomial y, both orders: y, copied
// into a polplein, is the outer factor whatever its variable's place, the
// blocks a constant of its cells.
template <class P>
coef polr_blocks_mul_polr_coef(t_cctx* ctx, coef* x, int keepx, coef* y, int keepy, int par) {
  coef c;
  polr_convert_to_coef(c, coef2type<P>(*y));
  coef r = coef_rec(c).mulnotr[(unsigned char)x->flag](ctx, &c, 0, x, keepx, par);
  if (!keepy) polr_deletecoef<P>(y);
  if (!keepx) coef_setzero(*x);
  return r;
}
template <class P>
coef polr_mul_blocks_coef(t_cctx* ctx, coef* x, int keepx, coef* y, int keepy, int par) {
  return polr_blocks_mul_polr_coef<P>(ctx, y, keepy, x, keepx, par);
}

// ---- dest += x*y, three numeric polynomials of class P ----
// All three over one variable: the product accumulated straight into dest's
// storage (truncated within the window when tws is given). Otherwise the
// product through the product entry, added into dest through the table. The
// factors handed over are left as the zero kind.
namespace polr_mul_detail {
template <class P>
void fmacccoef(t_cctx* ctx, coef* dest, coef& x, int keepx, coef& y, int keepy, const t_troncworkstack* tws,
               int par) {
  P& px = coef2type<P>(x);
  P& py = coef2type<P>(y);
  const int c1 = ctx->compareOrder(px.getvar(), py.getvar());
  const int c2 = ctx->compareOrder(coef2type<P>(*dest).getvar(), py.getvar());
  if (c1 != 0 || c2 != 0) {
    coef p = mulcoef<P, P, P>(ctx, &x, keepx, &y, keepy, tws, par);
    *dest = coef_rec(*dest).add[(unsigned char)p.flag](ctx, dest, 0, &p, 0, par);
    return;
  }
  auto drop = [&] {
    release(px, keepx);
    release(py, keepy);
    if (!keepx) coef_setzero(x);
    if (!keepy) coef_setzero(y);
  };
  try {
    polr_ontodest<P>(dest, [&](P& d) {
      if constexpr (polr_isdense<P>) {
        if (tws) polrd_fmacctr_polrd_polrd_same(ctx, d, px, py, tws, par);
        else polr_fmaccnotr_polr_polr_same(d, px, py, par);
      } else {
        if (tws) polrs_fmacctr_polrs_polrs_same(ctx, d, px, py, tws, par);
        else polr_fmaccnotr_polr_polr_same(d, px, py, par);
      }
    });
  } catch (...) {
    drop();  // memory refused (error 436): the factors handed over go
    throw;
  }
  drop();
}
}  // namespace polr_mul_detail
template <class P>
void polr_fmaccnotr_polr_polr_coef(t_cctx* ctx, coef* dest, coef& x, int keepx, coef& y, int keepy, int par) {
  polr_mul_detail::fmacccoef<P>(ctx, dest, x, keepx, y, keepy, nullptr, par);
}
template <class P>
void polr_fmacctr_polr_polr_coef(t_cctx* ctx, coef* dest, coef& x, int keepx, coef& y, int keepy,
                                 const t_troncworkstack* tws, int par) {
  polr_mul_detail::fmacccoef<P>(ctx, dest, x, keepx, y, keepy, tws, par);
}
