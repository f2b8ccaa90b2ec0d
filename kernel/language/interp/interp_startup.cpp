// Start-up entry of the interpreter: every registration of its files, in one
// place.
#include "language/interp/interp_startup.h"

void interp_startup() {
  arbreid_register();
  libstl_register();
  libstldll_register();
  macro_register();
  runpile_register();
}
