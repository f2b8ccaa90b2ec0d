// Degree queries of the numeric polynomial kinds, the innermost level of the
// recursive ones: the bounds of one variable's powers, the highest total
// degree, the leading term, and the term count that steers products under a
// monomial truncation. Every one only reads the polynomial.
#pragma once
#include <algorithm>
#include "coef/coefutil.h"
#include "polynomials/polr_bridge.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "series/recpoly/recpoly.h"
#include "series/trunc/trunc.h"

// A stored polynomial is never empty: its bounds are its lowest and highest
// stored degrees, whatever those cells hold.
template <class P>
inline bool polrimm_puisminmax_coef(t_cctx*, coef const* c, t_variable const* v, int& lo, int& hi) {
  const P& p = coef2type<P>(*c);
  if (p.getvar() != v) return false;
  lo = std::min(lo, p.getdegreemin());
  hi = std::max(hi, p.getsafedegreemax());
  return true;
}

// The sparse form's highest degree is its last node's.
template <class P>
inline void polrimm_puismaxtotal_coef(t_cctx*, coef const* c, int s, int& m) {
  const int t = (int)((unsigned)s + (unsigned)coef2type<P>(*c).getsafedegreemax());
  if (m < t) m = t;
}
// A series polynomial: every non-zero term with the degree so far raised by
// the term's degree.
template <class S>
inline void polr_puismaxtotal_coef(t_cctx* ctx, coef const* c, int s, int& m) {
  auto each = [&](const coef& a, int d) {
    if (!zlk_iszero(a)) coef_rec(a).puismaxtotal(ctx, &a, (int)((unsigned)s + (unsigned)d), m);
  };
  if constexpr (std::is_same_v<S, polplein>) {
    const polplein& p = coef2polp(*c);
    for (int d : zlk_degrees(p.degreemin, p.degreemax)) each(*p.getcoef(d), d);
  } else {
    for (const terme* t = coef2poly(*c).getrootterm(); t; t = t->next) each(t->c, t->deg);
  }
}

// The highest degree's exponent stored at the variable's place, and its
// number written into the caller's cell (which the caller frees).
template <class P>
inline void polrimm_leadingterm_setexpo_coef(coef const* c, t_basicvector<t_variable const*> const& vars,
                                             t_basicvector<int>& expo, coef const*& out) {
  const P& p = coef2type<P>(*c);
  const int h = p.getsafedegreemax();
  for (uint64_t i = 0; i < vars.getsize(); ++i)
    if (vars[i] == p.getvar()) {
      expo[i] = h;
      break;
    }
  *const_cast<coef*>(out) = polr_bridge_detail::num2coef(const_cast<typename P::elem_t&>(*p.getcoefcheck(h)), true);
}

// The cells skipped are the truncated variables that come before p's; p's own
// truncated gives 0 and sets the flag; a later one clears it; none left keeps
// it. A dense polynomial counts its cells, zero ones included.
template <class P>
inline unsigned long long polrimm_Pmultrmon_count(const P& p, const troncmon* T, bool& flag) {
  const t_cctx* ctx = t_cctx::getLocalCctx();
  while (T && ctx->compareOrder(p.getvar(), T->variable) > 0) T = T->next;
  if (T) {
    flag = T->variable == p.getvar();
    if (flag) return 0;
  }
  return (unsigned long long)(unsigned)p.getlen();
}
template <class P>
inline unsigned long long polrimm_Pmultrmon_count_coef(coef const* c, troncmon const* T, bool& flag) {
  return polrimm_Pmultrmon_count(coef2type<P>(*c), T, flag);
}
