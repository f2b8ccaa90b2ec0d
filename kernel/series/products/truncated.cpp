// The truncated product and multiply-accumulate of the coefficient front door:
// the truncation work stack of one product on the caller's stack, and the
// rewriting in eps around it when eps is a truncated variable.
#include "coef/coef_cctxsettings.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "series/trunc/epsrewrite.h"
#include "series/recpoly/polplein.h"
#include "series/flat/polymul_cut.h"
#include "series/trunc/troncwork.h"
#include "series/products/products.h"

namespace {

// Truncation work stack of one product, on the caller's stack.
#define TRONC_WORKSTACK(ctx, ws)                                           \
  const t_troncwork* tw_ = coef_cctx_getTroncwork(ctx);                   \
  int* buf_ = static_cast<int*>(__builtin_alloca_with_align( \
      tw_ ? tw_->getworksize() : 16, 128));                                \
  t_troncworkstack ws(tw_, buf_)

void eps_rewrite(t_cctx* ctx, coef& x, int& keep) {
  if (keep) {
    x = ajtrcst(ctx, copycoef(x));
    keep = 0;
  } else {
    x = ajtrcst(ctx, x);
  }
}

coef plain_mul(t_cctx* ctx, coef& a, int keep_a, coef& b, int keep_b, int parallel) {
  bool eps = coef_cctx_isTruncatedVariableEps(ctx);
  if (eps) {
    eps_rewrite(ctx, a, keep_a);
    eps_rewrite(ctx, b, keep_b);
  }
  coef r;
  if (!eps && zlk_polymul_cut(ctx, &r, a, keep_a, b, keep_b, parallel)) return r;
  TRONC_WORKSTACK(ctx, ws);
  r = coef_rec(a).multr[coef_col(b)](ctx, &a, keep_a, &b, keep_b, &ws, parallel);
  if (eps) r = sptrcst(ctx, r);
  return r;
}

// Where the kernels' own way is not exact for these operands (a negative
// budget, negative powers of truncated variables: troncwork.h), the product
// under grown budgets, cut by the truncation itself. eps rewritten keeps the
// kernels' way.
coef truncated_mul(t_cctx* ctx, coef& a, int keep_a, coef& b, int keep_b, int parallel) {
  if (!coef_cctx_isTruncatedVariableEps(ctx)) {
    t_troncloose loose(ctx, a, b);
    if (loose.active()) {
      // held while it is cut: a refused allocation (error 436) leaves nothing
      t_coef_owned r(plain_mul(loose.get(), a, keep_a, b, keep_b, parallel));
      loose.cut(r.get());
      return r.take();
    }
  }
  return plain_mul(ctx, a, keep_a, b, keep_b, parallel);
}

void truncated_fma(t_cctx* ctx, coef* dest, coef& a, int keep_a, coef& b, int keep_b, int parallel) {
  if (!coef_cctx_isTruncatedVariableEps(ctx)) {
    t_troncloose loose(ctx, a, b);
    if (loose.active()) {
      t_coef_owned t(plain_mul(loose.get(), a, keep_a, b, keep_b, parallel));
      loose.cut(t.get());
      coef s = t.take();
      zlk_inccoef_seq(ctx, dest, &s);
      return;
    }
  }
  TRONC_WORKSTACK(ctx, ws);
  if (!coef_cctx_isTruncatedVariableEps(ctx)) {
    coef_rec(a).fmacctr[coef_col(b)][coef_col(*dest)](ctx, dest, a, keep_a, b, keep_b, &ws, parallel);
    return;
  }
  eps_rewrite(ctx, a, keep_a);
  eps_rewrite(ctx, b, keep_b);
  coef t = coef_rec(a).multr[coef_col(b)](ctx, &a, keep_a, &b, keep_b, &ws, parallel);
  t = sptrcst(ctx, t);
  *dest = zlk_addcoef_seq(dest, &t);
}

}  // namespace

void truncated_register() {
  zlk_register_coef_truncated(truncated_mul, truncated_fma);
  zlk_register_coef_forms(pleintocreu, creutoplein);
}
