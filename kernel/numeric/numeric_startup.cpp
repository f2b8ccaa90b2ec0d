// Start-up entry of numerical vectors, arrays and integrators: every registration
// of its files, in one place.
#include "numeric/numeric_startup.h"
#include "numeric/arrays/arrays.h"
#include "numeric/elliptic/elliptic.h"
#include "numeric/evaluators/evaluators.h"
#include "numeric/frequency/frequency.h"
#include "numeric/integrators/integrators.h"
#include "numeric/matrices/matrices.h"
#include "numeric/roots/roots.h"
#include "numeric/vectors/vectors.h"
#include "numeric/fft/fft.h"
#include "numeric/evaluators/vecnum_evalpol.h"
#include "numeric/arrays/tableau_ops.h"
#include "runtime/objects/objects.h"
#include "runtime/steps/steps.h"

namespace {
// The exact kinds' record, then the evaluators' entries over them: the
// evaluators sit above the vectors.
void vecnumzratmp_init() {
  vecnumzratmp_vtable_init();
  vecnum_evalpol_register_ratmp();
  vecnum_poleval_register_exact();
}
}  // namespace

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
  zlk_id_register_typeinit(ZLK_IDINIT_VECZRATMP, vecnumzratmp_init);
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
  // what the arrays and vectors take from the rooms above them
  tableau_setmatrixops({matrix_inverse, matrix_multiplication});
  vecnum_cond_setarrayselect(tab_condternaire_constconst);
  zlk_register_startstep(ZLK_START_INTEGNUM, zlk_integnumfcn_init);
  zlk_register_startstep(ZLK_START_ELLIP, zlk_ellip_init);
  zlk_register_resetstep(ZLK_RESET_ELLIP, CleanEllip);
}
