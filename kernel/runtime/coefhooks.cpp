#include "runtime/coefhooks.h"
#include "runtime/cctx.h"
#include "runtime/zlk_error.h"

namespace {
t_coef_reorder_fn s_reorder = nullptr;
t_coef_modenum_fn s_modenum = nullptr;
}  // namespace

void zlk_register_coef_reorder(t_coef_reorder_fn f) { s_reorder = f; }
void zlk_register_coef_modenum(t_coef_modenum_fn f) { s_modenum = f; }

// Both are registered when the library is loaded: a missing one is a build fault.
coef zlk_coef_reorder(t_cctx* ctx, coef c) {
  if (!s_reorder) zlk_iceerror(1000, "zlk_coef_reorder");
  return s_reorder(ctx ? ctx : t_cctx::getLocalCctx(), c);
}
void zlk_coef_modenum(t_cctx* ctx, coef* c) {
  if (!s_modenum) zlk_iceerror(1000, "zlk_coef_modenum");
  s_modenum(ctx, c);
}
