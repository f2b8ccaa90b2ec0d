// The fused cells dest += a*b of the interval kinds: the product and the sum
// rounded outward by the interval library's multiply-accumulate, in the
// destination's own storage when it already has the result's kind.
#pragma once
#include "coef/coefnum_pairs.h"

// A real interval kind k of record TR.
template <class TR>
void interval_fmacc_cells(int k) {
  coef_vtable_init_fmacc<TR*, TR*, TR*>(k, k, k);
}
// A complex interval kind kc of record TC with its real partner kr of record
// TR, registered after the partner: the pairs (kc, kc), (kc, kr) and (kr, kc),
// and a real product accumulated into a complex destination.
template <class TC, class TR>
void interval_fmacc_cells(int kc, int kr) {
  coef_vtable_init_fmacc<TC*, TC*, TC*>(kc, kc, kc);
  coef_vtable_init_fmacc<TC*, TR*, TC*>(kc, kr, kc);
  coef_vtable_init_fmacc<TR*, TC*, TC*>(kr, kc, kc);
  g_zlk_coef_vtable[kr].fmaccnotr.set(kr, kc, fmaccnotr_coefnum<TR*, TR*, TC*>);
  g_zlk_coef_vtable[kr].fmacctr.set(kr, kc, fmacctr_coefnum<TR*, TR*, TC*>);
}
