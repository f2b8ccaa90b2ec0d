// Numeric constants (type flag 3).
#pragma once
#include "series/idcoef.h"

class t_constante : public t_idcoef {
 public:
  explicit t_constante(const char* name);
  t_constante(const char* name, coef c) : t_idcoef(name, 3, c) {}
  t_constante(const char* name, int n);
  ~t_constante() override {}

  // keep 0: the coefficient is moved out; otherwise a copy.
  coef movecoef(int keep) { return keep ? copycoef(m_coef) : t_idcoef::movecoef(); }
  bool iscplx() const;

  t_idcommon* Vcopy() const override;
  t_idcommon* Vgetandcopyvalue(t_cctx* cctx) const override { return Vcopy(); }
  bool Visinteger() const override;
  int Vgetinteger() const override;
  const char* Vgettypename() const override { return "CONST"; }
};
