// The cells where two number kinds meet, written the same way by every owner
// of such a pair.
#pragma once
#include "coef/coefnum_fmacc.h"
#include "coef/coefnum_pairarith.h"
#include "coef/coefvtable.h"

// Kind w (values TW) meets kind n (values TN) and every result takes TW: the
// sum, the products and the quotient both ways, then the pair's cells the
// other layers register (coef_vtable_init_numberpair), both ways.
template <class TW, class TN>
void coef_vtable_init_widerpair(int w, int n) {
  t_coef_vtable& rw = g_zlk_coef_vtable[w];
  t_coef_vtable& rn = g_zlk_coef_vtable[n];
  rw.add[n] = add_coefnum_same13<TW, TN>;
  rw.mulnotr[n] = mul_coefnum_same13<TW, TN>;
  rw.multr[n] = multr_coefnum_same13<TW, TN>;
  rw.division[n] = div_coefnum_same13<TW, TN>;
  rn.add[w] = add_coefnum_same23<TN, TW>;
  rn.mulnotr[w] = mul_coefnum_same23<TN, TW>;
  rn.multr[w] = multr_coefnum_same23<TN, TW>;
  rn.division[w] = div_coefnum_same23<TN, TW>;
  coef_vtable_init_numberpair(w, n);
  coef_vtable_init_numberpair(n, w);
}

// The fused multiply-add cells dest += a*b, a of kind ka (values A), b of kind
// kb (values B), the product of type T (kind kt): in the destination's own
// storage when it has kind kt, the product alone into a zero destination, and
// the sum through the table for any other destination.
template <class A, class B, class T>
void coef_vtable_init_fmacc(int ka, int kb, int kt) {
  t_coef_vtable& r = g_zlk_coef_vtable[ka];
  // cell by cell: the row's own cells follow, so a shared row would be copied
  for (int dk = 0; dk < ZLK_COEF_NKIND; ++dk) {
    r.fmaccnotr.set(kb, dk, fmaccnotr_coefnum2coef<A, B, T>);
    r.fmacctr.set(kb, dk, fmacctr_coefnum2coef<A, B, T>);
  }
  r.fmaccnotr.set(kb, kt, fmaccnotr_coefnum<A, B, T>);
  r.fmacctr.set(kb, kt, fmacctr_coefnum<A, B, T>);
  r.fmaccnotr.set(kb, BH_ZERO, fmaccnotr_coefnum0<A, B, T>);
  r.fmacctr.set(kb, BH_ZERO, fmacctr_coefnum0<A, B, T>);
}
