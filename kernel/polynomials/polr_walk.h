// The per-monomial walk through a numeric polynomial: its terms split along a
// list of variables into (coefficient part, monomial part) pairs handed to a
// callback. The polynomial is only read; cells that hold zero give no pair, so
// the dense and the sparse form of one value give the same pairs.
#pragma once
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/foreach.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_monomial.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"

// One number reaching the callback: the number times the coefficient factor,
// handed over, with the monomial factor lent. 0 once a run-time error is set.
template <class T>
inline int polrimm_foreach_cmtaban_num(t_cctx* ctx, const T* x, couple const*, t_foreach_callback cb, void* user,
                                       coef const* F, coef const* M, t_variable const*) {
  coef v = polr_bridge_detail::num2coef(const_cast<T&>(*x), true);
  coef a = zlk_mulcoef(ctx, v, 0, *F, 1, {.truncate = false});
  cb(ctx, a, 1, *M, 0, user);
  return zlk_errorflag() ? 0 : 1;
}

namespace polr_walk_detail {
// F and M null: the walk starts at this polynomial (both factors one).
template <class P>
int walk(t_cctx* ctx, coef* c, couple const* list, t_foreach_callback cb, void* user, coef const* F, coef const* M,
         t_variable const* blockvar) {
  const P& p = coef2type<P>(*c);
  const bool root = F == nullptr;
  const coef* one = ctx->get1();
  couple const* cell = var_in_liste(p.getvar(), list);
  // the polynomial's variable splits off as the monomial, or, under the
  // grouping callback, joins the coefficient factor
  const bool grouped = !cell && blockvar && cb == foreach_cman2_list;
  if (cell || grouped) {
    int r = 1;
    for (auto it = p.getiter(); it.end() && r; it.next()) {
      if (zlk_iszero(*it.getcoef())) continue;
      coef m = polr_crecoef<P>((char)P::kind, p.getvar(), it.getdegree());
      if (cell) {
        if (M) m = zlk_mulcoef(ctx, m, 0, *M, 1, {.truncate = false});
        r = polrimm_foreach_cmtaban_num(ctx, it.getcoef(), cell->next, cb, user, F ? F : one, &m, blockvar);
      } else {
        if (F) m = zlk_mulcoef(ctx, m, 0, *F, 1, {.truncate = false});
        r = polrimm_foreach_cmtaban_num(ctx, it.getcoef(), list, cb, user, &m, M ? M : one, blockvar);
      }
      annulcoef(&m);
    }
    return r;
  }
  // the whole polynomial is a coefficient part; at the root the callers test
  // the error flag themselves
  if (!blockvar) {
    if (root) {
      foreach_cmtab_pure_root(ctx, c, cb, user);
      return 1;
    }
    return foreach_cmtab_pure(ctx, c, cb, user, F, M);
  }
  // a block variable listed below: the pairs are gathered, then reported
  if (root) {
    foreach_cmtaban_root2(ctx, c, list, cb, user, blockvar);
    return 1;
  }
  return foreach_cmtaban2(ctx, c, list, cb, user, F, M, blockvar);
}
}  // namespace polr_walk_detail

template <class P>
inline int polrimm_foreach_cmtaban_root(t_cctx* ctx, coef* c, couple const* list, t_foreach_callback cb, void* user,
                                        t_variable const* blockvar) {
  return polr_walk_detail::walk<P>(ctx, c, list, cb, user, nullptr, nullptr, blockvar);
}
template <class P>
inline int polrimm_foreach_cmtaban(t_cctx* ctx, coef* c, couple const* list, t_foreach_callback cb, void* user,
                                   coef const* F, coef const* M, t_variable const* blockvar) {
  return polr_walk_detail::walk<P>(ctx, c, list, cb, user, F, M, blockvar);
}
