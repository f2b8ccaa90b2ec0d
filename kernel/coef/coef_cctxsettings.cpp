#include "coef/coef_cctxsettings.h"
#include "coef/coefutil.h"
#include "runtime/objects/objects.h"
#include "runtime/renderers/renderers.h"

static inline const t_cctx* cur(const t_cctx* ctx) { return ctx ? ctx : t_cctx::getLocalCctx(); }
static inline t_cctx* cur(t_cctx* ctx) { return ctx ? ctx : t_cctx::getLocalCctx(); }

int coef_cctx_getMode(const t_cctx* ctx) {
  ctx = cur(ctx);
  return ctx ? ctx->getMode() : ZLK_MODE_POLY;
}
// Without a context nothing has asked for the scheduler: stay on this thread.
bool coef_cctx_couldbeparallel(const t_cctx* ctx) {
  ctx = cur(ctx);
  return ctx && ctx->couldbeparallel();
}
bool coef_cctx_getTronc(const t_cctx* ctx) {
  ctx = cur(ctx);
  return ctx && ctx->getTronc() != nullptr;
}
// eps takes part only in a truncation that is set and that marks it.
bool coef_cctx_isTruncatedVariableEps(const t_cctx* ctx) {
  ctx = cur(ctx);
  if (!ctx || !ctx->getTronc()) return false;
  const t_variable* eps = ctx->getVareps();
  return eps && ctx->isTruncatedVariable(eps);
}
const t_troncwork* coef_cctx_getTroncwork(const t_cctx* ctx) {
  ctx = cur(ctx);
  return ctx ? ctx->getTroncwork() : nullptr;
}
double coef_cctx_getCleaneps(const t_cctx* ctx) {
  ctx = cur(ctx);
  return ctx ? ctx->getCleaneps() : 1e-15;
}
double coef_cctx_getCleaneps_quad(const t_cctx* ctx) {
  ctx = cur(ctx);
  return ctx ? ctx->getCleaneps_quad() : 1e-15;
}
unsigned coef_cctx_getMpfrBitPrecision(const t_cctx* ctx) {
  ctx = cur(ctx);
  return ctx ? (unsigned)ctx->getMpfrBitPrecision() : 212;
}
int coef_cctx_getAffc(const t_cctx* ctx) {
  ctx = cur(ctx);
  return ctx ? ctx->getAffc() : 4;
}
int coef_cctx_getrenderkind(const t_cctx* ctx, FILE*) {
  ctx = cur(ctx);
  const t_render* r = ctx ? ctx->getRender() : nullptr;
  return r ? r->getkind() : 0;
}

// The context builds its constants in its own numeric mode; a thread with no
// context has only doubles.
const coef& coef_cctx_get1(t_cctx* ctx) {
  static const coef one = doublcoef(1.0);
  ctx = cur(ctx);
  return ctx ? *ctx->get1() : one;
}
const coef& coef_cctx_getneg1(t_cctx* ctx) {
  static const coef mone = doublcoef(-1.0);
  ctx = cur(ctx);
  return ctx ? *ctx->getneg1() : mone;
}
