// The truncated product and multiply-accumulate of the coefficient front door:
// the truncation work stack of one product on the caller's stack, and the
// rewriting in eps around it when eps is a truncated variable.
#include <optional>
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

// The product by the kernels under ctx's truncation; a and b already written
// in eps when eps is a truncated variable (then the whole products, which
// know nothing of eps, are not taken).
coef kernel_mul(t_cctx* ctx, coef& a, int keep_a, coef& b, int keep_b, int parallel, bool eps) {
  coef r;
  if (!eps && zlk_polymul_cut(ctx, &r, a, keep_a, b, keep_b, parallel)) return r;
  TRONC_WORKSTACK(ctx, ws);
  return coef_rec(a).multr[coef_col(b)](ctx, &a, keep_a, &b, keep_b, &ws, parallel);
}
// Where the kernels' own way is not exact for these operands (a negative
// budget, negative powers of truncated variables, eps's among them once the
// numbers are written in eps: troncwork.h), the product under grown budgets,
// cut by the truncation itself before eps is folded back into the numbers.
// The operands are read once, into loose; a refused allocation (error 436)
// on the way drops those handed over.
void read_loose(std::optional<t_troncloose>& loose, t_cctx* ctx, coef& a, int keep_a, coef& b, int keep_b) {
  try {
    loose.emplace(ctx, a, b);
  } catch (...) {
    dropcoef(&a, keep_a);
    dropcoef(&b, keep_b);
    throw;
  }
}
coef loose_mul(t_cctx* ctx, const t_troncloose& loose, coef& a, int keep_a, coef& b, int keep_b, int parallel,
               bool eps) {
  coef r;
  if (loose.active()) {
    // held while it is cut: a refused allocation (error 436) leaves nothing
    t_coef_owned q(kernel_mul(loose.get(), a, keep_a, b, keep_b, parallel, eps));
    loose.cut(q.get());
    r = q.take();
  } else {
    r = kernel_mul(ctx, a, keep_a, b, keep_b, parallel, eps);
  }
  if (eps) r = sptrcst(ctx, r);
  return r;
}
coef truncated_mul(t_cctx* ctx, coef& a, int keep_a, coef& b, int keep_b, int parallel) {
  const bool eps = coef_cctx_isTruncatedVariableEps(ctx);
  if (eps) {
    eps_rewrite(ctx, a, keep_a);
    eps_rewrite(ctx, b, keep_b);
  }
  std::optional<t_troncloose> loose;
  read_loose(loose, ctx, a, keep_a, b, keep_b);
  return loose_mul(ctx, *loose, a, keep_a, b, keep_b, parallel, eps);
}
void truncated_fma(t_cctx* ctx, coef* dest, coef& a, int keep_a, coef& b, int keep_b, int parallel) {
  if (coef_cctx_isTruncatedVariableEps(ctx)) {
    coef t = truncated_mul(ctx, a, keep_a, b, keep_b, parallel);
    zlk_inccoef_seq(ctx, dest, &t);
    return;
  }
  std::optional<t_troncloose> loose;
  read_loose(loose, ctx, a, keep_a, b, keep_b);
  if (!loose->active()) {
    TRONC_WORKSTACK(ctx, ws);
    coef_rec(a).fmacctr[coef_col(b)][coef_col(*dest)](ctx, dest, a, keep_a, b, keep_b, &ws, parallel);
    return;
  }
  coef t = loose_mul(ctx, *loose, a, keep_a, b, keep_b, parallel, false);
  zlk_inccoef_seq(ctx, dest, &t);
}
}  // namespace

void truncated_register() {
  zlk_register_coef_truncated(truncated_mul, truncated_fma);
  zlk_register_coef_forms(pleintocreu, creutoplein);
}
