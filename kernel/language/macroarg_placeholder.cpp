/*
 * Holds a procedure argument's reference from the moment it is taken until it is replaced or
 * destroyed.
 */
#include "runtime/zlk_placeholder.h"
#include "language/macroarg.h"

ZLK_PLACEHOLDER t_macroarg::t_macroarg(const char* name, t_id_elt** ref) : t_idcommon(name, 11), m_ref(ref ? *ref : nullptr) {
  if (ref) *ref = nullptr;
}

ZLK_PLACEHOLDER t_macroarg::~t_macroarg() { delete m_ref; }

ZLK_PLACEHOLDER void t_macroarg::setref(t_id_elt* ref) {
  delete m_ref;
  m_ref = ref;
}
