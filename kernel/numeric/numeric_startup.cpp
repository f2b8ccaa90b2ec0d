// Start-up entry of numerical vectors, arrays and integrators: every registration
// of its files, in one place.
#include "numeric/numeric_startup.h"

void numeric_startup() {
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
}
