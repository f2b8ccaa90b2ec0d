// Products of numeric polynomials over one variable, dense and sparse, into a
// result container the caller passes owning nothing; and the table's product
// entries of two numeric polynomials.
//
// Dense: the schoolbook product, every cell of the result range kept, zeros
// included; each result cell takes its products in ascending degree of the
// first operand, which fixes the rounding of the floating kinds. Sparse: the
// multiply-accumulate kernel into an empty list, so that the product and
// dest += a*b share one implementation.
//
// Keep flags: a kept operand is only read; one handed over is cleared once the
// product is formed (the same object on both sides is cleared once). Degrees
// of the result are summed in 64 bits: outside the 32-bit range, run-time
// error 705, an empty result and the handed-over operands still cleared.
#pragma once
#include <cstdint>
#include <type_traits>
#include "coef/coef_reptypes.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_convert.h"
#include "polynomials/polrd_fmacc.h"
#include "polynomials/polrs_fmacc.h"
#include "runtime/cctx.h"
#include "series/polparith.h"
#include "series/polyarith.h"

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
  (void)par;
  res.setempty();
  if (a.getrootterm() && b.getrootterm()) {
    const int64_t hi = (int64_t)a.getdegreemax() + b.getdegreemax();
    if (polr_degreesfit((int64_t)a.getdegreemin() + b.getdegreemin(), hi)) {
      res.init_set(a.getvar(), (int)hi, 0);
      polr_fmaccnotr_polr_polr_same(res, a, b, 0);
    }
  }
  polr_mul_detail::release(a, keepa);
  polr_mul_detail::release(b, keepb);
}

// ---- the product entry of two numeric polynomials, A * B ----
// One variable: the product in class R, narrowed by the bridge. Two: the
// polynomial whose variable comes first in the context's order is copied into
// the series polynomial of its storage form (dense: polplein, sparse:
// polynome), which multiplies the other one, whole, coefficient by
// coefficient through the table; the copied operand is released afterwards.
// Every operand handed over is left as the zero kind.
template <class A, class B, class R>
coef polr_mul_polr_coef(t_cctx* ctx, coef* a, int keepa, coef* b, int keepb, int par) {
  A& pa = coef2type<A>(*a);
  B& pb = coef2type<B>(*b);
  const int order = ctx->compareOrder(pa.getvar(), pb.getvar());
  if (order == 0) {
    R r;
    polr_mul_polr_same(r, pa, keepa, pb, keepb, par);
    if (!keepa) coef_setzero(*a);
    if (!keepb) coef_setzero(*b);
    return move2coef(r);
  }
  coef* inner = order < 0 ? b : a;
  const int keepi = order < 0 ? keepb : keepa;
  coef t;
  if (order < 0) polr_convert_to_coef(t, pa);
  else polr_convert_to_coef(t, pb);
  coef r = polr_isdense<A> ? Pmulpolpcons(ctx, &t, 0, inner, keepi, par) : Jmulpoly_cst(ctx, &t, 0, inner, keepi, par);
  if (order < 0 && !keepa) polr_deletecoef<A>(a);
  if (order > 0 && !keepb) polr_deletecoef<B>(b);
  if (!keepi) coef_setzero(*inner);
  return r;
}
