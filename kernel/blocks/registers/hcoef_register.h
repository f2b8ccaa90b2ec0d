// Registration of the block kernels of the number kinds: at start-up each
// number kind stores, in its own record, every block kernel instantiated on its
// element type, and the result kinds of its sums and products with the other
// kinds. kernel/numbers lies below this layer, so the registrations run from
// the number filler registered here, as each number kind initialises.
#pragma once
#include "coef/coefvtable.h"

// The block kernels of real number kind `kind` whose elements are E (element
// pointer type) and whose constants are read as V (blocks/core/hcoef_elemkernels.h).
template <class E, class V>
void zlk_Hcoef_init_overload_reel(int kind);

// The constant result kind N of the sum and product slots, whatever the kinds.
template <int N>
eBHTypeCoef zlk_Hcoef_getmultype_Hcoef(eBHTypeCoef, eBHTypeCoef) {
  return (eBHTypeCoef)N;
}

// The element-independent cells of a residue kind with elements T: queries,
// element extraction, expansion and export; a formatted save of a residue block
// is refused (residues have no formatted form).
// T is unsigned char, short or int.
template <class T>
void hcoef_register_residue(t_coef_vtable& r, int kind);
