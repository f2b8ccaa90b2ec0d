// Start-up entry of the numeric kinds: every registration of its files, in one
// place.
#include "numbers/numbers_startup.h"

void numbers_startup() {
  biasio_register();
  dblcoef_register();
  dblcoef_text_register();
  modenum_register();
  modenum_convert_register();
}
