// The empty identifier (type flag 0): the absence of a value. One shared
// instance for the whole process; its copy is itself and deleting it does
// nothing, so any number of containers may hold it.
#pragma once
#include "runtime/objects/idcommon.h"

class t_emptyid : public t_idcommon {
 public:
  t_emptyid() : t_idcommon(nullptr, IDF_EMPTY) {}
  ~t_emptyid() override {}

  static t_idcommon* Create(char* name);

  t_idcommon* Vcopy() const override;
  void Vdelete() override {}
  int Vdisplay_resume(t_cctx* cctx, FILE* f) const override;
  int Vinarray_display_resume(t_cctx* cctx, FILE* f) const override { return Vdisplay_resume(cctx, f); }
  void Vstat(t_cctx* cctx, FILE* f) const override;
  const char* Vgettypename() const override { return ""; }
  void Vdebug(FILE* f) const override;
};

t_emptyid* zlk_emptyid_get();
void emptyid_vtable_init();
