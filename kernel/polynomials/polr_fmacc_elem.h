// Element multiply-accumulate kernels of the numeric polynomials: the products
// x[i]*y[j] of two runs of consecutive degrees added into the destination cell
// i+j, over contiguous arrays (dense polynomials) or arrays of pointers to the
// coefficients of sparse nodes. Each destination cell takes its products in
// ascending order of x's index, which fixes the rounded result of the floating
// kinds. The element step is fminc of the three number types; every conversion
// happens inside it. Destinations are live values that share no storage with
// the operands.
//
// The truncated forms keep the pairs with i+j <= hi-lo: the bound is applied
// per row, so no discarded product is ever formed.
#pragma once
#include <algorithm>
#include <cfenv>
#include <cstdint>
#include <type_traits>
#include "coef/coef_numtypes.h"
#include "numbers/intervals/intervals.h"
#include "numbers/mp/mp.h"
#include "numbers/rows/rows.h"
#include "numbers/machine/machine.h"
#include "numbers/complex/complex.h"

// The interval steps leave the thread's rounding mode at nearest: a kernel
// whose destination is an interval puts the caller's mode back on exit.
template <class R>
struct t_polr_roundkeep {
  t_polr_roundkeep() {}
};
template <>
struct t_polr_roundkeep<t_dbiasinterval> {
  int mode = std::fegetround();
  ~t_polr_roundkeep() { std::fesetround(mode); }
};

// Products of x and y whose index sum lies in [a, b] (0 <= a), added into
// r[i+j-a]. The dense truncated product uses a > 0 when the variable's lowest
// kept degree lies above the lowest product degree.
template <class R, class X, class Y>
void vfmaccband(R* r, int64_t a, int64_t b, const X* x, int nx, const Y* y, int ny) {
  if constexpr (std::is_same_v<R, X> && std::is_same_v<R, Y> && mp_vfmacc_detail::kronval<R>)
    if (mp_vfmacc_detail::kronv(r, a, b, x, nx, y, ny)) return;
  if constexpr (std::is_same_v<R, double> && std::is_same_v<X, double> && std::is_same_v<Y, double>) {
    if (nx > 0 && ny > 0 && b >= a) vdbl_fmaccband(r, a, b, x, nx, y, ny);
    return;
  }
  t_polr_roundkeep<std::remove_all_extents_t<R>> keep;
  const int64_t rows = std::min<int64_t>(nx, b + 1);
  for (int64_t i = 0; i < rows; ++i) {
    const int64_t j0 = std::max<int64_t>(0, a - i), j1 = std::min<int64_t>(ny, b - i + 1);
    for (int64_t j = j0; j < j1; ++j) fminc(r[i + j - a], x[i], y[j]);
  }
}

// Contiguous arrays, truncated: cell k of r is degree lo+k; only the first
// hi-lo+1 cells take products.
template <class R, class X, class Y>
void vfmacctr(R* r, int lo, int hi, const X* x, int nx, const Y* y, int ny) {
  vfmaccband(r, 0, (int64_t)hi - lo, x, nx, y, ny);
}

// Arrays of pointers, truncated in the same way.
template <class R, class X, class Y>
void pvfmacctr(R* const* r, int lo, int hi, const X* const* x, int nx, const Y* const* y, int ny) {
  const int64_t n = (int64_t)hi - lo + 1;
  if constexpr (std::is_same_v<R, X> && std::is_same_v<R, Y> && mp_vfmacc_detail::kronval<R>)
    if (n > 0 && mp_vfmacc_detail::kron(r, 0, n - 1, x, nx, y, ny)) return;
  t_polr_roundkeep<std::remove_all_extents_t<R>> keep;
  const int64_t rows = std::min<int64_t>(nx, n);
  for (int64_t i = 0; i < rows; ++i) {
    const int64_t cnt = std::min<int64_t>(ny, n - i);
    for (int64_t j = 0; j < cnt; ++j) fminc(*r[i + j], *x[i], *y[j]);
  }
}

// Arrays of pointers, untruncated: r holds nx+ny-1 pointers.
template <class R, class X, class Y>
void pvfmaccnotr_generic(R* const* r, const X* const* x, int nx, const Y* const* y, int ny) {
  t_polr_roundkeep<std::remove_all_extents_t<R>> keep;
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) fminc(*r[i + j], *x[i], *y[j]);
}

namespace polr_fmacc_detail {
// A complex destination C whose operands are C or double, not both double.
template <class C, class X, class Y>
inline constexpr bool complex_rows = (std::is_same_v<X, C> || std::is_same_v<X, double>) &&
                                     (std::is_same_v<Y, C> || std::is_same_v<Y, double>) &&
                                     !(std::is_same_v<X, double> && std::is_same_v<Y, double>);
template <class R, class X, class Y>
inline constexpr bool machine_rows =
    (std::is_same_v<R, double> && std::is_same_v<X, double> && std::is_same_v<Y, double>) ||
    (std::is_same_v<R, complexe> && complex_rows<complexe, X, Y>) ||
    (std::is_same_v<R, zquad> && complex_rows<zquad, X, Y>);
template <class R, class X, class Y>
inline constexpr bool mp_rows = std::is_same_v<R, X> && std::is_same_v<R, Y> && mp_vfmacc_detail::mpval<R>;
}  // namespace polr_fmacc_detail

// The untruncated pointer rows of one combination: the number kinds' own row
// kernel where they have one (the same sums in the same order), else the
// generic one.
template <class R, class X, class Y>
void pvfmaccnotr_rows(R* const* r, const X* const* x, int nx, const Y* const* y, int ny) {
  using namespace polr_fmacc_detail;
  if constexpr (machine_rows<R, X, Y>)
    pvfmaccnotr(r, const_cast<X* const*>(x), nx, const_cast<Y* const*>(y), ny);
  else if constexpr (mp_rows<R, X, Y>)
    pvfmaccnotr(r, x, nx, y, ny);
  else
    pvfmaccnotr_generic(r, x, nx, y, ny);
}
