// The parts of a numeric polynomial by degree that the series layer takes
// apart: the term free of the exponentials of a base variable (integration
// through defined variables), and the degree-0 and degree-1 coefficients of a
// linear argument of cos and sin.
#pragma once
#include <cstring>
#include "coef/coefutil.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_container.h"
#include "runtime/objects/objects.h"

namespace polr_split_detail {
// v is an exponential of the base: its degree-0 term is the part free of it.
inline bool defined_from(const t_variable* v, const t_variable* base) {
  const t_vardepang* d = v->getdepang();
  return d && d->angle == base;
}
template <class T>
inline void swapcells(T& a, T& b) {
  unsigned char t[sizeof(T)];
  std::memcpy(t, &a, sizeof(T));
  std::memcpy(&a, &b, sizeof(T));
  std::memcpy(&b, t, sizeof(T));
}
}  // namespace polr_split_detail

// dest (empty on entry) receives the part taken out of p; the bound is the
// series layer's, which numeric leaves do not need.
template <class P>
inline void polrdimm_splitser(P& dest, P& p, const t_variable* base, const t_variable*) {
  t_variable* v = p.getvar();
  if (polr_split_detail::defined_from(v, base)) {
    dest.init_set0(v, 0, 0);
    if (auto* a = p.getcoefcheck(0)) {
      polr_split_detail::swapcells(*dest.getcoef(0), *a);
      p.remove0();
    }
    return;
  }
  move(dest, p);
  p.init_set0(v, 0, 0);
}
template <class P>
inline void polrsimm_splitser(P& dest, P& p, const t_variable* base, const t_variable*) {
  t_variable* v = p.getvar();
  if (polr_split_detail::defined_from(v, base)) {
    dest.init_set(v, 0, 0);
    // the node of degree 0 moves whole into dest
    for (auto** link = p.getprootterm(); *link; link = &(*link)->next)
      if ((*link)->deg == 0) {
        auto* t = *link;
        *link = t->next;
        t->next = nullptr;
        dest.setrootterm(t);
        dest.settotalterm(1);
        p.remove0();
        break;
      }
    return;
  }
  move(dest, p);
  p.init_set(v, 0, 0);
}
template <class P>
inline coef polrimm_splitser_coef(coef* c, t_variable const* base, t_variable const* bound) {
  P& p = coef2type<P>(*c);
  P dest;
  if constexpr (polr_isdense<P>) polrdimm_splitser(dest, p, base, bound);
  else polrsimm_splitser(dest, p, base, bound);
  *c = move2coef(p);
  return move2coef(dest);
}

// The variable always; the degree-0 number when there is no negative power,
// the degree-1 number when the degrees lie in 0..1; each written into the
// caller's cell.
template <class P>
inline void polrimm_sincoslin_getdeg01(P& p, coef*& d0, coef*& d1, t_variable*& v) {
  v = p.getvar();
  if (p.getdegreemin() < 0) return;
  if (p.getdegreemin() == 0) *d0 = polr_bridge_detail::num2coef(*p.getcoefcheck(0), true);
  if (p.getsafedegreemax() == 1) *d1 = polr_bridge_detail::num2coef(*p.getcoefcheck(1), true);
}
template <class P>
inline void polrimm_sincoslin_getdeg01_coef(coef* c, coef*& d0, coef*& d1, t_variable*& v) {
  polrimm_sincoslin_getdeg01(coef2type<P>(*c), d0, d1, v);
}
