// Start-up entry of the numeric univariate polynomials: every registration of
// its files, in one place.
#include "polynomials/polynomials_startup.h"
#include "polynomials/polr_flatmul.h"
#include "polynomials/polr_powerbound.h"
#include "runtime/objects/objects.h"

void polynomials_startup() {
  // The dense and sparse kinds with their modes, then the fast evaluator's
  // passes: all of them once the other identifier types are built.
  zlk_id_register_typeinit(ZLK_IDINIT_POLRDENSE, coefpolrdimm_vtable_init);
  zlk_id_register_typeinit(ZLK_IDINIT_POLRSPARSE, coefpolrsimm_vtable_init);
  zlk_id_register_typeinit(ZLK_IDINIT_POLEVAL, poleval_vtable_init);
  // series of numeric polynomial leaves multiplied whole
  polr_flatmul_register();
  // their terms read where they lie by the size bound of powers
  polr_powerbound_register();
}
