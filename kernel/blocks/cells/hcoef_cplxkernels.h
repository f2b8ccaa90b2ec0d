// Element kernels of blocks that the block drivers reach through the table by
// the kinds involved: sums of ranges, a compacted block added into a dense one,
// range and coefficient assignments, a complex block to its real parts, products
// of a block or a range by a constant (the block rebuilt in the constant's wider kind
// where needed), and the hand-written entries of the MPC and complex-quad kinds.
//
// Templates over element pointer types (blocks/core/hcoef_storage.h) and, for
// constants, the type a constant's payload is read as (t_hcoef_cst). Widening
// kernels take the target kind K. None checks positions, counts or kinds: the
// drivers pick the kernel by the kinds through the table. No kernel tests for
// zero or removes zeros. A coefficient stored into a block is taken over (its
// storage freed, it becomes the zero coefficient).
#pragma once
#include <cstdint>
#include "blocks/core/hcoef_elemkernels.h"
#include "blocks/core/hcoef_storage.h"
#include "blocks/core/hmul2bloc.h"
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "coef/coefvtable.h"
#include "numbers/mpfr/mpfr.h"
#include "numbers/mp/mp.h"
#include "numbers/common/common.h"
#include "runtime/records/records.h"
#include "numbers/machine/machine.h"
#include "numbers/complex/complex.h"

namespace hcoef_detail {
// x = the zero of its kind, x live.
template <class E>
inline void zero(E& x) {
  if constexpr (hcoef_elem_owns<E>) {
    const int z = 0;  // a plain int: a literal 0 would also fit the pointer forms
    assign(x, z);
  } else if constexpr (std::is_same_v<E, ratovf>) {
    x = ratovf{0, 1};
  } else if constexpr (std::is_same_v<E, zratovf>) {
    x = zratovf{{0, 1}, {0, 1}};
  } else {
    x = E{};
  }
}
}  // namespace hcoef_detail

// ---- sums ----
// d[dp + i] = a[ap + i] + b[bp + i] for i below n; d may be a or b.
template <class T1, class T2, class R>
void Hcoef_add_indice(Hcoef* d, int dp, Hcoef const* a, int ap, Hcoef const* b, int bp, int n) {
  for (int64_t i = 0; i < n; ++i)
    add(hcoef_elem<R>(d->data, dp + i), hcoef_elem<T1>(a->data, ap + i), hcoef_elem<T2>(b->data, bp + i));
}

// A compacted block (policy F) added into a dense block already of the sum's kind.
template <class D, class S, class F>
void zlk_Hcoef_add_compactnc_an(Hcoef* d, Hcoef const* s) {
  for (int i = 0; i < (int)s->count; ++i) {
    auto& e = hcoef_elem<D>(d->data, F::get(s, i));
    add(e, e, hcoef_elem<S>(s->data, i));
  }
}

// ---- assignments ----
// d[dp + i] = s[sp + i] in d's kind for i below n.
template <class D, class S>
void zlk_Hcoef_affect_indice_Hcoef(Hcoef* d, int dp, Hcoef const* s, int sp, int n) {
  for (int64_t i = 0; i < n; ++i) hcoef_detail::conv(hcoef_elem<D>(d->data, dp + i), hcoef_elem<S>(s->data, sp + i));
}

// Element pos = the coefficient (payload read as C), which is taken over; 0.
template <class E, class C>
int zlk_Hcoef_affectcoef_Hcoef(Hcoef* b, int pos, coef* c) {
  hcoef_detail::conv(hcoef_elem<E>(b->data, pos), hcoef_detail::cstval<C>(c));
  annulcoef(c);
  return 0;
}
// The same into a block whose kind cannot hold the coefficient: the block is
// first converted to kind K (element pointer type E); 1.
template <int K, class E, class C>
int zlk_Hcoef_affectcoef_realcplxHcoef(Hcoef* b, int pos, coef* c) {
  coef_kindrec(b->kind).Hcoef_convert[K](b, (eBHTypeCoef)K);
  zlk_Hcoef_affectcoef_Hcoef<E, C>(b, pos, c);
  return 1;
}
// The zero coefficient: element pos = 0, the coefficient untouched; 0.
template <class E>
int zlk_Hcoef_affectcoef_zeroHcoef(Hcoef* b, int pos, coef*) {
  hcoef_detail::zero(hcoef_elem<E>(b->data, pos));
  return 0;
}

// ---- a complex block to its real parts in kind `target` (element pointer type
// D), imaginary parts dropped; count, positions and compaction stay (the
// widening is zlk_Hcoef_convert_cplx, blocks/core/hcoef_elemkernels.h) ----
template <class S, class D>
void zlk_Hcoef_convert_cplx2reel(Hcoef* b, eBHTypeCoef target) {
  const int64_t n = b->count;
  t_hdalfill data((int)n, target);
  for (int64_t i = 0; i < n; ++i) real(hcoef_elem<D>(data.get(), i), hcoef_elem<S>(b->data, i));
  Hcoef_replace(b, data.take(), target);
}

// ---- products by a constant (payload read as C) ----
// Elements first..first+n-1 times the constant, in place.
template <class E, class C>
void zlk_Hcoef_mul_cst_indice_real(Hcoef* b, int first, int n, coef const* c) {
  const auto& k = hcoef_detail::cstval<C>(c);
  for (int64_t i = first; i < (int64_t)first + n; ++i) {
    auto& e = hcoef_elem<E>(b->data, i);
    mul(e, e, k);
  }
}
template <class E, class C>
void zlk_Hcoef_mul_cst_real(Hcoef* b, coef const* c) {
  zlk_Hcoef_mul_cst_indice_real<E, C>(b, 0, (int)b->count, c);
}
// The block rebuilt in kind K (element pointer type R) from its elements (type
// S): those of the range times the constant, the others converted.
template <int K, class R, class S, class C>
void real_mul_cst_indice_cplxHcoef(Hcoef* b, int first, int n, coef const* c) {
  const auto& k = hcoef_detail::cstval<C>(c);
  const int64_t count = b->count, end = (int64_t)first + n;
  t_hdalfill data((int)count, K);
  for (int64_t i = 0; i < count; ++i) {
    auto& d = hcoef_elem<R>(data.get(), i);
    const auto& s = hcoef_elem<S>(b->data, i);
    if (i >= first && i < end)
      mul(d, k, s);
    else
      hcoef_detail::conv(d, s);
  }
  Hcoef_replace(b, data.take(), K);
}
template <int K, class R, class S, class C>
void real_mul_cst_cplxHcoef(Hcoef* b, coef const* c) {
  real_mul_cst_indice_cplxHcoef<K, R, S, C>(b, 0, (int)b->count, c);
}
// Elements first..first+n-1 set to zero; the (zero) constant is not read.
template <class E>
void zlk_Hcoef_mul_cst_indice_zero(Hcoef* b, int first, int n, coef const*) {
  for (int64_t i = first; i < (int64_t)first + n; ++i) hcoef_detail::zero(hcoef_elem<E>(b->data, i));
}

// ---- hand-written entries of the MPC (21) and complex-quad (10) kinds ----
// Element views: the zero coefficient for a zero element, else a coefficient of
// the block's kind pointing into the block (a complex quad keeps kind 10 with a
// zero imaginary part). It must be neither freed nor changed, and lives only
// while the block's array does.
coef zfpmp_extract_Hcoef(Hcoef const* b, int pos);
coef zquad_extract_Hcoef(Hcoef const* b, int pos);
// The same for the complex interval kinds (12, 14): a zero imaginary interval
// keeps the complex kind (Hextract gives the real interval instead).
coef zintdbl_extract_Hcoef(Hcoef const* b, int pos);
coef zintquad_extract_Hcoef(Hcoef const* b, int pos);
// Element pos = 0 + 0i, respectively 1 + 0i, at the element's own precision.
void zfpmp_affect0Hcoef(Hcoef* b, int pos);
void zfpmp_affect1Hcoef(Hcoef* b, int pos);
// A range of an MPC block into a complex double block, each part rounded to nearest.
void zdbl_affect_indice_zfpmpHcoef(Hcoef* d, int dp, Hcoef const* s, int sp, int n);
// The block's statistics (stat_hcoef) and the limbs of every element, zero or not.
void zfpmp_statHcoef(Hcoef const* b, t_statcount* nonzero, t_statcount* blocks, t_statcount* bytes);
// The same for MPFR (20) and GMP-integer (22) blocks: the limb bytes of the
// precision of each MPFR element, of the value of each integer.
void fpmp_statHcoef(Hcoef const* b, t_statcount* nonzero, t_statcount* blocks, t_statcount* bytes);
void intmp_statHcoef(Hcoef const* b, t_statcount* nonzero, t_statcount* blocks, t_statcount* bytes);
// Element pos (every element) of a GMP-integer or MPFR block set to 1, in
// place; the numeric mode such a block was made in.
void intmp_affect1Hcoef(Hcoef* b, int pos);
void fpmp_affect1Hcoef(Hcoef* b, int pos);
void intmp_setall_1Hcoef(Hcoef* b);
// The block product (22,22,22): the template's walk, the products of factors
// of one machine word summed in 128-bit words and added to the result once
// per element (blocks/homog/intmp_acc.h); larger factors take the template's step.
void intmp_hdalmul2bloc_intmpintmpintmp(void** rdata, int rcount, int* rkind, const void* xdata, int xcount,
                                        const void* xindex, int xcompact, const void* ydata, int ycount,
                                        const void* yindex, int ycompact, const HMulTable* table, int exchanged);
// The same walk over factors already read as machine words, adding into
// 128-bit sums (acc, rcount of them) that the caller adds to the result; x
// indexes the table's rows. The caller has bounded the sums.
void intmp_hdalmul2bloc_words(__int128* acc, int rcount, const int64_t* x, int xcount, const void* xindex,
                               int xcompact, const int64_t* y, int ycount, const void* yindex, int ycompact,
                               const HMulTable* table);
// The same into sums of one word, when the caller has bounded them so.
void intmp_hdalmul2bloc_words(int64_t* acc, int rcount, const int64_t* x, int xcount, const void* xindex,
                               int xcompact, const int64_t* y, int ycount, const void* yindex, int ycompact,
                               const HMulTable* table);
// The same over the factors as doubles, into sums the caller has bounded to
// integers a double holds exactly (the loops of double blocks).
void intmp_hdalmul2bloc_words(double* acc, int rcount, const double* x, int xcount, const void* xindex,
                               int xcompact, const double* y, int ycount, const void* yindex, int ycompact,
                               const HMulTable* table);
void fpmp_setall_1Hcoef(Hcoef* b);
t_eModeNum* intmp_modenum_descript_Hcoef(Hcoef const* b, t_eModeNum* m);
t_eModeNum* fpmp_modenum_descript_Hcoef(Hcoef const* b, t_eModeNum* m);

// ---- hand-written entries of the GMP rational kind (18) ----
// Block products (18,18,18) and (18,22,18): the template's walk with the
// temporaries made once per call, not per element pair.
extern const t_HDALmul2bloc_fn ratmp_hdalmul2bloc_ratmpratmpratmp;
extern const t_HDALmul2bloc_fn ratmp_hdalmul2bloc_ratmpintmpratmp;
void ratmp_affect0Hcoef(Hcoef* b, int pos);
void ratmp_affect1Hcoef(Hcoef* b, int pos);
// stat_hcoef and the limbs in use of every numerator and denominator.
void ratmp_statHcoef(Hcoef const* b, t_statcount* nonzero, t_statcount* blocks, t_statcount* bytes);
// The numerators, for a block whose denominators are all 1 (a debug build checks it).
void ratmp_convert_intmpHcoef(Hcoef* b, eBHTypeCoef target);
// The real kinds' zero analysis; a non-zero block of integers becomes a GMP integer block.
void ratmpsupzero_an_Hcoef(Hcoef* b, int* nonzero, int* keepkind);

// ---- hand-written entries of the Gaussian-integer kind (23) ----
// Element pos = 0 + 0i, respectively 1 + 0i, in place.
void zintmp_affect0Hcoef(Hcoef* b, int pos);
void zintmp_affect1Hcoef(Hcoef* b, int pos);
// The block's statistics (stat_hcoef) and the limbs in use of both parts of every element.
void zintmp_statHcoef(Hcoef const* b, t_statcount* nonzero, t_statcount* blocks, t_statcount* bytes);

// ---- hand-written entries of the complex GMP-rational kind (19) ----
// Element pos = 0 + 0i, respectively 1 + 0i, in place.
void zratmp_affect0Hcoef(Hcoef* b, int pos);
void zratmp_affect1Hcoef(Hcoef* b, int pos);
// stat_hcoef and the limbs in use of the four integers of every element.
void zratmp_statHcoef(Hcoef const* b, t_statcount* nonzero, t_statcount* blocks, t_statcount* bytes);
// The numerators, for a block whose denominators are all 1 (a debug build checks it).
void zratmp_convert_zintmpHcoef(Hcoef* b, eBHTypeCoef target);
// The complex kinds' zero analysis; a non-zero block of Gaussian integers
// becomes a kind-23 block.
void zratmpsupzero_an_Hcoef(Hcoef* b, int* nonzero, int* nonreal);
// d[dp + i] = s[sp + i] / divisor for i below n, s a Gaussian-integer block; a
// divisor 0 is run-time error 302 with d unchanged.
void zratmp_div_int_indice_zintmpHcoef(Hcoef* d, int dp, Hcoef const* s, int sp, int divisor, int n);
