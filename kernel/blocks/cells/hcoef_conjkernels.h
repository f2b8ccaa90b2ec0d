// Complex conjugation of one block: every number conjugated (real kinds copy)
// and, where the series pairs conjugate variables, moved to the monomial whose
// exponents the pairing exchanges. pairing[j] is the variable that receives
// variable j's exponent (j itself without a partner); it is a permutation, so
// every permuted monomial is a row of the table of the same degree, found by
// the table's forward search from rank 0.
//
// Templates over the element pointer type (blocks/core/hcoef_storage.h), the
// compaction policy and the exponent-table classes of the destination (the
// table searched) and of the source (the table read). The drivers pass blocks
// of one kind, compaction and count; the kernels check nothing.
#pragma once
#include <cassert>
#include <type_traits>
#include "blocks/cells/hcoef_calculus.h"
#include "blocks/core/hcoef_storage.h"
#include "blocks/core/hterme.h"
#include "coef/coefvtable.h"

namespace hcoef_conj_detail {
// d = conj(s) into a live element; d may be s.
template <class E>
inline void conj_elem(E& d, const E& s) {
  // a real number, or a residue, is its own conjugate
  if constexpr (std::is_same_v<E, double> || std::is_integral_v<E>)
    d = s;
  else
    conj(d, s);
}
// v[pairing[j]] = exponent j of row r of table t.
template <class W, class V>
inline void permuted(V* v, const W* t, int r, int nvar, const int* pairing) {
  for (int j = 0; j < nvar; ++j) v[pairing[j]] = (V)t->get(r, j);
}
}  // namespace hcoef_conj_detail

// A compacted block: element i conjugated at the rank of its permuted
// monomial, then the positions sorted ascending (a block left with no element
// is freed). dst may be src. Stored zeros stay.
template <class P, class C, class Wd, class Ws>
void zlk_Hcoef_conj_indice_Hcoef(Hcoef* dst, Hcoef* src, int, int nvar, t_homogtabexp_base const* tabdst,
                                 t_homogtabexp_base const* tabsrc, int const* pairing) {
  using namespace hcoef_calculus_detail;
  const Wd* td = static_cast<const Wd*>(tabdst);
  const Ws* ts = static_cast<const Ws*>(tabsrc);
  t_expvector<Wd> v;
  for (int i = 0; i < (int)src->count; ++i) {
    hcoef_conj_detail::permuted(v, ts, C::get(src, i), nvar, pairing);
    C::set(dst, i, rank(td, v, nvar));
    hcoef_conj_detail::conj_elem(hcoef_elem<P>(dst->data, i), hcoef_elem<P>(src->data, i));
  }
  Hcompact_sort(dst);
}

// A dense block: the element of rank i goes, conjugated, to the rank of its
// permuted monomial. In place (dst the same block as src) the elements go into
// a new array that replaces the old one; count, kind and compaction stay.
template <class P, class Wd, class Ws>
void zlk_Hcoef_conj_nc_Hcoef(Hcoef* dst, Hcoef* src, int, int nvar, t_homogtabexp_base const* tabdst,
                             t_homogtabexp_base const* tabsrc, int const* pairing) {
  using namespace hcoef_calculus_detail;
  // a second header sharing the array would keep a pointer to freed memory
  assert(dst->data != src->data || dst == src);
  const Wd* td = static_cast<const Wd*>(tabdst);
  const Ws* ts = static_cast<const Ws*>(tabsrc);
  const int n = (int)src->count;
  void* old = src->data;
  void* out = dst->data == old ? HDALcallocC(n, src->kind) : dst->data;
  t_expvector<Wd> v;
  for (int i = 0; i < n; ++i) {
    hcoef_conj_detail::permuted(v, ts, i, nvar, pairing);
    hcoef_conj_detail::conj_elem(hcoef_elem<P>(out, rank(td, v, nvar)), hcoef_elem<P>(old, i));
  }
  if (out != dst->data) {
    HDALfreeC(old, n, src->kind);
    dst->data = out;
  }
}

// The block in reversed order, every element conjugated (the conjugate of a
// dense Fourier block of angular exponentials); dst and src are one block.
template <class P>
void zlk_Hcoef_conjswap_Hcoef(Hcoef* dst, Hcoef* src) {
  typedef std::remove_pointer_t<P> E;
  assert(dst == src);
  const int n = (int)src->count;
  E tmp;
  hcoef_elem_make(tmp);
  for (int i = 0; i < n / 2; ++i) {
    auto &lo = hcoef_elem<P>(dst->data, i), &hi = hcoef_elem<P>(src->data, n - 1 - i);
    hcoef_elem_assign(tmp, lo);
    hcoef_conj_detail::conj_elem(lo, hi);
    hcoef_conj_detail::conj_elem(hi, tmp);
  }
  if (n % 2) {
    auto& mid = hcoef_elem<P>(src->data, n / 2);
    hcoef_conj_detail::conj_elem(mid, mid);
  }
  hcoef_elem_clear(tmp);
}

// Every stored number conjugated in place; positions stay.
template <class P>
void zlk_Hcoef_conj_coef_Hcoef(Hcoef* b) {
  for (int i = 0; i < (int)b->count; ++i) hcoef_conj_detail::conj_elem(hcoef_elem<P>(b->data, i), hcoef_elem<P>(b->data, i));
}

// dst element pos[i] = conj(src element i) for i below n.
template <class P>
void zlk_Hcoef_conj_ui_Hcoef(Hcoef* dst, Hcoef* src, unsigned int const* pos, int n) {
  for (int i = 0; i < n; ++i) hcoef_conj_detail::conj_elem(hcoef_elem<P>(dst->data, pos[i]), hcoef_elem<P>(src->data, i));
}

// The conjugation cells of number kind a.
void hcoef_conj_numbercells(int a);
// The same for the residues of type T (their own conjugates).
template <class T>
void hcoef_conj_residuecells(t_coef_vtable& r);

// The dispatchers: nothing for an empty source; otherwise the cell of the
// source's kind, compaction and the two width codes (hcoef_conj), of the
// destination's kind (hcoef_conjswap). A kind without the cell is run-time
// error 516 naming "conj" and the kind, nothing changed, and false.
bool hcoef_conj(Hcoef* dst, Hcoef* src, int degree, int nvar, t_homogtabexp_base const* tabdst,
                t_homogtabexp_base const* tabsrc, int const* pairing);
bool hcoef_conjswap(Hcoef* dst, Hcoef* src);
// Whether blocks of kind k conjugate (516 "conj" with the kind's name if not).
bool hcoef_conj_ready(int k);
