// Start-up entry of the runtime: every registration of its files, in one place.
#include "runtime/runtime_startup.h"
#include "runtime/chaine.h"
#include "runtime/emptyid.h"
#include "runtime/filename.h"
#include "runtime/fileio.h"
#include "runtime/id_vtable.h"
#include "runtime/list_tabnum_borne.h"
#include "runtime/variable.h"
#include "runtime/zlk_debug.h"

void runtime_startup() {
  zlk_id_register_typeinit(ZLK_IDINIT_EMPTY, emptyid_vtable_init);
  zlk_id_register_typeinit(ZLK_IDINIT_STRING, chaine_vtable_init);
  zlk_id_register_typeinit(ZLK_IDINIT_VARIABLE, variable_vtable_init);
  zlk_id_register_typeinit(ZLK_IDINIT_FILE, fileio_vtable_init);
  zlk_id_register_typeinit(ZLK_IDINIT_FILENAME, filename_vtable_init);
  dbg_register("%ptb", [](t_cctx* cctx, FILE* f, const void* p) {
    return list_tabnum_borne_debug(cctx, f, static_cast<const list_tabnum_borne*>(p));
  });
}
