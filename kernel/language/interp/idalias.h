// An alias: a name that designates another identifier through a reference, as
// the tables of the context locate it. Displays, type name and dependences are
// those of the designated identifier; nothing happens when there is none.
#pragma once
#include "language/interp/macroarg.h"

class t_idalias : public t_macroarg {
 public:
  explicit t_idalias(t_id_elt** ref) : t_macroarg(nullptr, ref) {}
  ~t_idalias() override {}

  // Designates id from now on.
  void set(t_cctx* cctx, const t_idcommon* id);
  t_idcommon* getidc();
  const t_idcommon* getidc() const;

  int Vdisplay_resume(t_cctx* cctx, FILE* f) const override;
  int Vdisplay_resume_tex(t_cctx* cctx, FILE* f) const override;
  int Vdisplay_resume_ml(t_cctx* cctx, FILE* f) const override;
  void Vstat(t_cctx* cctx, FILE* f) const override;
  const char* Vgettypename() const override;
  int Vinspect(const char** name, const char** typname, char** details) const override;
  int Vdeletevardep_check(const t_idcommon* id) const override { return Vdependon(id); }
  // The designated identifier is about to go: the alias designates nothing
  // from now on, and the sweep replaces it.
  int Vdeletevardep(const t_idcommon* id) override;
  bool Vdependon(const t_idcommon* id) const override { return id && id == getidc(); }
  // Renames the alias only; the designated identifier keeps its name.
  void Vupdatename(const char* name) override { t_idcommon::Vupdatename(name); }
};

// A new anonymous alias of id.
t_idalias* zlk_idalias_create(t_cctx* cctx, const t_idcommon* id);
