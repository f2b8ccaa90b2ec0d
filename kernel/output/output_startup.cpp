// Start-up entry of the printers and writers: every registration of its files, in
// one place.
#include "output/output_startup.h"

void output_startup() {
  affcos_register();
  affiche_register();
  affpolp_register();
  affpoly_register();
  afffraction_register();
  coefnum_output_placeholder_register();
  export_ser_register();
  polr_openmath_register();
  serfile_string_register();
  serfile_text_register();
}
