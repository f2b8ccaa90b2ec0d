// The numeric polynomials evaluated to one machine number while their
// variable is bound to a double or a complex double: every coefficient is
// taken as a double (or a pair of doubles) as it is used. Dense polynomials
// run Horner from the top degree, sparse ones add term by term.
#pragma once
#include <type_traits>
#include "coef/coef_numtypes.h"
#include "numbers/machine/machine.h"
#include "numbers/mp/mp.h"
#include "polynomials/polr_container.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"

class HomogFastEval;

namespace polr_evalnum_detail {
// A stored coefficient as a complex double; a real one has imaginary part 0.
template <class T>
complexe tozd(const T& x) {
  if constexpr (std::is_same_v<T, t_dbiasinterval>) return {x.inf + (x.sup - x.inf) / 2, 0.0};
  else if constexpr (std::is_same_v<T, zquad>) return {x.re, x.im};
  else if constexpr (std::is_array_v<T>) return mp_arith_detail::zd(&x[0]);
  else return mp_arith_detail::zd(x);
}
inline void scale(double& r, const double& x) { r *= x; }
inline void scale(complexe& r, const double& x) { r = {r.re * x, r.im * x}; }
inline void scale(complexe& r, const complexe& x) { r = i_compl_mul(r, x); }
inline void plus(double& r, const complexe& c) { r += c.re; }
inline void plus(complexe& r, const complexe& c) { r = i_compl_add(r, c); }
}  // namespace polr_evalnum_detail

// r = the value of p at x: V the point's type, R the result's (double or complexe).
template <class P, class V, class R>
void polrimm_evalnum_coef2num_an(R& r, const P& p, const V& x) {
  using namespace polr_evalnum_detail;
  r = R{};
  if constexpr (polr_isdense<P>) {
    for (auto it = p.getreverseiter(); it.end(); it.next()) {
      scale(r, x);
      plus(r, tozd(*it.getcoef()));
    }
    const int dmin = p.getdegreemin();
    if (dmin == 1) {
      scale(r, x);
    } else if (dmin != 0) {
      V q;
      pow_si(q, x, dmin);
      scale(r, q);
    }
  } else {
    for (auto it = p.getiter(); it.end(); it.next()) {
      V q;
      pow_si(q, x, it.getdegree());
      R t{};
      plus(t, tozd(*it.getcoef()));
      scale(t, q);
      if constexpr (std::is_same_v<R, double>) r += t;
      else r = i_compl_add(r, t);
    }
  }
}

// The value of p at the value the list binds to its variable, searched from
// the given cell on: kind 2 for a real kind at a real point, kind 3 otherwise.
// A variable no cell binds, or a value that is neither real nor complex, is
// internal error 1017 naming the dispatcher.
template <class P, bool CPLX>
numeric polrimm_evalnum_coef2num(const P& p, const list_varval* l) {
  const char* name = CPLX ? "polrimm_evalnum_coef2num_cplx" : "polrimm_evalnum_coef2num_reel";
  const t_variable* v = p.getvar();
  while (l && l->variable != v) l = l->next;
  if (!l) zlk_iceerror(1017, name, 0);
  numeric r{};
  if (l->kind == 2 && !CPLX) {
    r.kind = 2;
    polrimm_evalnum_coef2num_an(r.v.d, p, l->value[0]);
  } else if (l->kind == 2) {
    r.kind = 3;
    polrimm_evalnum_coef2num_an(r.v.z, p, l->value[0]);
  } else if (l->kind == 3) {
    r.kind = 3;
    polrimm_evalnum_coef2num_an(r.v.z, p, complexe{l->value[0], l->value[1]});
  } else {
    zlk_iceerror(1017, name, (int)l->kind);
  }
  return r;
}
template <class P>
numeric polrimm_evalnum_coef2num_reel(const P& p, const list_varval* l) {
  return polrimm_evalnum_coef2num<P, false>(p, l);
}
template <class P>
numeric polrimm_evalnum_coef2num_cplx(const P& p, const list_varval* l) {
  return polrimm_evalnum_coef2num<P, true>(p, l);
}
template <class P>
numeric polrimm_evalnum_coef2num_reel_coef(HomogFastEval*, const coef* c, list_varval* l) {
  return polrimm_evalnum_coef2num_reel(coef2type<P>(*c), l);
}
template <class P>
numeric polrimm_evalnum_coef2num_cplx_coef(HomogFastEval*, const coef* c, list_varval* l) {
  return polrimm_evalnum_coef2num_cplx(coef2type<P>(*c), l);
}
