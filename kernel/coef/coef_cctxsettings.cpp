#include "coef/coef_cctxsettings.h"
#include <cstring>
#include "coef/coefutil.h"
#include "runtime/cctx.h"

static thread_local t_coef_cctxsettings s_settings;

t_coef_cctxsettings& coef_cctx_settings() { return s_settings; }

int coef_cctx_getMode(const t_cctx*) { return s_settings.mode; }
// The numeric mode lives in the context; a thread without one reads the record.
t_eModeNum coef_cctx_getModenum(const t_cctx* ctx) {
  if (!ctx) ctx = t_cctx::getLocalCctx();
  return ctx ? ctx->getModenum() : s_settings.modenum;
}
bool coef_cctx_couldbeparallel(const t_cctx*) { return s_settings.parallel; }
bool coef_cctx_getTronc(const t_cctx*) { return s_settings.tronc; }
bool coef_cctx_isTruncatedVariableEps(const t_cctx*) { return s_settings.troncEps; }
const t_troncwork* coef_cctx_getTroncwork(const t_cctx*) { return s_settings.troncwork; }
double coef_cctx_getCleaneps(const t_cctx*) { return s_settings.cleaneps; }
double coef_cctx_getCleaneps_quad(const t_cctx*) { return s_settings.cleaneps; }
unsigned coef_cctx_getMpfrBitPrecision(const t_cctx*) { return s_settings.mpfrbits; }
int coef_cctx_getAffc(const t_cctx*) { return s_settings.affc; }
int coef_cctx_getrenderkind(const t_cctx*, FILE*) { return s_settings.renderkind; }

// The cached constants are doubles until the numeric modes hand them out.
const coef& coef_cctx_get1(t_cctx*) {
  static const coef one = doublcoef(1.0);
  return one;
}
const coef& coef_cctx_getneg1(t_cctx*) {
  static const coef mone = doublcoef(-1.0);
  return mone;
}
