// The coefficient of given powers of given variables in a numeric
// polynomial, the innermost level of the extraction by exponents: the number
// of the requested degree when every other request is met on the path above
// or asks for the power 0.
#pragma once
#include "blocks/core/core.h"
#include "coef/coefutil.h"
#include "polynomials/polr_bridge.h"
#include "runtime/objects/objects.h"

// e is the request on p's variable; it is marked while the list is tested and
// unmarked before the return, so the list serves the sibling branches.
template <class P>
inline coef polrimm_cherchecoef_ext(t_cctx*, const P& p, list_varval* l, list_varval* e) {
  coef r = coef_zero();
  e->inuse = 1;
  if (auto* a = p.getcoefcheck(e->getint())) {
    bool met = true;
    for (const list_varval* q = l; q && met; q = q->next) met = q->inuse || q->value[0] == 0.0;
    if (met) r = polr_bridge_detail::num2coef(const_cast<typename P::elem_t&>(*a), true);
  }
  e->inuse = 0;
  return r;
}
template <class P>
inline coef polrimm_cherchecoef_ext_coef(t_cctx* ctx, coef const* c, list_varval* l) {
  const P& p = coef2type<P>(*c);
  for (list_varval* e = l; e; e = e->next)
    if (e->variable == p.getvar()) return polrimm_cherchecoef_ext(ctx, p, l, e);
  return coefnum_cherchecoef_ext(ctx, c, l);
}
