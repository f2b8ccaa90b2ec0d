// The OpenMath objects of one message.
#include "scscp/om_args.h"
#include "language/frontend/treeabs.h"
#include "runtime/objects/objects.h"
#include "treeabs_kinds.h"

// Reads a message's objects into a list of trees, and writes such a list back by exporting the
// value held in each opaque tree. A tree that arrives with an error is deleted at once, and the
// list after it.
bool t_scscpargs::Read(SCSCP_stFileclient** stream, SCSCP_omnode_t* node) {
  lparaabs* list = nullptr;
  bool end = false;
  SCSCP_omnode_t* cursor = node;
  while (!end && !m_error.HaveError()) {
    treeabs* t = scscpargs_ReadOmobjs<treeabs*>(stream, cursor, end, m_error, nullptr, nullptr);
    if (!end && !m_error.HaveError()) list = lpara_addtree(list, t);
    else if (t) tree_delete(t);
  }
  if (m_error.HaveError()) {
    // nothing half-read is run
    lpara_delete(list);
    return false;
  }
  SetArgs(list);
  return true;
}

bool t_scscpargs::Write(t_cctx* cctx, SCSCP_stFileclient** stream) const {
  for (const lparaabs* l = m_args; l; l = l->next) {
    const treeabs* t = l->item && l->item->tag == ep_tree ? l->item->u.tree : nullptr;
    t_idcommon* value = t && t->kind == et_opaque ? lpara_getopaque(t->children, 1) : nullptr;
    // Arguments before the failing one have already been written to the stream.
    if (!value || !value->Vexport_openmath(cctx, stream)) return false;
  }
  return true;
}
