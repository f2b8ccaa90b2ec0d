// What series and constants need of the Fourier blocks, until those land: no
// Fourier variables can be declared yet, so the Fourier conversions are never
// reached.
#include "runtime/coef.h"
#include "runtime/cctx.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_placeholder.h"

ZLK_PLACEHOLDER const void* cf_getvardeg(t_cctx*) { return nullptr; }
ZLK_PLACEHOLDER coef cf_coef2cf(t_cctx*, coef) { zlk_runerror(473, "cf_coef2cf"); return {}; }
ZLK_PLACEHOLDER coef cf_convcste(t_cctx*, coef) { zlk_runerror(473, "cf_convcste"); return {}; }
