// Start-up entry of the outside C libraries: every registration of its files, in
// one place.
#include "extern/extern_startup.h"
#include "extern/extern_value.h"
#include "extern/externfunc_call.h"
#include "runtime/objects/objects.h"
#include "runtime/steps/steps.h"

void extern_startup() {
  zlk_id_register_typeinit(ZLK_IDINIT_OPAQUE, idopac_vtableinit);
  zlk_id_register_typeinit(ZLK_IDINIT_STRUCT, idstruct_vtableinit);
  extern_type_register();
  externfunc_call_register();
  zlk_register_startstep(ZLK_START_EXTERNFUNC, zlk_externfunc_init);
  zlk_register_resetstep(ZLK_RESET_EXTERNFUNC, zlk_externfunc_reset);
}
