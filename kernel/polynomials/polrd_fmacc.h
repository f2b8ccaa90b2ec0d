// dest += x*y for three dense numeric polynomials of one kind in one variable,
// in place in dest's cells: dest is widened once to the union of its range and
// the product's, the products are accumulated row by row, and zero end cells
// are trimmed. The truncated form drops the degrees above the variable's
// truncation order and below its lowest kept degree, as the truncated dense
// product does, so a product keeps the same terms whatever path forms it.
//
// A product degree outside the 32-bit range is run-time error 705 and leaves
// dest as it was: the kernels return false then.
#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>
#include "polynomials/polr_fmacc_elem.h"
#include "polynomials/polrd_base.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/trunc/trunc.h"

// True when the degrees [lo, hi] that a call forms fit in 32 bits (or when it
// forms none); else error 705.
inline bool polr_degreesfit(int64_t lo, int64_t hi) {
  if (hi < lo || (lo >= INT32_MIN && hi <= INT32_MAX)) return true;
  zlk_runerror(705);
  return false;
}

namespace polrd_fmacc_detail {
// The same-kind untruncated rows: the number kind's own kernel.
template <class T>
void rows(T* r, const T* x, int nx, const T* y, int ny) {
  if constexpr (std::is_same_v<T, double> || std::is_same_v<T, complexe> || std::is_same_v<T, zquad> ||
                std::is_same_v<T, t_dbiasinterval> || mp_vfmacc_detail::mpval<T>)
    vfmaccnotr(r, x, nx, y, ny);
  else
    vfmaccband(r, 0, (int64_t)nx + ny - 2, x, nx, y, ny);
}
// dest widened to [lo, hi]; a dest without a variable takes x's.
template <class P, class T, class A>
void widen(t_polrd_base<P, T, A>& dest, const t_polrd_base<P, T, A>& x, int lo, int hi) {
  if (!dest.getvar()) {
    dest.clear();
    dest.init_set0(x.getvar(), lo, hi);
    return;
  }
  dest.insertfor0(lo, hi);
}
}  // namespace polrd_fmacc_detail

// dest += x*y, every degree kept. An empty operand leaves dest unchanged.
template <class P, class T, class A>
bool polr_fmaccnotr_polr_polr_same(t_polrd_base<P, T, A>& dest, const t_polrd_base<P, T, A>& x,
                                   const t_polrd_base<P, T, A>& y, int parallel) {
  (void)parallel;
  if (x.getlen() == 0 || y.getlen() == 0) return true;
  const int64_t lo = (int64_t)x.getdegreemin() + y.getdegreemin();
  const int64_t hi = (int64_t)x.getdegreemax() + y.getdegreemax();
  if (!polr_degreesfit(lo, hi)) return false;
  polrd_fmacc_detail::widen(dest, x, (int)lo, (int)hi);
  polrd_fmacc_detail::rows(dest.getcoef((int)lo), x.getarray(), x.getlen(), y.getarray(), y.getlen());
  dest.remove0();
  return true;
}

// dest += x*y without the degrees above the truncation order of x's variable at
// level tws, nor those below the variable's lowest kept degree. A variable that
// the context does not truncate gives the untruncated kernel.
template <class P, class T, class A>
bool polrd_fmacctr_polrd_polrd_same(t_cctx* cctx, t_polrd_base<P, T, A>& dest, const t_polrd_base<P, T, A>& x,
                                    const t_polrd_base<P, T, A>& y, const t_troncworkstack* tws, int parallel) {
  if (x.getlen() == 0 || y.getlen() == 0) return true;
  t_variable* v = x.getvar();
  if (!cctx->isTruncatedVariable(v)) return polr_fmaccnotr_polr_polr_same(dest, x, y, parallel);
  const int64_t base = (int64_t)x.getdegreemin() + y.getdegreemin();
  const int64_t lo = std::max<int64_t>(base, v->gettrdegmin());
  const int64_t hi = std::min<int64_t>(tws->getnivh(v), (int64_t)x.getdegreemax() + y.getdegreemax());
  if (hi < lo) return true;
  if (!polr_degreesfit(lo, hi)) return false;
  polrd_fmacc_detail::widen(dest, x, (int)lo, (int)hi);
  vfmaccband(dest.getcoef((int)lo), lo - base, hi - base, x.getarray(), x.getlen(), y.getarray(), y.getlen());
  dest.remove0();
  return true;
}
