// Products of a numeric polynomial by a number: every coefficient times the
// number, the polynomial's coefficient always the left factor, every degree
// where it was and nothing trimmed. The number is the payload of its cell (the
// value, or the pointer to its heap cell, as polr_add.h reads constants).
//
// _same: the number has the polynomial's own number type; a polynomial handed
// over is multiplied in its own storage. _diff: the result, of the promoted
// class, is always new storage; a polynomial handed over is released after.
// A number handed over is released, its heap cell freed.
#pragma once
#include "coef/coef_reptypes.h"
#include "polynomials/polr_add.h"
#include "polynomials/polr_bridge.h"

// Every cell of the dense p times x, in place; each cell keeps its own MPFR
// precision.
template <class P, class T, class A, class X>
void polr_mul_polr_cst_inplace(t_polrd_base<P, T, A>& p, const X& x) {
  t_polr_roundkeep<T> round;
  for (auto it = p.getiter(); it.end(); it.next()) mul(*it.getcoef(), *it.getcoef(), x);
}

namespace polr_mulcst_detail {
// res gets p's variable, range or nodes with live numbers (MPFR and MPC at
// the thread's precision), each cell p's coefficient times x.
template <class PR, class TR, class AR, class P, class T, class A, class X>
void fresh(t_polrd_base<PR, TR, AR>& res, const t_polrd_base<P, T, A>& p, const X& x) {
  t_polr_roundkeep<TR> round;
  res.init_setNaN(p.getvar(), p.getdegreemin(), p.getdegreemax());
  auto d = res.getiter();
  for (auto s = p.getiter(); s.end(); s.next(), d.next()) mul(*d.getcoef(), *s.getcoef(), x);
}
template <class PR, class CR, class NR, class AR, class P, class C, class N, class A, class X>
void fresh(t_polrs_base<PR, CR, NR, AR>& res, const t_polrs_base<P, C, N, A>& p, const X& x) {
  t_polr_roundkeep<CR> round;
  copy_nocontent(res, p);
  NR* d = res.getrootterm();
  for (const N* s = p.getrootterm(); s; s = s->next, d = d->next) {
    allocate(d->c);
    mul(d->c, s->c, x);
  }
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
    polr_mulcst_detail::fresh(res, p, cstval(k));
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
  polr_mulcst_detail::fresh(res, p, cstval(k));
  if (!keepk) cstclear(k);
  if (!keepp) clear(p);
}

// ---- table entries: the number in a, the polynomial in b, and the mirror ----
// P the polynomial's class, N the number cell's payload, R the result class
// (P itself for the number's own type).
template <class N, class P, class R>
coef polr_mul_cst_polr_coef(t_cctx*, coef* a, int keepa, coef* b, int keepb, int) {
  R r;
  if constexpr (std::is_same_v<P, R>)
    polr_mul_polr_cst_same(r, coef2type<P>(*b), keepb, coef2type<N>(*a), keepa);
  else
    polr_mul_polr_cst_diff(r, coef2type<P>(*b), keepb, coef2type<N>(*a), keepa);
  if (!keepa) coef_setzero(*a);
  if (!keepb) coef_setzero(*b);
  return move2coef(r);
}
template <class P, class N, class R>
coef polr_mul_polr_cst_coef(t_cctx* ctx, coef* a, int keepa, coef* b, int keepb, int par) {
  return polr_mul_cst_polr_coef<N, P, R>(ctx, b, keepb, a, keepa, par);
}
