// Registration of the series-support operations of a numeric polynomial
// kind: division preparation, numbers divided by it, derivation,
// substitution, reversion, integration, series files and exports.
#pragma once
#include "polynomials/polr_deriv.h"
#include "polynomials/polr_divcst.h"
#include "polynomials/polr_export.h"
#include "polynomials/polr_file.h"
#include "polynomials/polr_integ.h"
#include "polynomials/polr_prepdiv.h"
#include "polynomials/polr_reverse.h"
#include "polynomials/polr_subst.h"

// The class of the same form that quotients of P's numbers need: the
// integer classes widen to rationals, the others keep P.
template <class P>
using t_polr_quotclass = t_polr_formof<polr_isdense<P>, t_polr_numkindof<P>::value == BH_INTMP    ? BH_RATMP
                                                       : t_polr_numkindof<P>::value == BH_ZINTMP ? BH_ZRATMP
                                                                                                 : t_polr_numkindof<P>::value>;

template <class P, int NUMKIND>
inline void zlk_polr_vtable_init_calculus(int k) {
  typedef t_polr_quotclass<P> Q;
  t_coef_vtable& r = g_zlk_coef_vtable[k];
  r.prepare_division = &polr_prepare_division_coef<P>;
  zlk_polr_vtable_init_divcst<polr_isdense<P>, NUMKIND>(k);
  zlk_polr_vtable_init_deriv<P>(k);
  zlk_polr_vtable_init_subst<P>(k);
  zlk_polr_vtable_init_file<P>(k);
  zlk_polr_vtable_init_export<P>(k);
  r.integcoef_explivar = &polrimm_integcoef_explivar_coef<P, Q>;
  r.integ_varang = &polrimm_integ_varang_coef<P>;
  if constexpr (polr_isdense<P>) {
    r.reverse = &polrdimm_reverse_coef<P, Q>;
  } else {
    typedef t_polr_formof<true, NUMKIND> D;
    r.reverse = &polrsimm_reverse_coef<P, D, Q, t_polr_formof<true, t_polr_numkindof<Q>::value>>;
  }
}
