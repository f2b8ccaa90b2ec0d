/*
 * Looks identifiers up by name to build references, then forwards displays, statistics and type
 * name to the identifier the reference leads to. The target is asked for afresh through getidc()
 * at each call; when it is null the answer is 0, an empty string or no output.
 */
#include "language/interp/idalias.h"
#include <cstdlib>
#include <cstring>
#include "language/interp/arbreid.h"
#include "runtime/system/system.h"

namespace {
// The search goes by name, not by the pointer: the alias reaches whatever recherche_id finds under
// that name in the context.
t_id_elt* reference_to(t_cctx* cctx, const t_idcommon* id) {
  return new t_id_elt(recherche_id(cctx, id->getName() ? id->getName() : ""));
}
}  // namespace

t_idalias* zlk_idalias_create(t_cctx* cctx, const t_idcommon* id) {
  t_id_elt* r = reference_to(cctx, id);
  return new t_idalias(&r);
}

void t_idalias::set(t_cctx* cctx, const t_idcommon* id) { setref(reference_to(cctx, id)); }

t_idcommon* t_idalias::getidc() { return getref() ? getref()->getidc() : nullptr; }
const t_idcommon* t_idalias::getidc() const {
  const t_id_elt* r = getref();
  return r ? r->getidc() : nullptr;
}

int t_idalias::Vdisplay_resume(t_cctx* cctx, FILE* f) const {
  const t_idcommon* t = getidc();
  return t ? t->Vdisplay_resume(cctx, f) : 0;
}
int t_idalias::Vdisplay_resume_tex(t_cctx* cctx, FILE* f) const {
  const t_idcommon* t = getidc();
  return t ? t->Vdisplay_resume_tex(cctx, f) : 0;
}
int t_idalias::Vdisplay_resume_ml(t_cctx* cctx, FILE* f) const {
  const t_idcommon* t = getidc();
  return t ? t->Vdisplay_resume_ml(cctx, f) : 0;
}
void t_idalias::Vstat(t_cctx* cctx, FILE* f) const {
  if (const t_idcommon* t = getidc()) t->Vstat(cctx, f);
}
const char* t_idalias::Vgettypename() const {
  const t_idcommon* t = getidc();
  return t ? t->Vgettypename() : "";
}
int t_idalias::Vinspect(const char** name, const char** typname, char** details) const {
  const t_idcommon* t = getidc();
  *name = getName();
  *typname = Vgettypename();
  *details = zlk_strdup(t && t->getName() ? t->getName() : "");
  return 1;
}

// Reacts only when id is the current target: clearing the node drops the pointer before the
// identifier goes, and the nonzero result tells the caller.
int t_idalias::Vdeletevardep(const t_idcommon* id) {
  const int r = Vdeletevardep_check(id);
  if (r && getref()) getref()->getSyntax().setNode(nullptr);
  return r;
}
