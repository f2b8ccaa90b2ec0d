// The block's share of a product by a constant under monomial truncation: only
// the monomials whose exponents in the selected homogeneous variables equal the
// requested ones are kept, multiplied by the constant; the others are dropped.
// A compacted block loses its dropped elements (freed when none is kept); a
// dense block keeps its size and holds zeros in their place. Instances per
// element pointer type E, constant payload type V (blocks/core/hcoef_elemkernels.h),
// compaction policy F and exponent table X; slot Hcoef_HmultrmonterC
// [constant kind][compaction][width].
#pragma once
#include <cstdint>
#include "blocks/core/hcoef_elemkernels.h"
#include "blocks/core/hcoef_storage.h"
#include "blocks/core/hmul.h"
#include "blocks/core/homoginfo.h"
#include "coef/coefvtable.h"

namespace hcoef_multrmon {
// Rank r keeps its monomial: every tested variable (all of them for a null
// selection) has exactly the requested exponent, read at the table's width and
// compared as 32 bits, so a request beyond the width never matches.
template <class X>
inline bool keeps(const X* t, int r, const int* sel, int nvar, const unsigned* e) {
  for (int k = 0; k < nvar; ++k)
    if ((!sel || sel[k]) && (uint32_t)t->get(r, k) != (uint32_t)e[k]) return false;
  return true;
}
// A dropped element becomes its kind's zero.
template <class E>
inline void setzero(E& x) {
  if constexpr (hcoef_elem_owns<E>) {
    const int zero = 0;
    assign(x, zero);
  } else {
    hcoef_elem_make(x);
  }
}
}  // namespace hcoef_multrmon

// Compacted block (F SHORTINDICE or INDICE).
template <class E, class V, class F, class X>
void zlk_Hcoef_HmultrmonterC_si_Hcoef(t_cctx*, Hcoef* b, t_homogtabexp_base const* table, coef const* c,
                                      int const* sel, int nvar, unsigned int const* e) {
  const X* t = static_cast<const X*>(table);
  const t_coef_vtable& rec = coef_kindrec(b->kind);
  const int n = (int)b->count;
  if (!sel) {
    int r = 0;
    if (t->locate(e, r, nvar) >= 0)
      for (int q = 0; q < n; ++q)
        if (F::get(b, q) == r) {
          Hcoef one = Hcoef_cree(1, b->kind, b->compact);
          rec.Hcoef_copydata(&one, 0, b, q, 1);
          F::set(&one, 0, r);
          F::set(&one, 1, F::get(b, n));
          Hcoef_free(b);
          *b = one;
          HmulHcoefcst(b, c);
          return;
        }
    // the monomial is not stored (or not one of the degree): nothing is kept
    Hcoef_free(b);
    return;
  }
  int w = 0;
  for (int q = 0; q < n; ++q) {
    const int p = F::get(b, q);
    if (!hcoef_multrmon::keeps(t, p, sel, nvar, e)) continue;
    if (w != q) {
      rec.Hcoef_copydata(b, w, b, q, 1);
      F::set(b, w, p);
    }
    ++w;
  }
  if (w == 0) {
    Hcoef_free(b);
    return;
  }
  F::set(b, w, F::get(b, n));
  Hcoef_resize(b, w);
  HmulHcoefcst(b, c);
}

// Dense block: dropped elements set to zero in place, kept ones multiplied;
// count, arrays and compaction stay.
template <class E, class V, class F, class X>
void zlk_Hcoef_HmultrmonterC_nc_Hcoef(t_cctx*, Hcoef* b, t_homogtabexp_base const* table, coef const* c,
                                      int const* sel, int nvar, unsigned int const* e) {
  const X* t = static_cast<const X*>(table);
  const auto& k = hcoef_detail::cstval<V>(c);
  const int n = (int)b->count;
  int i = 0;
  for (; i < n; ++i) {
    auto& x = hcoef_elem<E>(b->data, i);
    if (hcoef_multrmon::keeps(t, i, sel, nvar, e)) {
      mul(x, x, k);
      if (!sel) break;  // the one rank of a complete monomial
    } else {
      hcoef_multrmon::setzero(x);
    }
  }
  if (!sel)
    for (++i; i < n; ++i) hcoef_multrmon::setzero(hcoef_elem<E>(b->data, i));
}

// The six cells of a block kind against constants of kind K.
template <class E, class V>
void hcoef_multrmon_cells(t_coef_vtable& r, int K) {
  auto& row = r.Hcoef_HmultrmonterC[K];
  row[0][1] = zlk_Hcoef_HmultrmonterC_nc_Hcoef<E, V, functor_eBHTypeCompact_NO, t_homogtabexp8>;
  row[0][2] = zlk_Hcoef_HmultrmonterC_nc_Hcoef<E, V, functor_eBHTypeCompact_NO, t_homogtabexp16>;
  row[1][1] = zlk_Hcoef_HmultrmonterC_si_Hcoef<E, V, functor_eBHTypeCompact_SHORTINDICE, t_homogtabexp8>;
  row[1][2] = zlk_Hcoef_HmultrmonterC_si_Hcoef<E, V, functor_eBHTypeCompact_SHORTINDICE, t_homogtabexp16>;
  row[2][1] = zlk_Hcoef_HmultrmonterC_si_Hcoef<E, V, functor_eBHTypeCompact_INDICE, t_homogtabexp8>;
  row[2][2] = zlk_Hcoef_HmultrmonterC_si_Hcoef<E, V, functor_eBHTypeCompact_INDICE, t_homogtabexp16>;
}
