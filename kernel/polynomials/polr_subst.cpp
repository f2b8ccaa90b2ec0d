// The arrays' readers of the substitution by arrays, registered by their owner.
#include "polynomials/polr_subst.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/hooks/hooks.h"

namespace {
t_polr_tabvar_arrays s_arrays{};
ZLK_HOOKSLOT("zlk_polr_settabvararrays", s_arrays.find);
}  // namespace

void zlk_polr_settabvararrays(const t_polr_tabvar_arrays& a) { s_arrays = a; }
const t_polr_tabvar_arrays& polr_tabvar_arrays() {
  return zlk_hooked(s_arrays, &t_polr_tabvar_arrays::find, "zlk_polr_settabvararrays");
}
const char* polr_tabvar_typename(const t_idcommon* e) { return e ? e->getkindword() : zlk_kindword("VIDE"); }
