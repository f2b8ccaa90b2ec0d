#include "runtime/objects/emptyid.h"
#include "runtime/objects/id_vtable.h"
#include "runtime/errors/zlk_error.h"

// Made on first use and never destroyed: values that static objects hold
// until the program ends (a parallel loop's kept forms) may still let it go
// after the others are gone.
t_emptyid* zlk_emptyid_get() {
  static t_emptyid* const e = new t_emptyid;
  return e;
}

t_idcommon* t_emptyid::Create(char*) { return zlk_emptyid_get(); }

void emptyid_vtable_init() {
  zlk_id_register_create(IDF_EMPTY, [](char* name, short) { return t_emptyid::Create(name); }, 0, 0);
}

t_idcommon* t_emptyid::Vcopy() const { return zlk_emptyid_get(); }

int t_emptyid::Vdisplay_resume(t_cctx*, FILE* f) const {
  fputc('\n', f);
  return 1;
}

void t_emptyid::Vstat(t_cctx*, FILE* f) const { fputs(zlk_getmsginfo(22), f); }

void t_emptyid::Vdebug(FILE* f) const { fputs("emptyid", f); }
