/*
 * Destroys the operand an accessor holds, with the kind deciding which union member is released.
 */
#include "runtime/accessor.h"
#include "runtime/idcommon.h"

t_accessor::~t_accessor() {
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
