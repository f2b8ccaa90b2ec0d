// What syntax trees need of the script values held by their items.
#include "language/frontend/tree_object.h"
#include "language/frontend/tree_stmt.h"
#include "runtime/objects/objects.h"

// Forwards what the tree code needs from a script value or statement to the value's own virtual
// methods. Copying and deleting accept null, so tree items with an empty payload need no test in
// the callers.
t_idcommon* tree_object_newtext(char* text) { return new t_chaine(nullptr, 0, text); }

char* tree_object_text(t_idcommon* obj) { return chaine_getwritablebuffer(static_cast<t_chaine*>(obj)); }

t_idcommon* tree_object_copy(const t_idcommon* obj) { return obj ? obj->Vcopy() : nullptr; }

void tree_object_delete(t_idcommon* obj) {
  if (obj) obj->Vdelete();
}

// Needs a real object, unlike the copy and delete calls above.
int tree_object_flag(const t_idcommon* obj) { return obj->getFlag(); }

int tree_object_export_openmath(t_cctx* cctx, SCSCP_stFileclient** stream, const t_idcommon* obj) {
  return obj->Vexport_openmath(cctx, stream);
}

t_tree_stmt* tree_stmt_copy(const t_tree_stmt* stmt) {
  return stmt ? static_cast<t_tree_stmt*>(stmt->Vcopy()) : nullptr;
}

void tree_stmt_delete(t_tree_stmt* stmt) {
  if (stmt) stmt->Vdelete();
}

int tree_stmt_export_openmath(t_cctx* cctx, SCSCP_stFileclient** stream, const t_tree_stmt* stmt) {
  return stmt->Vexport_openmath(cctx, stream);
}
