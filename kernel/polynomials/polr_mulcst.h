// Products of a numeric polynomial by a number: every coefficient times the
// number, the polynomial's coefficient always the left factor, every degree
// where it was and nothing trimmed. The number is the payload of its cell (the
// value, or the pointer to its heap cell, as polr_add.h reads constants).
//
// _same: the number has the polynomial's own number type; a polynomial handed
// over is multiplied in its own storage. _diff: the result, of the promoted
// class, is always new storage; a polynomial handed over is released after.
// A number handed over is released, its heap cell freed. Truncated: only the
// terms within the variable's truncation window are multiplied, and the zero
// end cells the window leaves trimmed.
#pragma once
#include "coef/coef_reptypes.h"
#include "polynomials/polr_add.h"
#include "polynomials/polr_bridge.h"
#include "runtime/objects/objects.h"
#include "series/trunc/trunc.h"

// Every cell of the dense p times x, in place; each cell keeps its own MPFR
// precision.
template <class P, class T, class A, class X>
void polr_mul_polr_cst_inplace(t_polrd_base<P, T, A>& p, const X& x) {
  t_polr_roundkeep<T> round;
  for (auto it = p.getiter(); it.end(); it.next()) mul(*it.getcoef(), *it.getcoef(), x);
}

namespace polr_mulcst_detail {
// res gets p's variable and the cells of [lo, hi] or the nodes up to degree
// hi, with live numbers (MPFR and MPC at the thread's precision), each p's
// coefficient times x.
template <class PR, class TR, class AR, class P, class T, class A, class X>
void fresh(t_polrd_base<PR, TR, AR>& res, const t_polrd_base<P, T, A>& p, const X& x, int lo, int hi) {
  t_polr_roundkeep<TR> round;
  res.init_setNaN(p.getvar(), lo, hi);
  auto d = res.getiter();
  for (auto s = p.getiter(lo); d.end(); s.next(), d.next()) mul(*d.getcoef(), *s.getcoef(), x);
}
template <class PR, class CR, class NR, class AR, class P, class C, class N, class A, class X>
void fresh(t_polrs_base<PR, CR, NR, AR>& res, const t_polrs_base<P, C, N, A>& p, const X& x, int, int hi) {
  t_polr_roundkeep<CR> round;
  res.init_set(p.getvar(), p.getdegreemax(), p.gettotalterm());
  NR* last = nullptr;
  uint32_t n = 0;
  const N* s = p.getrootterm();
  for (; s && s->deg <= hi; s = s->next, ++n) {
    // the number made before the node is linked: res stays one to clear
    NR* t = polrs_term_malloc<NR>(s->deg);
    try {
      allocate(t->c);
    } catch (...) {
      NR::allocator_t::free(t);
      throw;
    }
    NR** link = last ? &last->next : res.getprootterm();
    t->next = *link;
    *link = t;
    last = t;
    mul(last->c, s->c, x);
  }
  if (s) {
    // cut by the truncation: the highest degree and the count of what is kept
    res.setdegreemax(last ? last->deg : 0);
    res.settotalterm(n);
  }
}
template <class P, class T, class A>
void range(const t_polrd_base<P, T, A>& p, int& lo, int& hi) {
  lo = p.getdegreemin(), hi = p.getdegreemax();
}
template <class P, class C, class N, class A>
void range(const t_polrs_base<P, C, N, A>& p, int& lo, int& hi) {
  lo = p.getrootterm()->deg, hi = p.getdegreemax();
}
template <class P, class C, class N, class A, class X>
void inplace(t_polrs_base<P, C, N, A>& p, const X& x) {
  t_polr_roundkeep<C> round;
  for (N* t = p.getrootterm(); t; t = t->next) mul(t->c, t->c, x);
}
template <class P, class T, class A, class X>
void inplace(t_polrd_base<P, T, A>& p, const X& x) {
  polr_mul_polr_cst_inplace(p, x);
}
}  // namespace polr_mulcst_detail

// p times the number k of p's own number type, into res of p's class.
template <class P, class K>
void polr_mul_polr_cst_same(P& res, P& p, int keepp, K& k, int keepk) {
  using namespace polr_add_detail;
  if (keepp) {
    int lo, hi;
    polr_mulcst_detail::range(p, lo, hi);
    polr_mulcst_detail::fresh(res, p, cstval(k), lo, hi);
  } else {
    move(res, p);
    polr_mulcst_detail::inplace(res, cstval(k));
  }
  if (!keepk) cstclear(k);
}
// p times a number k of another kind, into res of the promoted class.
template <class PR, class P, class K>
void polr_mul_polr_cst_diff(PR& res, P& p, int keepp, K& k, int keepk) {
  using namespace polr_add_detail;
  int lo, hi;
  polr_mulcst_detail::range(p, lo, hi);
  polr_mulcst_detail::fresh(res, p, cstval(k), lo, hi);
  if (!keepk) cstclear(k);
  if (!keepp) clear(p);
}

// p times k within the truncation window of p's variable, into res of class R
// (p's own class when k has p's number type: a dense p handed over is then
// multiplied in its own storage, narrowed to the window), its zero ends trimmed.
template <class R, class P, class K>
void polr_multr_polr_cst(t_cctx* ctx, R& res, P& p, int keepp, K& k, int keepk, const t_troncworkstack* tws) {
  using namespace polr_add_detail;
  constexpr bool same = std::is_same_v<R, P>;
  t_variable* v = p.getvar();
  if (!ctx->isTruncatedVariable(v)) {
    if constexpr (same) polr_mul_polr_cst_same(res, p, keepp, k, keepk);
    else polr_mul_polr_cst_diff(res, p, keepp, k, keepk);
    return;
  }
  int lo, hi;
  polr_mulcst_detail::range(p, lo, hi);
  if constexpr (polr_isdense<P>) lo = std::max(lo, (int)v->gettrdegmin());
  hi = std::min(hi, tws->getnivh(v));
  res.setempty();
  if (lo <= hi) {
    if constexpr (same && polr_isdense<P>) {
      if (!keepp) {
        move(res, p);
        if (lo != res.getdegreemin() || hi != res.getdegreemax()) res.reducesize(lo, hi);
        polr_mulcst_detail::inplace(res, cstval(k));
      }
    }
    if (!res.getvar()) polr_mulcst_detail::fresh(res, p, cstval(k), lo, hi);
    // the window may end on zero cells of p: trimmed, so that a lone constant
    // leaves the variable
    if constexpr (polr_isdense<R>) res.remove0();
  }
  if (!keepp) clear(p);
  if (!keepk) cstclear(k);
}

// ---- table entries: the number in a, the polynomial in b, and the mirror ----
// P the polynomial's class, N the number cell's payload, R the result class
// (P itself for the number's own type); with a truncation level (tws), the
// truncated product.
namespace polr_mulcst_detail {
template <class N, class P, class R>
coef cstcoef(t_cctx* ctx, coef* a, int keepa, coef* b, int keepb, const t_troncworkstack* tws) {
  R r;
  r.setempty();
  P& p = coef2type<P>(*b);
  N& k = coef2type<N>(*a);
  try {
    if (tws) polr_multr_polr_cst(ctx, r, p, keepb, k, keepa, tws);
    else if constexpr (std::is_same_v<P, R>) polr_mul_polr_cst_same(r, p, keepb, k, keepa);
    else polr_mul_polr_cst_diff(r, p, keepb, k, keepa);
  } catch (...) {
    // memory refused (error 436): the product so far and the operands handed over go
    clear(r);
    if (!keepb) polr_deletecoef<P>(b);
    if (!keepa) annulcoef(a);
    throw;
  }
  if (!keepa) coef_setzero(*a);
  if (!keepb) coef_setzero(*b);
  return move2coef(r);
}
}  // namespace polr_mulcst_detail
template <class N, class P, class R>
coef polr_mul_cst_polr_coef(t_cctx* ctx, coef* a, int keepa, coef* b, int keepb, int) {
  return polr_mulcst_detail::cstcoef<N, P, R>(ctx, a, keepa, b, keepb, nullptr);
}
template <class P, class N, class R>
coef polr_mul_polr_cst_coef(t_cctx* ctx, coef* a, int keepa, coef* b, int keepb, int par) {
  return polr_mul_cst_polr_coef<N, P, R>(ctx, b, keepb, a, keepa, par);
}
template <class N, class P, class R>
coef polr_multr_cst_polr_coef(t_cctx* ctx, coef* a, int keepa, coef* b, int keepb, const t_troncworkstack* tws,
                              int) {
  return polr_mulcst_detail::cstcoef<N, P, R>(ctx, a, keepa, b, keepb, tws);
}
template <class P, class N, class R>
coef polr_multr_polr_cst_coef(t_cctx* ctx, coef* a, int keepa, coef* b, int keepb, const t_troncworkstack* tws,
                              int par) {
  return polr_multr_cst_polr_coef<N, P, R>(ctx, b, keepb, a, keepa, tws, par);
}
