// Start-up entry of the algebra: every registration of its rooms, in one place.
#include "algebra/algebra_startup.h"
#include "algebra/det/det.h"
#include "algebra/factor/factor.h"
#include "algebra/gcd/gcd.h"
#include "algebra/intmod/intmod.h"
#include "algebra/polintmod/polintmod.h"
#include "algebra/resultant/resultant.h"
#include "algebra/simodp/simodp.h"
#include "algebra/syspoly/syspoly.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "runtime/steps/steps.h"

// Start-up of the algebra works by handing over function pointers: algebra_startup gives the
// registries its initialisers and recipes, and passes this function on as the step
// ZLK_START_SIMODP instead of calling it itself.
void algebra_start_simodp() {
  libsimodp_init();
  // Both functions come from the same allocator, so a block the library obtains through one is
  // released by its match.
  libsimodp_set_memory_functions(t_aligned_staticzlkallocator::allocate, t_aligned_staticzlkallocator::deallocate);
}

void algebra_startup() {
  zlk_id_register_typeinit(ZLK_IDINIT_VECINTMOD, vecnumintmodsmall_vtable_init);
  zlk_id_register_typeinit(ZLK_IDINIT_POLINTMOD, idpolintmod_vtable_init);
  coef_register_kindinit(coefintmod_initvtable);
  // after the residue kinds, whose tags the polynomial cells name
  coef_register_kindinit([](t_cctx*) { coefpolrdintmod_vtable_init(); });
  intmodinfo_register();
  resultant_register();
  resultant_serie_register();
  polr_factorize_register();
  detminor_register();
  // This assigns interpol_recipe to the interpol slot of matrix_detrecipes(), so a later
  // assignment to that slot would replace it.
  detinterpol_register();
  detmodular_register();
  gcd_mgcd_register();
  syspoly_register();
  gcd_mgcd_multimod_register();
  zlk_register_startstep(ZLK_START_SIMODP, algebra_start_simodp);
}
