// Reversion of a numeric polynomial P = a1 x + ... + ab x^b in a truncated
// variable: R(y) = y + r2 y^2 + ... + rN y^N with (P/a1)(R(y)) = y up to
// x's degree budget N, by Lagrange inversion: with h = P/(a1 x), r_n is the
// coefficient of degree n-1 of h^-n, divided by n. The integer classes revert
// into rationals. A budget below 1 leaves no term: zero. x untruncated, or a
// lowest degree other than 1: run-time error 328 naming x, and zero.
#pragma once
#include <algorithm>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_fmacc_elem.h"
#include "polynomials/polr_convert.h"
#include "polynomials/polr_intops.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/trunc/trunc.h"

// res (raw) = the reversion of p in the variable y, in res's class R.
template <class R, class P>
void polrdimm_reverse(t_cctx* ctx, R& res, const P& p, t_variable const* y) {
  typedef typename R::elem_t T;
  res.setempty();
  t_variable* x = p.getvar();
  const t_troncwork* w = ctx->getTroncwork();
  if (!w || !ctx->isTruncatedVariable(x) || p.getdegreemin() != 1) {
    zlk_runerror(ctx, 328, x->getName());
    return;
  }
  const int N = w->getnivh(x);
  if (N < 1) return;
  R q;
  copy(q, p);
  const int b = q.getdegreemax();
  {
    T a1;
    polr_copyelem(a1, *q.getcoef(1));
    for (auto it = q.getiter(); it.end(); it.next()) div(*it.getcoef(), *it.getcoef(), a1);
    clear(a1);
  }
  // Q(k), 1 <= k <= b; W(k) and R(k), 1 <= k <= N
  const auto Q = [&](int k) -> const T& { return *q.getcoef(k); };
  R wk;
  wk.init_set0(x, 1, N);
  res.init_set0(const_cast<t_variable*>(y), 1, N);
  const auto W = [&](int k) -> T& { return *wk.getcoef(k); };
  clear(W(1));
  polr_setone(W(1));
  clear(*res.getcoef(1));
  polr_setone(*res.getcoef(1));
  T s, t;
  polr_zero(s);
  polr_zero(t);
  for (int n = 2; n <= N; ++n) {
    // h^-(n-1) divided by h in place: its first n-1 coefficients
    for (int i = 1; i <= n - 2; ++i)
      for (int j = std::max(0, i + 1 - b); j <= i - 1; ++j) {
        mul(t, W(j + 1), Q(i + 1 - j));
        sub(W(i + 1), W(i + 1), t);
      }
    // the coefficient of degree n-1 of h^-n
    clear(s);
    polr_zero(s);
    for (int i = 2, e = std::min(n, b); i <= e; ++i) {
      mul(t, W(n - i + 1), Q(i));
      polr_mulint(t, -i);
      add(s, s, t);
    }
    clear(W(n));
    polr_copyelem(W(n), s);
    clear(*res.getcoef(n));
    polr_copyelem(*res.getcoef(n), s);
    polr_divint(*res.getcoef(n), n);
  }
  clear(s);
  clear(t);
  clear(wk);
  clear(q);
}

template <class P, class R>
coef polrdimm_reverse_coef(t_cctx* ctx, coef const* c, t_variable const* y) {
  if (!ctx) ctx = t_cctx::getLocalCctx();
  R r;
  polrdimm_reverse(ctx, r, coef2type<P>(*c), y);
  return move2coef(r);
}
// A sparse P reverts through its dense copy; the result comes back sparse.
template <class S, class D, class RS, class RD>
coef polrsimm_reverse_coef(t_cctx* ctx, coef const* c, t_variable const* y) {
  if (!ctx) ctx = t_cctx::getLocalCctx();
  D d;
  polrsimm_creutoplein(d, coef2type<S>(*c));
  if (zlk_errorflag()) return coef_zero();
  RD r;
  polrdimm_reverse(ctx, r, d, y);
  clear(d);
  if (zlk_iszero(r)) return coef_zero();
  RS rs;
  polrsimm_pleintocreu(rs, r);
  clear(r);
  return move2coef(rs);
}
