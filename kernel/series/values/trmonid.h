// The script value "TRMON" (type flag 6): a monomial truncation made from a
// truncation list. The identifier owns both the list and the cells made from
// it; contexts borrow the cells while the truncation is active.
#pragma once
#include <cstdio>
#include "series/values/troncid.h"
#include "series/trunc/troncmon.h"

class t_trmon : public t_tronc {
 public:
  // Takes ownership of the list.
  t_trmon(const char* name, troncature* t);
  t_trmon(const t_trmon& o);
  static t_idcommon* Create(char* name) { return new t_trmon(name, cree_tronc()); }
  ~t_trmon() override;

  troncmon* getTrmon() const { return m_trmon; }

  t_idcommon* Vcopy() const override { return new t_trmon(*this); }
  void Vstat(t_cctx* cctx, FILE* f) const override;
  const char* Vgettypename() const override { return "TRMON"; }
  int Vdeletevardep(const t_idcommon* v) override;
  bool Visderived(short flag) const override { return flag == IDF_TRONC || flag == IDF_TRMON; }
  int Visinuse() const override;

 private:
  troncmon* m_trmon;
};

t_trmon* trmonid_create(const char* name, troncature* t);
// The identifier itself when it is a TRMON; otherwise error 42 (none) or 15.
t_trmon* zlk_dynamic_cast_trmonid(t_idcommon* id);
troncmon* zlk_trmon_gettrmon(const t_trmon* t);

void aff_trmon(const char* name, const troncmon* l);
void aff_trmon_render(t_cctx* cctx, FILE* f, const char* name, const troncmon* l);
// The context's active degree and monomial truncations, on the standard output.
void statronc(t_cctx* cctx);
// Registers the identifier type of monomial truncations.
void trmonid_vtable_init();
