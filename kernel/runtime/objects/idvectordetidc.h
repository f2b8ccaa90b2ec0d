// A tuple of values passed as one value (arguments of outside functions): a
// vector of holders, each saying whether it owns its value.
#pragma once
#include "runtime/objects/detidcommon.h"
#include "runtime/objects/idcommon_tmpl.h"
#include "runtime/containers/zlk_vectorptr.h"

class t_idvectordetidc : public t_idcommon_tmpl<t_idvectordetidc, t_idcommon> {
 public:
  // Takes the vector over.
  explicit t_idvectordetidc(t_vectorptr<t_detidcommon*>* holders) : m_holders(holders) {}
  ~t_idvectordetidc() override { delete m_holders; }

  t_vectorptr<t_detidcommon*>* getHolders() const { return m_holders; }

  t_idcommon* Vcopy() const override;
  void Vdebug(FILE* f) const override;

 private:
  t_vectorptr<t_detidcommon*>* m_holders;
};
