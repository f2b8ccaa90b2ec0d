// Values of tree items received in OpenMath form, rebuilt through the identifier
// type table.
#include "language/frontend/tree_object.h"
#include "runtime/objects/objects.h"

t_idcommon* tree_object_import_openmath(t_cctx* cctx, int flag, SCSCP_stFileclient** stream,
                                        SCSCP_omnode_t*& cursor) {
  // the flag comes from outside: only a registered type with a create operation
  if (!zlk_id_vtable_cancreate(flag)) return nullptr;
  t_idcommon* obj = g_zlk_id_vtable[flag].create(nullptr, short(flag));
  if (!obj) return nullptr;
  t_idcommon* r = obj->Vimport_openmath(cctx, stream, cursor);
  if (r != obj) obj->Vdelete();
  return r;
}
