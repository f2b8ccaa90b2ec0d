// Integration of a numeric polynomial with respect to a variable that occurs
// explicitly: in its own variable term by term, c x^d -> c/(d+1) x^(d+1),
// the integer classes into rationals; in another variable it is a constant,
// times x. A non-zero term of degree -1 has no polynomial antiderivative:
// run-time error 302 and zero. A dense zero cell at degree -1 is not divided
// and stays a zero cell, at degree 0.
#pragma once
#include <cstdint>
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_fmacc_elem.h"
#include "polynomials/polr_intops.h"
#include "polynomials/polr_monomial.h"
#include "runtime/objects/objects.h"
#include "numbers/modes/modes.h"
#include "runtime/errors/errors.h"
#include "series/calculus/calculus.h"

// q = the antiderivative of q in its own variable, in place. False after an
// error (302, or 705 for a degree past 32 bits); q is then left as it was.
template <class Q>
bool polr_integ_inplace(Q& q) {
  if (zlk_iszero(q)) return true;
  const auto* m1 = q.getcoefcheck(-1);
  if (m1 && !zlk_iszero(*m1)) {
    zlk_runerror(302);
    return false;
  }
  if (q.getsafedegreemax() == INT32_MAX) {
    zlk_runerror(705);
    return false;
  }
  if constexpr (polr_isdense<Q>) {
    for (auto it = q.getiter(); it.end(); it.next())
      if (it.getdegree() != -1) polr_divint(*it.getcoef(), (long)it.getdegree() + 1);
    q.setdegreemin(q.getdegreemin() + 1);
    q.setdegreemax(q.getdegreemax() + 1);
  } else {
    for (auto* t = q.getrootterm(); t; t = t->next) {
      polr_divint(t->c, (long)t->deg + 1);
      ++t->deg;
    }
    q.setdegreemax(q.getdegreemax() + 1);
  }
  return true;
}

// The integcoef_explivar entry: c's storage is taken over.
template <class P, class Q>
coef polrimm_integcoef_explivar_coef(coef* c, t_variable* x, int) {
  P& p = coef2type<P>(*c);
  if (p.getvar() != x) {
    coef m = move2coef(init_set1<P>(x, 1));
    coef r = zlk_mulcoef(t_cctx::getLocalCctx(), *c, 0, m, 0);
    coef_setzero(*c);
    return r;
  }
  Q q;
  move(q, p);
  coef_setzero(*c);
  if (!polr_integ_inplace(q)) {
    clear(q);
    return coef_zero();
  }
  return move2coef(q);
}

// The integration in t of a numeric leaf under the frequency sum F of the
// angular factors around it: in an angular variable x of t (frequency n)
// each term c x^k becomes a c x^k / (F + i k n), or c t x^k when that sum
// counts as zero; in any other variable the whole leaf is the constant of
// the numbers' rule. An error stops the walk and leaves c zero.
template <class P>
void polrimm_integ_varang_coef(t_cctx* ctx, coef* c, coef* F, int a, t_variable* t, t_variable* stop) {
  if (!ctx) ctx = t_cctx::getLocalCctx();
  const P& p = coef2type<P>(*c);
  t_variable* x = p.getvar();
  const t_vardepang* dep = x->getdepang();
  if (!dep || dep->angle != t) {
    integcoef_varang_num(ctx, c, F, a, t, stop);
    return;
  }
  coef R = coef_zero();
  bool failed = false;
  for (auto it = p.getiter(); it.end() && !failed; it.next()) {
    const int k = it.getdegree();
    coef ik = k ? coef_creenumcplx_init(ctx, 0, k) : coef_zero();
    coef w = zlk_mulcoef(ctx, ik, 0, modenum_convertcopy(ctx, dep->argument), 0);
    coef f = zlk_addcoef(ctx, copycoef(*F), 0, w, 0);
    coef v = polr_bridge_detail::num2coef(const_cast<typename P::elem_t&>(*it.getcoef()), true);
    integcoef_varang_num(ctx, &v, &f, a, t, stop);
    failed = zlk_errorflag();
    if (failed) annulcoef(&v);
    else zlk_fscalbacoef_par(ctx, &R, v, 0, x, k, 0);
    annulcoef(&f);
    failed = failed || zlk_errorflag();
  }
  annulcoef(c);
  if (failed) annulcoef(&R);
  *c = R;
}
