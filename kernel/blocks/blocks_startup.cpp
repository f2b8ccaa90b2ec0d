// Start-up entry of the block representations: every registration of its files, in
// one place.
#include "blocks/blocks_startup.h"

void blocks_startup() {
  block_commands_register();
  blocks_placeholder_register();
  coefextract_placeholder_register();
  zero_hcoef_register();
}
