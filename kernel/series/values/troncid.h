// The script value "TRONC" (type flag 5): a degree-truncation list that the
// identifier owns and that contexts borrow while it is active.
#pragma once
#include "runtime/objects/objects.h"
#include "series/trunc/troncature.h"

class t_id_elt;

class t_tronc : public t_idcommon {
 public:
  // Takes ownership of the list.
  t_tronc(const char* name, troncature* t) : t_idcommon(name, IDF_TRONC), m_tronc(t) {}
  t_tronc(const char* name, short flag, troncature* t) : t_idcommon(name, flag), m_tronc(t) {}
  t_tronc(const t_tronc& o) : t_idcommon(&o), m_tronc(duptronc(o.m_tronc)) {}
  static t_idcommon* Create(char* name) { return new t_tronc(name, cree_tronc()); }
  ~t_tronc() override;

  troncature* getTroncature() const { return m_tronc; }

  t_idcommon* Vcopy() const override { return new t_tronc(*this); }
  t_idcommon* Vgetandcopyvalue_accessor(t_cctx* cctx, t_accessor* acc, int n) override;
  int Vdisplay_resume(t_cctx* cctx, FILE* f) const override;
  int Vdisplay_resume_tex(t_cctx* cctx, FILE* f) const override;
  int Vdisplay_resume_ml(t_cctx* cctx, FILE* f) const override;
  int Vinarray_display_resume(t_cctx* cctx, FILE* f) const override;
  void Vstat(t_cctx* cctx, FILE* f) const override;
  void Vstatall(t_cctx* cctx, FILE* f) const override { Vdisplay_resume_ml(cctx, f); }
  const char* Vgettypename() const override { return "TRONC"; }
  int Vinspect(const char** name, const char** typname, char** details) const override;
  int Vdeletevardep_check(const t_idcommon* v) const override;
  int Vdeletevardep(const t_idcommon* v) override;
  bool Vdependon(const t_idcommon* v) const override;
  int Vsize(int dim, int second) const override;
  t_idcommon* Vextract(t_cctx* cctx, tabnum_borne i, tabnum_borne j, bool& isnew) override;
  bool Vsupport_extract(t_cctx* cctx, t_accessor* acc, int n) const override;
  // 1 while the list is the active truncation of the calling thread's context.
  virtual int Visinuse() const;

 protected:
  troncature* m_tronc;
};

// Assignment veto: an identifier whose list is active cannot be replaced.
int troncid_canaffect(t_cctx* cctx, t_id_elt* ref);
troncature* zlk_tronc_gettroncature(const t_tronc* t);
// Rendered display of a list through the renderer of the file.
void aff_tronc_render(t_cctx* cctx, FILE* f, const char* name, const troncature* t);
// Registers the identifier type "TRONC".
void troncid_vtable_init();
