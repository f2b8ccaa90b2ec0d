// Registration of the series-support operations of a numeric polynomial
// kind: division preparation, numbers divided by it, derivation,
// substitution, reversion, integration and the file relabelling.
#pragma once
#include "polynomials/polr_deriv.h"

template <class P, int NUMKIND>
inline void zlk_polr_vtable_init_calculus(int k) {
  zlk_polr_vtable_init_deriv<P>(k);
}
