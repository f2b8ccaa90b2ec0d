// Cleaning of numeric polynomial leaves: every number whose magnitude lies
// strictly below the context's threshold becomes zero (each part of a complex
// number on its own; exact numbers never change, a NaN stays), then the zeros
// are removed and the cell normalised again when its shape changed.
#pragma once
#include <cmath>
#include <cstring>
#include "coef/coef_numtypes.h"
#include "coef/coefutil.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_elem.h"
#include "runtime/objects/objects.h"

namespace polr_clean_detail {
inline void clean(double& x, double e) {
  if (std::fabs(x) < e) x = 0.0;
}
inline void clean(complexe& z, double e) {
  clean(z.re, e);
  clean(z.im, e);
}
inline void clean(zquad& z, double e) {
  clean(z.re, e);
  clean(z.im, e);
}
inline void clean(__mpfr_struct* x, double e) {
  if (!mpfr_nan_p(x) && mpfr_cmp_d(x, e) < 0 && mpfr_cmp_d(x, -e) > 0) mpfr_set_zero(x, 1);
}
inline void clean(__mpc_struct* z, double e) {
  clean(mpc_realref(z), e);
  clean(mpc_imagref(z), e);
}
inline void clean(t_dbiasinterval& x, double e) {
  if (std::fmax(std::fabs(x.inf), std::fabs(x.sup)) < e) x = t_dbiasinterval{0.0, 0.0};
}
template <class T>
inline void clean(T&, double) {}  // exact numbers
}  // namespace polr_clean_detail

template <class P>
inline void polr_clean_eps_coef(t_cctx* ctx, coef* c) {
  P& p = coef2type<P>(*c);
  const double e = std::is_same_v<typename P::elem_t, zquad> ? ctx->getCleaneps_quad() : ctx->getCleaneps();
  for (auto it = p.getiter(); it.end(); it.next()) polr_clean_detail::clean(*it.getcoef(), e);
  if (p.remove0()) *c = move2coef(p);
}
