// Start-up entry of the coefficient table: every registration of its files, in one
// place.
#include "coef/coef_startup.h"
#include "coef/coefvtable.h"
#include "coef/coefzero.h"

void coef_startup() {
  coef_register_kindinit([](t_cctx*) { coefzero_vtable_init(); });
  coefcree_register();
  coefvtable_register();
  count_register();
  util_register();
}
