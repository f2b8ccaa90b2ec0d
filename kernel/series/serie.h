// Series (type flag 1): a coefficient with its descriptor, the variables it
// contains, and the variable that a dependence link makes stand for it.
#pragma once
#include "series/idcoef.h"

class t_variable;
struct list_variable;

class t_descripteur {
 public:
  list_variable* getlistvar() { return m_listvar; }
  const list_variable* getlistvar_const() const { return m_listvar; }
  void setlistvar(list_variable* l) { m_listvar = l; }

 private:
  list_variable* m_listvar = nullptr;
};

class t_serie : public t_idcoef {
 public:
  // descflag: build the descriptor from the coefficient's variables.
  t_serie(const char* name, coef c, int descflag, int noconv);
  ~t_serie() override;

  t_descripteur* getdescripteur() { return &m_desc; }
  const t_descripteur* getdescripteur() const { return &m_desc; }
  t_variable* getlinkvar() const { return m_linkvar; }
  void setlinkvar(t_variable* v) { m_linkvar = v; }
  // Whether the coefficient contains v.
  bool dependon(const t_idcommon* v) const;
  coef movecoef(int) { return t_idcoef::movecoef(); }

  t_idcommon* Vcopy() const override;
  t_idcommon* Vgetandcopyvalue(t_cctx* cctx) const override { return Vcopy(); }
  const char* Vgettypename() const override { return "SERIE"; }

 private:
  t_descripteur m_desc;
  t_variable* m_linkvar = nullptr;
};

// A new series taking c, its descriptor built, without numeric conversion.
t_serie* cree_serie(const char* name, coef c);
