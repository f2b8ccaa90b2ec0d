// dest += a*b where a factor is a number of a numeric polynomial class's own
// number type and dest a polynomial of that class: number times polynomial
// (both orders) and number times number, whole and truncated.
//
// Polynomial factor and dest over one variable: the products go straight into
// dest's own storage (dense: widened once, then one fused multiply-add per
// cell; sparse: one forward merge), zero end cells or zero nodes dropped at
// the end. Another variable: the product entry, then the add row. Number times
// number always lands at degree 0, whatever the truncation grants.
//
// A factor handed over ends the call as the zero kind on every path, also
// when nothing was added.
#pragma once
#include <algorithm>
#include <cstdint>
#include "coef/coef_reptypes.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_mulcst.h"
#include "polynomials/polrs_fmacc.h"
#include "runtime/objects/objects.h"
#include "series/trunc/trunc.h"

// ---- dense workers ----
// D += c*B over B's whole range.
template <class P, class T, class A, class X>
void polr_fmaccnotr_cst_polr_same(t_polrd_base<P, T, A>& d, const X& c, const t_polrd_base<P, T, A>& b, int) {
  t_polr_roundkeep<std::remove_all_extents_t<T>> round;
  d.insertfor0(b.getdegreemin(), b.getdegreemax());
  auto id = d.getiter(b.getdegreemin());
  for (auto ib = b.getiter(); ib.end(); ib.next(), id.next()) fminc(*id.getcoef(), c, *ib.getcoef());
  d.remove0();
}
// D += B*c over the degrees the truncation keeps in B's variable; a window
// below B's lowest degree leaves D exactly as it was.
template <class P, class T, class A, class X>
void polr_fmacctr_cst_polr_same(t_cctx* ctx, t_polrd_base<P, T, A>& d, const X& c, const t_polrd_base<P, T, A>& b,
                                const t_troncworkstack* tws, int par) {
  t_variable* v = b.getvar();
  if (!ctx->isTruncatedVariable(v)) return polr_fmaccnotr_cst_polr_same(d, c, b, par);
  const int lo = std::max(b.getdegreemin(), (int)v->gettrdegmin());
  const int hi = std::min(tws->getnivh(v), b.getdegreemax());
  if (hi < lo) return;
  t_polr_roundkeep<std::remove_all_extents_t<T>> round;
  d.insertfor0(lo, hi);
  auto id = d.getiter(lo);
  for (auto ib = b.getiter(lo); ib.end(hi); ib.next(), id.next()) fminc(*id.getcoef(), *ib.getcoef(), c);
  d.remove0();
}
// D += a*b at degree 0. A cancellation at an end of the range trims it; one
// inside stays an interior zero cell.
template <class P, class T, class A, class X>
void polr_fmaccnotr_cst_cst_same(t_polrd_base<P, T, A>& d, const X& a, const X& b, int) {
  t_polr_roundkeep<std::remove_all_extents_t<T>> round;
  const bool edge = d.getdegreemin() == 0 || d.getdegreemax() == 0;
  d.insertfor0(0, 0);
  fminc(*d.getcoef(0), a, b);
  if (edge && zlk_iszero(*d.getcoef(0))) d.remove0();
}

// ---- sparse workers ----
namespace polr_fmacccst_detail {
// D += c*B for the terms of B up to degree hi, by one forward merge.
template <class P, class C, class N, class A, class X>
void merge(t_polrs_base<P, C, N, A>& d, const X& c, const t_polrs_base<P, C, N, A>& b, int64_t hi) {
  t_polr_roundkeep<std::remove_all_extents_t<C>> round;
  N* hint = nullptr;
  for (const N* s = b.getrootterm(); s && s->deg <= hi; s = s->next) {
    bool found;
    hint = polrs_term_resize(d.getprootterm(), s->deg, hint, found);
    polrs_fmacc_detail::put(hint, found, c, s->c);
  }
  d.remove0();
}
}  // namespace polr_fmacccst_detail
template <class P, class C, class N, class A, class X>
void polr_fmaccnotr_cst_polr_same(t_polrs_base<P, C, N, A>& d, const X& c, const t_polrs_base<P, C, N, A>& b, int) {
  polr_fmacccst_detail::merge(d, c, b, INT64_MAX);
}
// The terms of B up to the budget of its variable; the sparse form keeps every
// degree below.
template <class P, class C, class N, class A, class X>
void polr_fmacctr_cst_polr_same(t_cctx* ctx, t_polrs_base<P, C, N, A>& d, const X& c, const t_polrs_base<P, C, N, A>& b,
                                const t_troncworkstack* tws, int) {
  t_variable* v = b.getvar();
  polr_fmacccst_detail::merge(d, c, b, ctx->isTruncatedVariable(v) ? tws->getnivh(v) : INT64_MAX);
}
// D += a*b at degree 0; a zero sum drops the node, a new last node moves the
// recorded highest degree to 0.
template <class P, class C, class N, class A, class X>
void polr_fmaccnotr_cst_cst_same(t_polrs_base<P, C, N, A>& d, const X& a, const X& b, int) {
  t_polr_roundkeep<std::remove_all_extents_t<C>> round;
  bool found;
  N* n = polrs_term_resize<N>(d.getprootterm(), 0, nullptr, found);
  if (polrs_fmacc_detail::put(n, found, a, b)) d.remove0();
  else if (!n->next) d.setdegreemax(0);
}

// ---- table entries: N the number cell's payload, P the polynomial class ----
namespace polr_fmacccst_detail {
template <class N>
inline void dropnumber(coef& c, N& k) {
  polr_add_detail::cstclear(k);
  coef_setzero(c);
}
template <class N, class P>
void cstpolr(t_cctx* ctx, coef* dest, coef& a, int keepa, coef& b, int keepb, const t_troncworkstack* tws, int par) {
  P& pb = coef2type<P>(b);
  if (ctx->compareOrder(pb.getvar(), coef2type<P>(*dest).getvar()) != 0) {
    coef t = polr_mulcst_detail::cstcoef<N, P, P>(ctx, &a, keepa, &b, keepb, tws);
    *dest = coef_rec(*dest).add[(unsigned char)t.flag](ctx, dest, 0, &t, 0, par);
    return;
  }
  N& k = coef2type<N>(a);
  auto drop = [&] {
    if (!keepa) dropnumber(a, k);
    if (!keepb) {
      clear(pb);
      coef_setzero(b);
    }
  };
  try {
    polr_ontodest<P>(dest, [&](P& d) {
      if (tws) polr_fmacctr_cst_polr_same(ctx, d, polr_add_detail::cstval(k), pb, tws, par);
      else polr_fmaccnotr_cst_polr_same(d, polr_add_detail::cstval(k), pb, par);
    });
  } catch (...) {
    drop();  // memory refused (error 436): the operands handed over go
    throw;
  }
  drop();
}
}  // namespace polr_fmacccst_detail
template <class N, class P>
void polr_fmaccnotr_cst_polr_same_coef(t_cctx* ctx, coef* dest, coef& a, int keepa, coef& b, int keepb, int par) {
  polr_fmacccst_detail::cstpolr<N, P>(ctx, dest, a, keepa, b, keepb, nullptr, par);
}
template <class N, class P>
void polr_fmacctr_cst_polr_same_coef(t_cctx* ctx, coef* dest, coef& a, int keepa, coef& b, int keepb,
                                     const t_troncworkstack* tws, int par) {
  polr_fmacccst_detail::cstpolr<N, P>(ctx, dest, a, keepa, b, keepb, tws, par);
}
template <class P, class N>
void polr_fmaccnotr_polr_cst_same_coef(t_cctx* ctx, coef* dest, coef& a, int keepa, coef& b, int keepb, int par) {
  polr_fmaccnotr_cst_polr_same_coef<N, P>(ctx, dest, b, keepb, a, keepa, par);
}
template <class P, class N>
void polr_fmacctr_polr_cst_same_coef(t_cctx* ctx, coef* dest, coef& a, int keepa, coef& b, int keepb,
                                     const t_troncworkstack* tws, int par) {
  polr_fmacctr_cst_polr_same_coef<N, P>(ctx, dest, b, keepb, a, keepa, tws, par);
}
// Number times number: degree 0 of dest, the truncation level not read. One
// cell passed as both factors is released once.
template <class N, class P>
void polr_fmaccnotr_cst_cst_same_coef(t_cctx*, coef* dest, coef& a, int keepa, coef& b, int keepb, int par) {
  N& ka = coef2type<N>(a);
  N& kb = coef2type<N>(b);
  auto drop = [&] {
    if (!keepa) polr_fmacccst_detail::dropnumber(a, ka);
    if (!keepb && (&a != &b || keepa)) polr_fmacccst_detail::dropnumber(b, kb);
  };
  try {
    polr_ontodest<P>(
        dest, [&](P& d) { polr_fmaccnotr_cst_cst_same(d, polr_add_detail::cstval(ka), polr_add_detail::cstval(kb), par); });
  } catch (...) {
    drop();
    throw;
  }
  drop();
}
template <class N, class P>
void polr_fmacctr_cst_cst_same_coef(t_cctx* ctx, coef* dest, coef& a, int keepa, coef& b, int keepb,
                                    const t_troncworkstack*, int par) {
  polr_fmaccnotr_cst_cst_same_coef<N, P>(ctx, dest, a, keepa, b, keepb, par);
}
