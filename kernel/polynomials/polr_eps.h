// Truncation by coefficient size on numeric polynomial leaves: each floating
// number x becomes m * eps^k with x = m * t^k, by the rule the number path
// uses (series/trunc/epsrewrite.h), so one script truncates alike in every
// representation; the fold puts t^k back. Exact, MPFR and interval kinds are
// never rewritten.
#pragma once
#include <type_traits>
#include "coef/coef_numtypes.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_monomial.h"
#include "runtime/objects/objects.h"
#include "series/trunc/trunc.h"

namespace polr_eps_detail {
inline bool transfo(double r, const double& x, double& m, int& k) { return transfodbl(r, x, m, k); }
inline bool transfo(double r, const complexe& x, complexe& m, int& k) { return transfocplx(r, x, m, k); }
inline bool transfo(double r, const zquad& x, zquad& m, int& k) { return transfo_zquad(r, &x, m, k); }
inline void addscaled(double r, double& s, const double& x, int k) { s += transfinvdbl(r, x, k); }
inline void addscaled(double r, complexe& s, const complexe& x, int k) {
  const complexe t = transfinvcplx(r, x, k);
  s.re += t.re;
  s.im += t.im;
}
inline void addscaled(double r, zquad& s, const zquad& x, int k) {
  const zquad t = transfinv_zquad(r, x, k);
  s.re += t.re;
  s.im += t.im;
}
template <class P>
constexpr bool floating = std::is_same_v<typename P::elem_t, double> || std::is_same_v<typename P::elem_t, complexe> ||
                          std::is_same_v<typename P::elem_t, zquad>;
// The class of the v^d monomials: the real one of a complex class.
template <class P>
using realclass = std::conditional_t<std::is_void_v<typename polr_demoted<P>::type>, P, typename polr_demoted<P>::type>;
}  // namespace polr_eps_detail

// Term by term: r += a * v^d, a the number or m * eps^k; p is released.
template <class P>
inline coef polrimm_ajtrcst(t_cctx* ctx, P& p) {
  typedef typename P::elem_t T;
  typedef polr_eps_detail::realclass<P> R;
  const double t = ctx->getTrcoef();
  t_variable* eps = ctx->getVareps();
  t_variable* v = p.getvar();
  coef r = coef_zero();
  for (auto it = p.getiter(); it.end(); it.next()) {
    T& x = *it.getcoef();
    if (zlk_iszero(x)) continue;
    T m{};
    int k = 0;
    coef a = coef_zero();
    if (polr_eps_detail::transfo(t, x, m, k) && k != 0) {
      P e;
      e.init_set(m, eps, k);
      a = move2coef(e);
    } else {
      a = polr_bridge_detail::num2coef(x, true);
    }
    coef b = polr_crecoef<R>((char)R::kind, v, it.getdegree());
    coef ab = zlk_mulcoef(ctx, a, 0, b, 0, {.truncate = false, .par = 0});
    r = zlk_addcoef(ctx, r, 0, ab, 0);
  }
  clear(p);
  return r;
}
template <class P>
inline coef polrimm_ajtrcst_coef(t_cctx* ctx, coef* c) {
  coef r = *c;
  coef_setzero(*c);
  if (coef2type<P>(r).getvar() == ctx->getVareps()) return r;
  return polrimm_ajtrcst(ctx, coef2type<P>(r));
}
// The kinds that are never rewritten: the operand handed back as it is.
inline coef polrimm_ajtrcstempty_coef(t_cctx*, coef* c) {
  coef r = *c;
  coef_setzero(*c);
  return r;
}
// A leaf inside a series polynomial is rewritten as a whole operand would be.
inline coef polrimm_ajtrcstan_coef(t_cctx* ctx, int, coef* c) { return coef_rec(*c).ajtrcst(ctx, c); }

// The sum of t^d * c over the terms of a polynomial in eps; p is released.
template <class P>
inline coef polrimm_sptrcstan(t_cctx* ctx, P& p) {
  const double t = ctx->getTrcoef();
  typename P::elem_t s{};
  for (auto it = p.getiter(); it.end(); it.next()) polr_eps_detail::addscaled(t, s, *it.getcoef(), it.getdegree());
  clear(p);
  return polr_bridge_detail::num2coef(s, false);
}
template <class P>
inline coef polrimm_sptrcstan_coef(t_cctx* ctx, coef* c) {
  coef r = *c;
  coef_setzero(*c);
  if (coef2type<P>(r).getvar() != ctx->getVareps()) return r;
  return polrimm_sptrcstan(ctx, coef2type<P>(r));
}
