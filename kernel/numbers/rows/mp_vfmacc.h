// Untruncated row products of one multiprecision or interval value type over
// arrays: r[i+j] += a[i]*b[j] for i ascending, then j ascending, so each cell
// takes its products in ascending order of a's index. r holds na+nb-1 live
// values and shares no storage with a or b. The value form reads contiguous
// arrays, the pointer form arrays of pointers to values held elsewhere.
// GMP integers and rationals give the same sums through one big-integer
// product once the operands are long enough for it to pay.
#pragma once
#include <algorithm>
#include <cfenv>
#include <concepts>
#include <cstdint>
#include <type_traits>
#include <vector>
#include <gmp.h>
#include <mpc.h>
#include <mpfr.h>
#include "coef/coef_numtypes.h"
#include "numbers/intlib/bias.h"
#include "numbers/mp/mp_fmacc.h"
#include "numbers/rows/mp_kron.h"

namespace mp_vfmacc_detail {
template <class T>
concept mpval = std::same_as<T, __mpz_struct[1]> || std::same_as<T, __mpq_struct[1]> ||
                std::same_as<T, __mpfr_struct[1]> || std::same_as<T, __mpc_struct[1]> ||
                std::same_as<T, t_zintmp> || std::same_as<T, t_zratmp>;
// One temporary rational serves the whole call instead of one per product.
struct t_qacc {
  mpq_t t;
  t_qacc() { mpq_init(t); }
  ~t_qacc() { mpq_clear(t); }
  t_qacc(const t_qacc&) = delete;
  t_qacc& operator=(const t_qacc&) = delete;
  void operator()(__mpq_struct* r, const __mpq_struct* a, const __mpq_struct* b) {
    mpq_mul(t, a, b);
    mpq_add(r, r, t);
  }
};
template <class T, class GET>
void rows(int na, int nb, GET cell) {
  if constexpr (std::same_as<T, __mpq_struct[1]>) {
    t_qacc acc;
    for (int i = 0; i < na; ++i)
      for (int j = 0; j < nb; ++j) cell(i, j, [&](auto& r, auto& a, auto& b) { acc(r, a, b); });
  } else {
    for (int i = 0; i < na; ++i)
      for (int j = 0; j < nb; ++j) cell(i, j, [](auto& r, auto& a, auto& b) { fminc(r, a, b); });
  }
}
template <class T>
inline constexpr bool kronval = std::same_as<T, __mpz_struct[1]> || std::same_as<T, __mpq_struct[1]>;
// r[k - lo] += the sums of degree k in [lo, hi] by the packed product; false
// when it does not pay (or the rationals' common denominators are too long).
template <class T>
bool kron(T* const* r, int64_t lo, int64_t hi, const T* const* a, int64_t na, const T* const* b, int64_t nb) {
  if (!zlk_kron_pays(std::min(na, hi + 1), std::min(nb, hi + 1))) return false;
  using E = std::remove_extent_t<T>;
  auto rr = reinterpret_cast<E* const*>(r);
  auto aa = reinterpret_cast<const E* const*>(a);
  auto bb = reinterpret_cast<const E* const*>(b);
  if constexpr (std::same_as<E, __mpz_struct>) {
    zlk_mpz_kron_addmul(rr, lo, hi, aa, na, bb, nb);
    return true;
  } else {
    return zlk_mpq_kron_addmul(rr, lo, hi, aa, na, bb, nb);
  }
}
// The same over contiguous arrays, read in place.
template <class T>
bool kronv(T* r, int64_t lo, int64_t hi, const T* a, int64_t na, const T* b, int64_t nb) {
  na = std::min(na, hi + 1);
  nb = std::min(nb, hi + 1);
  if (na <= 0 || nb <= 0 || hi < lo || !zlk_kron_pays(na, nb)) return false;
  const int64_t cells = std::min(hi - lo + 1, na + nb - 1 - lo);
  if (cells <= 0) return false;
  using E = std::remove_extent_t<T>;
  auto rr = reinterpret_cast<E*>(r);
  auto aa = reinterpret_cast<const E*>(a);
  auto bb = reinterpret_cast<const E*>(b);
  if constexpr (std::same_as<E, __mpz_struct>) {
    zlk_mpz_kron_addmul(rr, lo, lo + cells - 1, aa, na, bb, nb);
    return true;
  } else {
    return zlk_mpq_kron_addmul(rr, lo, lo + cells - 1, aa, na, bb, nb);
  }
}
}  // namespace mp_vfmacc_detail

template <class T>
  requires mp_vfmacc_detail::mpval<T>
void vfmaccnotr(T* r, const T* a, int na, const T* b, int nb) {
  if constexpr (mp_vfmacc_detail::kronval<T>)
    if (mp_vfmacc_detail::kronv(r, 0, (int64_t)na + nb - 2, a, na, b, nb)) return;
  mp_vfmacc_detail::rows<T>(na, nb, [&](int i, int j, auto op) { op(r[i + j], a[i], b[j]); });
}
template <class T>
  requires mp_vfmacc_detail::mpval<T>
void pvfmaccnotr(T* const* r, const T* const* a, int na, const T* const* b, int nb) {
  if constexpr (mp_vfmacc_detail::kronval<T>)
    if (mp_vfmacc_detail::kron(r, 0, (int64_t)na + nb - 2, a, na, b, nb)) return;
  mp_vfmacc_detail::rows<T>(na, nb, [&](int i, int j, auto op) { op(*r[i + j], *a[i], *b[j]); });
}

// Double intervals by the interval library's row multiply-accumulate: every
// cell encloses the exact sum. The library leaves the rounding mode at nearest;
// the caller's mode is put back.
inline void vfmaccnotr(t_dbiasinterval* r, const t_dbiasinterval* a, int na, const t_dbiasinterval* b, int nb) {
  const int mode = std::fegetround();
  for (int i = 0; i < na; ++i) dBiasMacIVI(r + i, a + i, b, nb);
  std::fesetround(mode);
}
