// Procedure arguments (type flag 11): a reference to the value an argument is
// bound to. Only the binding by reference exists so far; the interpreter
// brings the other bindings and the operations forwarded to the bound value.
#pragma once
#include "runtime/id_elt.h"
#include "runtime/idcommon.h"

class t_macroarg : public t_idcommon {
 public:
  // Takes the reference over (*ref is left null).
  t_macroarg(const char* name, t_id_elt** ref);
  ~t_macroarg() override;

  t_id_elt* getref() const { return m_ref; }
  // Replaces the reference (the old one is deleted).
  void setref(t_id_elt* ref);

 private:
  t_id_elt* m_ref;
};
