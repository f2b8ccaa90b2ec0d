// The fused cells dest += a*b of the interval kinds: the product and the sum
// rounded outward by the interval library's multiply-accumulate, in the
// destination's own storage when it already has the result's kind.
#pragma once
#include "coef/coefnum_fmacc.h"
#include "coef/coefvtable.h"

namespace interval_fmacc_detail {
// Row of a, column of b: the product is of T3's kind k3.
template <class T1, class T2, class T3>
void cells(int k1, int k2, int k3) {
  t_coef_vtable& r = g_zlk_coef_vtable[k1];
  r.fmaccnotr.setrow(k2, fmaccnotr_coefnum2coef<T1, T2, T3>);
  r.fmacctr.setrow(k2, fmacctr_coefnum2coef<T1, T2, T3>);
  r.fmaccnotr.set(k2, BH_ZERO, fmaccnotr_coefnum0<T1, T2, T3>);
  r.fmacctr.set(k2, BH_ZERO, fmacctr_coefnum0<T1, T2, T3>);
  r.fmaccnotr.set(k2, k3, fmaccnotr_coefnum<T1, T2, T3>);
  r.fmacctr.set(k2, k3, fmacctr_coefnum<T1, T2, T3>);
}
}  // namespace interval_fmacc_detail

// A real interval kind k of record TR.
template <class TR>
void interval_fmacc_cells(int k) {
  interval_fmacc_detail::cells<TR*, TR*, TR*>(k, k, k);
}
// A complex interval kind kc of record TC with its real partner kr of record
// TR, registered after the partner: the pairs (kc, kc), (kc, kr) and (kr, kc),
// and a real product accumulated into a complex destination.
template <class TC, class TR>
void interval_fmacc_cells(int kc, int kr) {
  using namespace interval_fmacc_detail;
  cells<TC*, TC*, TC*>(kc, kc, kc);
  cells<TC*, TR*, TC*>(kc, kr, kc);
  cells<TR*, TC*, TC*>(kr, kc, kc);
  g_zlk_coef_vtable[kr].fmaccnotr.set(kr, kc, fmaccnotr_coefnum<TR*, TR*, TC*>);
  g_zlk_coef_vtable[kr].fmacctr.set(kr, kc, fmacctr_coefnum<TR*, TR*, TC*>);
}
