// Start-up entry of the coefficient table: every registration of its files, in one
// place.
#include "coef/coef_startup.h"
#include "coef/coefvtable.h"
#include "coef/coefzero.h"
#include "runtime/steps/steps.h"

// Registers the coefficient table's start-up work and supplies its two steps: one resets the
// per-kind tables, the other builds the vtable and then the kinds' records.
void coef_start_kindtables() {
  for (int k = 0; k < ZLK_COEF_NKIND; ++k) {
    g_BHSize[k] = UINT64_MAX;
    g_BHZero[k] = nullptr;
    gc_BHUn[k] = nullptr;
    gc_BHReel[k] = 0;
    gc_BHCplx[k] = 0;
  }
}

void coef_start_kinds(t_cctx* cctx) {
  coef_vtable_init();
  coef_vtable_initkinds(cctx);
}

void coef_startup() {
  // The lambda drops the context, which coefzero_vtable_init does not take.
  coef_register_kindinit([](t_cctx*) { coefzero_vtable_init(); });
  coefcree_register();
  coefvtable_register();
  count_register();
  util_register();
  zlk_register_startstep(ZLK_START_KINDTABLES, coef_start_kindtables);
  zlk_register_startstep(ZLK_START_KINDS, coef_start_kinds);
}
