// Blocks brought to a numeric mode: each block's elements become numbers of the
// mode, block by block, as the numbers themselves convert, with the block's
// count, compaction and positions kept. The slot Hcoef_modenum_convertcopy
// [source kind][requested real kind] holds the conversions written for one
// pair; every other pair converts element by element through the numbers'
// own conversion, the block taking the kind that holds all its converted
// elements.
#pragma once
#include "blocks/core/hcoef_storage.h"
#include "coef/coefvtable.h"
#include "runtime/records/records.h"

// n destination blocks (fresh: no arrays of their own) from n source blocks,
// for mode m, whose real and complex kinds are real and cplx. false after
// run-time error 692 (a number of a block with no conversion to the mode) or
// 516 naming the mode and the holder's kind (numbers of the mode that no block
// holds, as residues): the destination blocks are then freed, the sources
// untouched.
bool modenum_convertcopy_Hcoef(int n, Hcoef* dst, Hcoef const* src, t_eModeNum m, int holder = BH_HOMOG);
// Cell [7][18]: a machine-rational block as GMP rationals.
void rat_modenum_convertcopy_ratmpHcoef(Hcoef const* src, Hcoef* dst, eBHTypeCoef, eBHTypeCoef);

// Cells where a block keeps its kind: a copy.
void zlk_Hcoef_modenum_convertcopy_sametype(Hcoef const* src, Hcoef* dst, eBHTypeCoef, eBHTypeCoef);
// Element by element into kind K (element pointer type D) from S.
template <class S, class D, int K>
void zlk_Hcoef_modenum_convertcopy_Hcoef(Hcoef const* src, Hcoef* dst, eBHTypeCoef, eBHTypeCoef) {
  dst->kind = K;
  dst->data = HDALcallocC(src->count, K);
  for (int i = 0; i < src->count; ++i) {
    auto& d = hcoef_elem<D>(dst->data, i);
    const auto& s = hcoef_elem<S>(src->data, i);
    if constexpr (std::is_same_v<D, S>)
      hcoef_elem_assign(d, s);
    else if constexpr (std::is_same_v<D, double*>)
      assign(d, s);
    else
      convert(d, s);
  }
}
// The same into the requested complex kind.
template <class S, class D>
void zlk_Hcoef_modenum_convertcopy_cplx_Hcoef(Hcoef const* src, Hcoef* dst, eBHTypeCoef, eBHTypeCoef cplx) {
  dst->kind = cplx;
  dst->data = HDALcallocC(src->count, cplx);
  for (int i = 0; i < src->count; ++i) convert(hcoef_elem<D>(dst->data, i), hcoef_elem<S>(src->data, i));
}

// The mode conversions of kind-5 and kind-6 values (convertmodenum,
// convertmodenumcopy), block by block: a value with a number that cannot be
// converted is kept, after error 692.
void blocks_modenum_cells(t_coef_vtable& r);
// The same cells for Fourier blocks (kind 16): the block's elements converted.
void fourier_modenum_cells(t_coef_vtable& r);

// The cells of number kind a, whose real kind is real (a itself for a real
// kind), in the slot (what its registration stores).
void hcoef_modenum_numbercells(int a, int real);
