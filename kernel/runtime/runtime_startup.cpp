// Start-up entry of the runtime: every registration of its files, in one place.
#include "runtime/runtime_startup.h"
#include "runtime/list_tabnum_borne.h"
#include "runtime/zlk_debug.h"

void runtime_startup() {
  dbg_register("%ptb", [](t_cctx* cctx, FILE* f, const void* p) {
    return list_tabnum_borne_debug(cctx, f, static_cast<const list_tabnum_borne*>(p));
  });
}
