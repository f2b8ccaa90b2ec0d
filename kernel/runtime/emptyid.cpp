/*
 * One static object stands for the empty value: creation, copying and the getter all hand out its
 * address, so none of them allocates. The name given at creation is ignored.
 */
#include "runtime/emptyid.h"
#include "runtime/id_vtable.h"
#include "runtime/zlk_error.h"

namespace {
t_emptyid s_emptyid;
}

t_emptyid* zlk_emptyid_get() { return &s_emptyid; }

t_idcommon* t_emptyid::Create(char*) { return &s_emptyid; }

void emptyid_vtable_init() {
  zlk_id_register_create(IDF_EMPTY, [](char* name, short) { return t_emptyid::Create(name); }, 0, 0);
}

t_idcommon* t_emptyid::Vcopy() const { return &s_emptyid; }

int t_emptyid::Vdisplay_resume(t_cctx*, FILE* f) const {
  fputc('\n', f);
  return 1;
}

void t_emptyid::Vstat(t_cctx*, FILE* f) const { fputs(zlk_getmsginfo(22), f); }

void t_emptyid::Vdebug(FILE* f) const { fputs("emptyid", f); }
