// The linked searches by exponents meet a numeric polynomial as the recursive
// polynomial it stands for (same variable, same numbers): its terms then
// combine with the rest of the product and the linked series like any other.
#pragma once
#include "blocks/core/core.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "polynomials/polr_monomial.h"
#include "runtime/objects/objects.h"

template <class P>
inline coef polrimm_cherchecoeflien_ext_coef(coef const* c, list_pcoefdeg* rest, list_varval* l) {
  coef q;
  polr_convert_to_coef(q, coef2type<P>(*c));
  list_pcoefdeg head{&q, rest, 1};
  coef r = cherchecoeflien_ext(&head, l);
  annulcoef(&q);
  return r;
}

template <class P, auto SLOT>
inline coef polrimm_cherchecoeflien_ext2_coef(t_cctx* ctx, coef const& c, list_varval const* l,
                                              t_basicvector<int>& powers, t_basicmatrix<int> const& dmin,
                                              t_basicmatrix<int> const& dmax,
                                              t_basicvector<t_variable const*> const& links,
                                              t_basicvector<int>& pending) {
  coef q;
  polr_convert_to_coef(q, coef2type<P>(c));
  if (zlk_iszero(q)) return q;
  coef r = (coef_rec(q).*SLOT)(ctx, q, l, powers, dmin, dmax, links, pending);
  annulcoef(&q);
  return r;
}
