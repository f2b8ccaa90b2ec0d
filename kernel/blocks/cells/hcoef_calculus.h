// Partial derivation and integration of one block with respect to one of its
// homogeneous variables. The monomial of exponent vector e in a block of degree
// d goes to e - u(var) in degree d - 1 (its coefficient times e[var]; dropped
// when e[var] is 0), or to e + u(var) in degree d + 1 (its coefficient divided
// by the new exponent). Ranks are the rows of the degree's exponent table,
// found by the table's forward search from rank 0: a rank carried over from
// the previous element would pass the row sought in a compacted block whose
// positions are not ascending.
//
// Each kernel is a template over the element pointer types, the compaction
// policy (blocks/core/hcoef_storage.h) and the exponent-table classes of both
// degrees; the registration stores one instance per (compaction, destination
// width code, source width code) in the Hcoef_deriv and Hcoef_integ cells. The
// drivers hand over tables of the right degrees and a variable position below
// nvar; the kernels check nothing.
#pragma once
#include <cstdint>
#include <type_traits>
#include "blocks/core/hcoef_elemkernels.h"
#include "blocks/core/hcoef_storage.h"
#include "blocks/core/homoginfo.h"
#include "blocks/core/hterme.h"
#include "coef/coefvtable.h"

namespace hcoef_calculus_detail {
// The exponent type of an exponent-table class.
template <class W>
struct t_exponent;
template <class T>
struct t_exponent<t_homogtabexp<T>> {
  typedef T type;
};
// A work vector of exponents: at most as many as homogeneous variables can be
// declared (their count is a signed 8-bit number).
template <class W>
using t_expvector = typename t_exponent<W>::type[128];

// v = row r of table t, each entry stored at v's width.
template <class W, class V>
inline void readrow(V* v, const W* t, int r, int nvar) {
  for (int i = 0; i < nvar; ++i) v[i] = (V)t->get(r, i);
}
// The rank of v in table t, searched from rank 0.
template <class W, class V>
inline int rank(const W* t, const V* v, int nvar) {
  int start = 0;
  return t->locate(v, start, nvar);
}
}  // namespace hcoef_calculus_detail

// Derivative of a compacted block, in place (src is not read: the driver hands
// the block over as dst). Elements whose monomial lacks the variable are
// dropped; the others are multiplied by their exponent and take the rank of the
// lowered monomial in the table of degree d - 1, whose monomial count n ends
// the positions. The element array is cut to the kept elements (none: the
// block is freed) and the positions sorted ascending. A stored zero stays.
template <class P, class C, class Wd, class Ws>
void zlk_Hcoef_deriv_i_Hcoef(Hcoef* dst, t_homogtabexp_base const* tabdst, Hcoef*, t_homogtabexp_base const* tabsrc,
                             int n, int var, int nvar) {
  using namespace hcoef_calculus_detail;
  const Wd* td = static_cast<const Wd*>(tabdst);
  const Ws* ts = static_cast<const Ws*>(tabsrc);
  t_expvector<Wd> v;
  int k = 0;
  for (int j = 0; j < (int)dst->count; ++j) {
    readrow(v, ts, C::get(dst, j), nvar);
    const int e = v[var];
    if (e == 0) continue;
    mul(hcoef_elem<P>(dst->data, k), hcoef_elem<P>(dst->data, j), e);
    --v[var];
    C::set(dst, k++, rank(td, v, nvar));
  }
  C::set(dst, k, n);
  Hcoef_resize(dst, k);
  Hcompact_sort(dst);
}

// Derivative of a dense block src into the dense block dst of degree d - 1
// (n elements, allocated by the driver): every destination element is written,
// from the source element of its monomial raised in the variable.
template <class P, class Wd, class Ws>
void zlk_Hcoef_deriv_nc_Hcoef(Hcoef* dst, t_homogtabexp_base const* tabdst, Hcoef* src,
                              t_homogtabexp_base const* tabsrc, int n, int var, int nvar) {
  using namespace hcoef_calculus_detail;
  const Wd* td = static_cast<const Wd*>(tabdst);
  const Ws* ts = static_cast<const Ws*>(tabsrc);
  t_expvector<Ws> v;
  for (int i = 0; i < n; ++i) {
    readrow(v, td, i, nvar);
    const int e = ++v[var];
    mul(hcoef_elem<P>(dst->data, i), hcoef_elem<P>(src->data, rank(ts, v, nvar)), e);
  }
}

// Integral of block src (kind Kin, compaction C) into dst, the dense zero block
// of degree d + 1 that the driver made in src's kind: dst first becomes kind K
// when it is not (a GMP integer block integrates into GMP rationals); then each
// stored element, divided by the new exponent of its raised monomial, is
// written at that monomial's rank. The map is one to one: nothing accumulates.
// A dense source skips its zero elements; a compacted one divides every stored
// element.
template <int K, int Kin, class C, class Wd, class Ws>
void zlk_Hcoef_integ_Hcoef(Hcoef* dst, t_homogtabexp_base const* tabdst, Hcoef* src, t_homogtabexp_base const* tabsrc,
                           int var, int nvar) {
  using namespace hcoef_calculus_detail;
  typedef t_hcoef_elem<K> Pout;
  typedef t_hcoef_elem<Kin> Pin;
  const Wd* td = static_cast<const Wd*>(tabdst);
  const Ws* ts = static_cast<const Ws*>(tabsrc);
  if (dst->kind != K) coef_kindrec(dst->kind).Hcoef_convert[K](dst, (eBHTypeCoef)K);
  t_expvector<Wd> v;
  for (int i = 0; i < (int)src->count; ++i) {
    const auto& x = hcoef_elem<Pin>(src->data, i);
    if constexpr (C::code == eBHTypeCompact_NO)
      if (zlk_iszero(x)) continue;
    readrow(v, ts, C::get(src, i), nvar);
    const int e = ++v[var];
    div(hcoef_elem<Pout>(dst->data, rank(td, v, nvar)), x, e);
  }
}

// The nine derivation cells of number kind k (its own element type), in its
// record: [compaction][destination width code][source width code] for the
// width pairs (8, 8), (8, 16) and (16, 16).
void hcoef_deriv_numbercells(int k);

// The nine integration cells of record `kind` whose blocks integrate into kind
// Kout from elements of kind Kin, [compaction][destination width code][source
// width code] for the width pairs (8, 8), (16, 8) and (16, 16); the pair
// (8, 16) cannot occur (one degree up never leaves 16-bit exponents).
template <int Kout, int Kin>
void zlk_Hcoef_init_overload_diff_reel(int kind);
// The call above for number kind a, each kind after its element cells (a
// complex kind's integration over an angular variable comes with its kernels).
void hcoef_calculus_numbercells(int a);
