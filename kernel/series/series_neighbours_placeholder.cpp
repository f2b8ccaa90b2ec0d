// What series and constants need of the cleaning rules and of the Fourier
// blocks, until those land: cleaning mode 0 (the default) keeps the value, the
// other modes report that they are not available; no Fourier variables can be
// declared yet, so the Fourier conversions are never reached.
#include "coef/coef.h"
#include "runtime/cctx.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_placeholder.h"

ZLK_PLACEHOLDER coef clean_coef(t_cctx* ctx, coef c) {
  if (ctx && ctx->getCleanflag() != 0) zlk_runerror(ctx, 701);
  return c;
}

ZLK_PLACEHOLDER const void* cf_getvardeg(t_cctx*) { return nullptr; }
ZLK_PLACEHOLDER coef cf_coef2cf(t_cctx*, coef) { zlk_runerror(473, "cf_coef2cf"); return {}; }
ZLK_PLACEHOLDER coef cf_convcste(t_cctx*, coef) { zlk_runerror(473, "cf_convcste"); return {}; }
