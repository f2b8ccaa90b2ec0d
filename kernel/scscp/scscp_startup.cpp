// Start-up entry of SCSCP, OpenMath and plotting: every registration of its files,
// in one place.
#include "scscp/scscp_startup.h"

void scscp_startup() {
  plot_hooks_register();
  scscp_allowed_cd_register();
}
