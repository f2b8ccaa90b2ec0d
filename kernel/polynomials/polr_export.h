// The numeric polynomial kinds in the exports of series: the term walk that
// hands every term to a writer with the exponents of the series' variables,
// and the OpenMath object. Each number is seen as a cell of its own kind, as
// the walks of series lend theirs: a GMP number lent where it lies, any other
// made for its term and freed after it.
#pragma once
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/foreach.h"
#include "output/polr_openmath.h"
#include "polynomials/polr_bridge.h"
#include "runtime/objects/objects.h"

namespace polr_export_detail {
// f(degree, cell) for every stored term in ascending degree, the zero cells
// of a dense polynomial included as the zero kind (an interval [0, 0] too).
template <class P, class F>
void each_cell(const P& p, F f) {
  for (auto it = p.getiter(); it.end(); it.next()) {
    auto& x = const_cast<typename P::elem_t&>(*it.getcoef());
    bool lent = true;
    coef e = zlk_iszero(x) ? coef_zero() : polr_bridge_detail::lent2coef(x, lent);
    f(it.getdegree(), static_cast<const coef&>(e));
    if (!lent) annulcoef(&e);
  }
}
}  // namespace polr_export_detail

template <class P>
int polrimm_export_coef(t_cctx* ctx, const P& p, void* user, t_output_info* info, t_export_emit emit, int first) {
  return export_level(ctx, p.getvar(), user, info, emit, first,
                      [&](auto f) { polr_export_detail::each_cell(p, f); });
}
template <class P>
int polrimm_export_coef_coef(t_cctx* ctx, coef const* c, void* user, t_output_info* info, t_export_emit emit,
                             int first) {
  return polrimm_export_coef(ctx, coef2type<P>(*c), user, info, emit, first);
}

template <class P>
int polrimm_export_openmath(t_cctx* ctx, const P& p, SCSCP_stFileclient** client, bool multivariate) {
  return polr_export_openmath_level(ctx, p.getvar()->getName(), client, multivariate,
                                    [&](auto f) { polr_export_detail::each_cell(p, f); });
}
template <class P>
int polrimm_export_openmath_coef(t_cctx* ctx, coef const* c, SCSCP_stFileclient** client, bool multivariate) {
  return polrimm_export_openmath(ctx, coef2type<P>(*c), client, multivariate);
}

template <class P>
inline void zlk_polr_vtable_init_export(int k) {
  t_coef_vtable& r = g_zlk_coef_vtable[k];
  r.export_coef = &polrimm_export_coef_coef<P>;
  r.export_openmath = &polrimm_export_openmath_coef<P>;
}
