// One stored element of a block as a coefficient: a view that owns nothing, or
// an owned copy. Both are normalised: a zero element is the zero coefficient, a
// complex element whose imaginary part is zero takes its real kind.
#pragma once
#include "blocks/core/hcoef_storage.h"
#include "coef/coefnum_valueops.h"
#include "coef/coef_reptypes.h"
#include "coef/coefvalue.h"
#include "coef/hcoef.h"
#include "runtime/records/records.h"

// Stored element i, without copying: an element held in a heap cell of its kind
// is pointed to where it lies in the block. The view is only read, never
// released, and not used once the block changes. Kinds without an element type
// of their own (the residues) answer through their Hcoef_extract cell; one
// without a cell is run-time error 473 and the zero coefficient.
coef Hextract(Hcoef const* b, int i);
// Stored element i as a new coefficient owned by the caller: the interval kinds
// copy their view, the others answer through their Hcoef_extractcopy cell (473
// and zero without one).
coef Hextractcopy(Hcoef const* b, int i);

// A coefficient of kind k borrowing the element p points to: the form of a
// view of an element held in a heap cell of its kind.
template <class T>
coef hcoef_borrowed(int k, T* p) {
  coef c = coef_zero();
  c.flag = (eBHTypeCoef)k;
  coef2type<T*>(c) = p;
  return c;
}

// Slot Hcoef_extractcopy of an element pointer type P: a normalised copy.
template <class P>
coef zlk_Hcoef_extractcopy_reel(Hcoef const* b, int i) {
  const auto& e = hcoef_elem<P>(b->data, i);
  if constexpr (std::is_same_v<P, t_zratmp*>)
    return copy2coef(&e);
  else
    return copy2coef(e);
}
// The same body for the complex kinds, which register it under this name.
template <class P>
coef zlk_Hcoef_extractcopy_cplx(Hcoef const* b, int i) {
  return zlk_Hcoef_extractcopy_reel<P>(b, i);
}
