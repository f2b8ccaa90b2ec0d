// Placeholder start-up entries of numerical vectors, arrays and integrators until
// they land.
#include "runtime/zlk_placeholder.h"
#include "language/interp/tree_run_names.h"
#include "numeric/numeric_startup.h"
#include "runtime/zlk_error.h"

namespace {
// No array of variables exists before its subsystem lands, so no reference can
// select a part of one; were one reached, the selection names itself.
t_idcommon* extract_tabvar(t_cctx* cctx, t_idcommon*, t_id_elt*) {
  zlk_runerror(cctx, 473, "extract_tabvar");
  return nullptr;
}
}  // namespace

ZLK_PLACEHOLDER void tabvar_vtable_init() { tree_run_settabvar_extract(extract_tabvar); }
ZLK_PLACEHOLDER void vecnum_vtable_init() {}
ZLK_PLACEHOLDER void vecnumfpmp_vtable_init() {}
ZLK_PLACEHOLDER void vecnumzfpmp_vtable_init() {}
ZLK_PLACEHOLDER void vecnumintdbl_vtable_init() {}
ZLK_PLACEHOLDER void vecnumintmp_vtable_init() {}
ZLK_PLACEHOLDER void vecnumzintmp_vtable_init() {}
ZLK_PLACEHOLDER void vecnumratmp_vtable_init() {}
ZLK_PLACEHOLDER void vecnumzratmp_vtable_init() {}
ZLK_PLACEHOLDER void zlk_integnumfcn_init() {}
ZLK_PLACEHOLDER void zlk_ellip_init() {}
ZLK_PLACEHOLDER void CleanEllip(t_cctx*) {}
