// Start-up entry of the outside programs: every registration of their files,
// in one place.
#include "programs/programs_startup.h"
#include "runtime/id_vtable.h"

void programs_startup() {
  zlk_id_register_typeinit(ZLK_IDINIT_OCASCLIENT, idocas_client_vtable_init);
  plot_hooks_register();
}
