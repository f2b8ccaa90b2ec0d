/*
 * Forwards four coefficient services to functions that their owners register through the
 * zlk_register_coef setters, so this layer needs no link to the layers above. A service tests its
 * pointer first and raises internal error 1000 if it is null, then makes the call. A later
 * registration replaces the earlier one.
 */
#include "runtime/coefhooks.h"
#include "runtime/cctx.h"
#include "runtime/zlk_error.h"

namespace {
t_coef_reorder_fn s_reorder = nullptr;
t_coef_modenum_fn s_modenum = nullptr;
t_coef_cplxint_fn s_cplxint = nullptr;
t_coef_free_fn s_free = nullptr;
}  // namespace

void zlk_register_coef_reorder(t_coef_reorder_fn f) { s_reorder = f; }
void zlk_register_coef_modenum(t_coef_modenum_fn f) { s_modenum = f; }
void zlk_register_coef_cplxint(t_coef_cplxint_fn f) { s_cplxint = f; }
void zlk_register_coef_free(t_coef_free_fn f) { s_free = f; }

// All are registered when the library is loaded: a missing one is a build fault.
coef zlk_coef_reorder(t_cctx* ctx, coef c) {
  if (!s_reorder) zlk_iceerror(1000, "zlk_coef_reorder");
  return s_reorder(ctx ? ctx : t_cctx::getLocalCctx(), c);
}
void zlk_coef_modenum(t_cctx* ctx, coef* c) {
  if (!s_modenum) zlk_iceerror(1000, "zlk_coef_modenum");
  // ctx is handed on as it is, unlike in zlk_coef_reorder.
  s_modenum(ctx, c);
}
coef zlk_coef_cplxint(int re, int im) {
  if (!s_cplxint) zlk_iceerror(1000, "zlk_coef_cplxint");
  return s_cplxint(re, im);
}
void zlk_coef_free(coef* c) {
  if (!s_free) zlk_iceerror(1000, "zlk_coef_free");
  s_free(c);
}
