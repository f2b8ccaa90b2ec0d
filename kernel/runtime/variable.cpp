/*
 * Adds a variable to the current context; destruction deletes it by saved index.
 */
#include "runtime/variable.h"
#include "runtime/cctx.h"

t_variable::t_variable(const char* name) : t_idcommon(name, 2) {
  m_cctxindex = t_cctx::getLocalCctx()->addVariable(this);
}

t_variable::~t_variable() { t_cctx::getLocalCctx()->deleteVariable(m_cctxindex); }
