// Placeholder start-up entries of the block representations until they land.
#include "runtime/zlk_placeholder.h"
#include "blocks/blocks_startup.h"
#include "runtime/zlk_error.h"
#include "series/serie.h"

namespace {
// No Fourier variable can be declared before the Fourier blocks land: the
// declaration is always empty, and a conversion reached anyway names itself.
const void* cf_getvardeg(t_cctx*) { return nullptr; }
coef cf_coef2cf(t_cctx* cctx, coef c) {
  zlk_runerror(cctx, 473, "cf_coef2cf");
  return c;
}
coef cf_convcste(t_cctx* cctx, coef c) {
  zlk_runerror(cctx, 473, "cf_convcste");
  return c;
}
}  // namespace

ZLK_PLACEHOLDER void cf_init() { zlk_serie_setfourier({cf_getvardeg, cf_coef2cf, cf_convcste}); }
ZLK_PLACEHOLDER void cf_reset() {}
ZLK_PLACEHOLDER void coeffourier_vtable_init() {}
