// Start-up entry of the algebra: every registration of its files, in one place.
#include "algebra/modular_startup.h"
#include "coef/coefvtable.h"

void algebra_startup() {
  coef_register_kindinit(coefintmod_initvtable);
  intmodinfo_register();
  resultant_placeholder_register();
  polr_factorize_register();
}
