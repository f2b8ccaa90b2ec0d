// Start-up entry of the outside programs: every registration of their files,
// in one place.
#include "programs/programs_startup.h"
#include "runtime/objects/objects.h"
#include "runtime/steps/steps.h"

void programs_startup() {
  zlk_id_register_typeinit(ZLK_IDINIT_OCASCLIENT, idocas_client_vtable_init);
  plot_hooks_register();
  zlk_register_startstep(ZLK_START_OCAS, ocas_init);
  zlk_register_startstep(ZLK_START_PLOT, zlk_plot_init);
  zlk_register_resetstep(ZLK_RESET_PLOT, zlk_plot_reset);
  zlk_register_resetstep(ZLK_RESET_OCAS, ocas_exit);
  zlk_register_exitstep(ZLK_EXIT_PLOT, zlk_plot_reset);
  zlk_register_exitstep(ZLK_EXIT_OCAS, ocas_exit);
}
