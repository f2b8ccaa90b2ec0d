/*
 * Frees, hands over and duplicates the operand of a reference step, with the kind deciding whether
 * that operand is owned.
 */
#include "runtime/objects/accessor.h"
#include "runtime/objects/idcommon.h"

void t_accessor::release() {
  switch (m_kind) {
    case k_listborne:
    case k_listborneellipsis: list_tabnum_borne_delete(m_op.list); break;
    case k_vnum:
    case k_vnums:
      if (m_op.value) m_op.value->Vdelete();
      break;
    default: break;
  }
}

void t_accessor::movefrom(t_accessor& src) {
  // Without this test a self-move would free the operand and keep the dangling pointer.
  if (&src == this) return;
  release();
  m_op = src.m_op;
  m_kind = src.m_kind;
  m_idc = src.m_idc;
  // The source's destructor then skips release, so the operand keeps a single owner.
  src.m_kind = k_none;
  src.m_op.list = nullptr;
  src.m_idc = nullptr;
}

t_accessor t_accessor::copy() const {
  t_accessor r;
  r.m_kind = m_kind;
  r.m_op = m_op;
  switch (m_kind) {
    case k_listborne:
    case k_listborneellipsis: r.m_op.list = list_tabnum_borne_copy(m_op.list); break;
    case k_vnum:
    case k_vnums: r.m_op.value = m_op.value ? m_op.value->Vcopy() : nullptr; break;
    default: break;
  }
  return r;
}
