// Start-up entry of the interpreter: every registration of its files, in one
// place.
#include "language/interp/interp_startup.h"
#include "language/interp/macroarg.h"
#include "runtime/id_vtable.h"

void interp_startup() {
  zlk_id_register_typeinit(ZLK_IDINIT_PROCARG, macroarg_vtable_init);
  arbreid_register();
  libstl_register();
  libstldll_register();
  macro_register();
  runpile_register();
}
