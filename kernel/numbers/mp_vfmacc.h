// Untruncated row products of one multiprecision or interval value type over
// arrays: r[i+j] += a[i]*b[j] for i ascending, then j ascending, so each cell
// takes its products in ascending order of a's index. r holds na+nb-1 live
// values and shares no storage with a or b. The value form reads contiguous
// arrays, the pointer form arrays of pointers to values held elsewhere.
#pragma once
#include <cfenv>
#include <concepts>
#include <gmp.h>
#include <mpc.h>
#include <mpfr.h>
#include "coef/coef_numtypes.h"
#include "numbers/bias.h"
#include "numbers/mp_fmacc.h"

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
}  // namespace mp_vfmacc_detail

template <class T>
  requires mp_vfmacc_detail::mpval<T>
void vfmaccnotr(T* r, const T* a, int na, const T* b, int nb) {
  mp_vfmacc_detail::rows<T>(na, nb, [&](int i, int j, auto op) { op(r[i + j], a[i], b[j]); });
}
template <class T>
  requires mp_vfmacc_detail::mpval<T>
void pvfmaccnotr(T* const* r, const T* const* a, int na, const T* const* b, int nb) {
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
