// Start-up entry of numerical vectors, arrays and integrators: every registration
// of its files, in one place.
#include "numeric/numeric_startup.h"
#include "runtime/id_vtable.h"
#include "runtime/zlk_steps.h"

void numeric_startup() {
  zlk_id_register_typeinit(ZLK_IDINIT_ARRAY, tabser_vtable_init);
  zlk_id_register_typeinit(ZLK_IDINIT_VARARRAY, tabvar_vtable_init);
  zlk_id_register_typeinit(ZLK_IDINIT_VECNUM, vecnum_vtable_init);
  zlk_id_register_typeinit(ZLK_IDINIT_VECFPMP, vecnumfpmp_vtable_init);
  zlk_id_register_typeinit(ZLK_IDINIT_VECZFPMP, vecnumzfpmp_vtable_init);
  zlk_id_register_typeinit(ZLK_IDINIT_VECINTDBL, vecnumintdbl_vtable_init);
  zlk_id_register_typeinit(ZLK_IDINIT_VECINTMP, vecnumintmp_vtable_init);
  zlk_id_register_typeinit(ZLK_IDINIT_VECZINTMP, vecnumzintmp_vtable_init);
  zlk_id_register_typeinit(ZLK_IDINIT_VECRATMP, vecnumratmp_vtable_init);
  zlk_id_register_typeinit(ZLK_IDINIT_VECZRATMP, vecnumzratmp_vtable_init);
  fft_register();
  integnum_names_register();
  naf_display_register();
  polr_rootentries_register();
  tableau_coeftabexp_register();
  tableau_elts_register();
  tableau_subst_register();
  vecnum_affect_register();
  vecnum_evalblock_register();
  vecnum_evalser_register();
  zero_roots_register();
  polr_roots_register();
  zlk_register_startstep(ZLK_START_INTEGNUM, zlk_integnumfcn_init);
  zlk_register_startstep(ZLK_START_ELLIP, zlk_ellip_init);
  zlk_register_resetstep(ZLK_RESET_ELLIP, CleanEllip);
}
