// Start-up entry of the algebra: every registration of its files, in one place.
#include "algebra/modular_startup.h"

void algebra_startup() {
  intmodinfo_register();
  resultant_placeholder_register();
}
