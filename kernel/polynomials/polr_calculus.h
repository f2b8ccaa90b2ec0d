// Registration of the series-support operations of a numeric polynomial
// kind: division preparation, numbers divided by it, derivation,
// substitution, reversion, integration and the file relabelling.
#pragma once
#include "polynomials/polr_deriv.h"
#include "polynomials/polr_divcst.h"
#include "polynomials/polr_prepdiv.h"

template <class P, int NUMKIND>
inline void zlk_polr_vtable_init_calculus(int k) {
  g_zlk_coef_vtable[k].prepare_division = &polr_prepare_division_coef<P>;
  zlk_polr_vtable_init_divcst<polr_isdense<P>, NUMKIND>(k);
  zlk_polr_vtable_init_deriv<P>(k);
}
