// Start-up entry of the coefficient table: every registration of its files, in one
// place.
#include "coef/coef_startup.h"

void coef_startup() {
  coefcree_register();
  coefvtable_register();
  count_register();
  util_register();
}
