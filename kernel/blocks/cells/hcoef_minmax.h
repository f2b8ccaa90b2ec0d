// The lowest and highest exponent of one variable over the non-zero numbers
// of one block, folded into two bounds the caller owns (the lowest only ever
// lowered, the highest only ever raised), so that one pair of bounds runs
// across every block of a series. A compacted block may store zeros: they are
// skipped as in a dense block. Templates over the element pointer type, the
// compaction policy and the exponent-table class; the driver passes the
// block's own table and a variable position below nvar.
#pragma once
#include "blocks/core/hcoef_storage.h"
#include "blocks/core/homoginfo.h"
#include "coef/coefvtable.h"
#include "blocks/core/hcoef_elemkernels.h"

// 1 when the block holds a non-zero number, the bounds folded; else 0 and the
// bounds untouched. Compacted blocks (policy C).
template <class P, class C, class W>
int zlk_Hcoef_Min_Max_Polynomei_Hcoef(int* lo, int* hi, int var, t_homogtabexp_base const* tab, Hcoef const* b) {
  const W* t = static_cast<const W*>(tab);
  int found = 0;
  for (int i = 0; i < (int)b->count; ++i) {
    if (zlk_iszero(hcoef_elem<P>(b->data, i))) continue;
    const int e = (int)t->get(C::get(b, i), var);
    if (e < *lo) *lo = e;
    if (e > *hi) *hi = e;
    found = 1;
  }
  return found;
}
// The same for a dense block.
template <class P, class W>
int zlk_Hcoef_Min_Max_Polynomenc_Hcoef(int* lo, int* hi, int var, t_homogtabexp_base const* tab, Hcoef const* b) {
  return zlk_Hcoef_Min_Max_Polynomei_Hcoef<P, functor_eBHTypeCompact_NO, W>(lo, hi, var, tab, b);
}

// The degree-bound cells of number kind a.
void hcoef_minmax_numbercells(int a);
