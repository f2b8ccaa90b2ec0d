// Kernels on single stored elements of blocks, addressed by storage index: a
// constant added to one element (the whole block widened first where its kind
// cannot hold the sum), runs multiplied by one element of another block or by a
// machine integer, runs divided by a machine integer, the zero test of one
// element, and the element-wise conversion of a block to another kind that the
// widening uses. Each is a template over element pointer types (see
// blocks/core/hcoef_storage.h) and, for constants, the type the constant's payload is
// read as (its inline value or its heap cell). They check nothing: the caller
// picks the kernel by the kinds through the table, and its indices and counts
// lie within the stored elements.
#pragma once
#include <cstdint>
#include <type_traits>
#include "blocks/core/hcoef_storage.h"
#include "coef/coef_reptypes.h"
#include "coef/coefvtable.h"
#include "numbers/complex/complex.h"
#include "numbers/intervals/intervals.h"
#include "numbers/mp/mp.h"
#include "numbers/common/common.h"
#include "numbers/machine/machine.h"
#include "runtime/errors/errors.h"

namespace hcoef_detail {
// The value a constant of payload type C holds: the inline value, or what its
// heap cell holds (a one-record library array decays where it is used).
template <class C>
inline decltype(auto) cstval(const coef* c) {
  const C& v = coef2type<C>(*c);
  if constexpr (std::is_pointer_v<C>)
    return *v;
  else
    return v;
}
// Runs f(i) for i below count in an order that reads every source element
// before a destination run overlapping it further on overwrites it (the
// destination ahead of the source in the same array: backwards).
// d = s in d's kind: a copy for one kind, else the conversion.
template <class D, class S>
inline void conv(D& d, const S& s) {
  if constexpr (std::is_same_v<D, S>)
    hcoef_elem_assign(d, s);
  else
    assign(d, s);
}
template <class F>
inline void run(const void* dst, int64_t i0, const void* src, int64_t j0, int count, F f) {
  if (dst == src && i0 > j0)
    for (int i = count - 1; i >= 0; --i) f(i);
  else
    for (int i = 0; i < count; ++i) f(i);
}
}  // namespace hcoef_detail

// The element pointer type of blocks of number kind K, and the type a constant
// of kind K is read as (its inline value, or the pointer to its heap cell).
template <int K>
struct t_hcoef_kindtypes;
#define ZLK_HCOEF_KINDTYPES(K, R, Z, E, C)                                              \
  template <>                                                                         \
  struct t_hcoef_kindtypes<K> {                                                       \
    using elem = std::add_pointer_t<E>;                                               \
    using cst = C;                                                                    \
  };                                                                                  \
  static_assert(sizeof(E) == coefkind_row(K)->width, "the width of " #K " in coef/kinds.txt");
ZLK_COEF_NUMBERS(ZLK_HCOEF_KINDTYPES)
#undef ZLK_HCOEF_KINDTYPES
template <int K>
using t_hcoef_elem = typename t_hcoef_kindtypes<K>::elem;
template <int K>
using t_hcoef_cst = typename t_hcoef_kindtypes<K>::cst;

// Element i += the constant, in the block's own kind. A sum that is zero stays
// stored; dropping it is the caller's business.
template <class E, class C>
void zlk_Hcoef_add_cst_indice_Hcoef(Hcoef* b, int i, coef const* c) {
  auto& e = hcoef_elem<E>(b->data, i);
  add(e, e, hcoef_detail::cstval<C>(c));
}

// The same where the block's kind cannot hold the sum: the block is first
// converted to kind T (element pointer type E) through the table, then the
// constant added. A block already of kind T (a double block and a GMP rational
// constant: the sum is a double) is not converted; the constant is read in the
// block's kind by the element sum.
template <int T, class E, class C>
void zlk_Hcoef_add_cst_indice_cplx_Hcoef(Hcoef* b, int i, coef const* c) {
  if (b->kind != T) coef_kindrec(b->kind).Hcoef_convert[T](b, (eBHTypeCoef)T);
  zlk_Hcoef_add_cst_indice_Hcoef<E, C>(b, i, c);
}

// The block's elements converted one by one to kind `target` (element pointer
// type D); count and positions stay.
template <class S, class D>
void zlk_Hcoef_convert_cplx(Hcoef* b, eBHTypeCoef target) {
  const int n = (int)b->count;
  void* data = HDALcallocC(n, target);
  for (int64_t i = 0; i < n; ++i) hcoef_detail::conv(hcoef_elem<D>(data, i), hcoef_elem<S>(b->data, i));
  Hcoef_replace(b, data, target);
}

// dst[i0 + i] = a[j0 + i] * b[k] for i below count, with b's element k as it was
// before the run even where the run overwrites it.
template <class T1, class T2, class R>
void zlk_Hcoef_mul_nc_indice_Hcoef(Hcoef* dst, int i0, Hcoef const* a, int j0, Hcoef const* b, int k, int count) {
  const auto& y = hcoef_elem<T2>(b->data, k);
  const int64_t late = dst->data == b->data && k >= i0 && k - (int64_t)i0 < count ? k - (int64_t)i0 : -1;
  auto one = [&](int i) { mul(hcoef_elem<R>(dst->data, (int64_t)i0 + i), hcoef_elem<T1>(a->data, (int64_t)j0 + i), y); };
  hcoef_detail::run(dst->data, i0, a->data, j0, count, [&](int i) {
    if (i != late) one(i);
  });
  if (late >= 0) one((int)late);
}

// dst[i0 + i] = src[j0 + i] * n for i below count; dst may be src.
template <class E>
void zlk_Hcoef_mul_int_indice_coef(Hcoef* dst, int i0, Hcoef const* src, int j0, int n, int count) {
  hcoef_detail::run(dst->data, i0, src->data, j0, count, [&](int i) {
    mul(hcoef_elem<E>(dst->data, (int64_t)i0 + i), hcoef_elem<E>(src->data, (int64_t)j0 + i), n);
  });
}

// dst[i0 + i] = src[j0 + i] / n for i below count. An exact quotient by 0 is
// run-time error 302, the destination unchanged.
template <class D, class S>
void zlk_Hcoef_div_int_indice_Hcoef(Hcoef* dst, int i0, Hcoef const* src, int j0, int n, int count) {
  if constexpr (std::is_same_v<D, __mpq_struct (*)[1]>)
    if (n == 0) {
      zlk_runerror(302);
      return;
    }
  hcoef_detail::run(dst->data, i0, src->data, j0, count, [&](int i) {
    div(hcoef_elem<D>(dst->data, (int64_t)i0 + i), hcoef_elem<S>(src->data, (int64_t)j0 + i), n);
  });
}

// 1 when stored element i is exactly zero (-0.0 is, a NaN is not, an interval
// only when every bound is 0), else 0.
template <class E>
int zlk_Hcoef_cmp_egal0_indice_Hcoef(Hcoef const* b, int i) {
  return zlk_iszero(hcoef_elem<E>(b->data, i)) ? 1 : 0;
}
// The stored elements of b that the zero test of its kind's record does not
// find zero; -1 when the kind has no test. One typed pass where that test is
// the kernel above (every number kind), else the test element by element:
// the blocks of sparse series are mostly zeros.
int64_t Hcoef_count_nonzero(const Hcoef& b);

// The least common multiple of the denominators of a block's elements folded
// into lcm, a GMP integer: GMP integers and Gaussian integers have none to
// fold, a complex rational those of both its parts.
void intmp_ppcm_denominateur_Hcoef(t_cctx* ctx, coef* lcm, Hcoef const* b);
void ratmp_ppcm_denominateur_Hcoef(t_cctx* ctx, coef* lcm, Hcoef const* b);
void zratmp_ppcm_denominateur_Hcoef(t_cctx* ctx, coef* lcm, Hcoef const* b);
// r[ir + i] = s[is + i] / divisor for i below n into a GMP-integer block r: r
// becomes a GMP-rational block, then the rational cell of s's kind divides
// (run-time error 473 and r unchanged when that cell is missing).
void intmp_div_int_indice_intmpHcoef(Hcoef* r, int ir, Hcoef const* s, int is, int divisor, int n);

// The element kernels of number kind a and its mixed cells (what its
// registration stores).
void hcoef_elemkernels_numbercells(int a);
