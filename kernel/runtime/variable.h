// Symbolic variable (type flag 2). Only the part the context needs exists so
// far: registration in the current context and the context index.
#pragma once
#include <cstdint>
#include "runtime/idcommon.h"

class t_variable : public t_idcommon {
 public:
  // Registers the variable in the calling thread's current context.
  explicit t_variable(const char* name);
  ~t_variable() override;

  int32_t getcctxindex() const { return m_cctxindex; }
  void deccctxindex() { --m_cctxindex; }

  // A variable is never copied: its copy is itself.
  t_idcommon* Vcopy() const override { return const_cast<t_variable*>(this); }
  const char* Vgettypename() const override { return "VARIABLE"; }

 private:
  int32_t m_cctxindex;
};
