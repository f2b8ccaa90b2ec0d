/*
 * Forwards the object model's requests about series to functions that the series layer registers,
 * so that this layer needs no direct call into it. One static record holds them all and must be
 * registered before the first request. Each wrapper passes its own name along to the lookup.
 */
#include "runtime/objects/seriehooks.h"
#include "runtime/objects/idcommon.h"
#include "runtime/objects/idflag.h"
#include "runtime/errors/zlk_error.h"
#include "runtime/hooks/zlk_hook.h"

namespace {
t_serie_hooks s_hooks = {};
ZLK_HOOKSLOT("zlk_register_serie_hooks", s_hooks.fromcoef);

// All are registered at start-up: a missing one is a build fault.
const t_serie_hooks& hooks(const char* who) { return zlk_hooked(s_hooks, &t_serie_hooks::fromcoef, who); }
}  // namespace

// Replaces the whole record. Only fromcoef is given to the lookup as the member to test, so h must
// come with its other members filled in too.
void zlk_register_serie_hooks(const t_serie_hooks& h) { s_hooks = h; }

t_idcommon* zlk_serie_fromcoef(coef c, bool inorder) {
  return hooks("zlk_serie_fromcoef").fromcoef(c, inorder);
}
t_idcommon* zlk_serie_zero() { return hooks("zlk_serie_zero").zero(); }
t_idcommon* zlk_serie_asid(t_serie* s) { return hooks("zlk_serie_asid").asid(s); }
t_serie* zlk_serie_asserie(t_idcommon* id) {
  // Null and other types are answered here, before the hook is looked up; the hook gets only
  // identifiers flagged as series.
  if (!id || id->getFlag() != IDF_SERIE) return nullptr;
  return hooks("zlk_serie_asserie").asserie(id);
}
// The name is read from the series' identifier form.
const char* zlk_serie_name(t_serie* s) { return zlk_serie_asid(s)->getName(); }
const list_variable* zlk_serie_variables(const t_serie* s) { return hooks("zlk_serie_variables").variables(s); }
t_variable* zlk_serie_linkvar(const t_serie* s) { return hooks("zlk_serie_linkvar").linkvar(s); }
void zlk_serie_setlinkvar(t_serie* s, t_variable* v) { hooks("zlk_serie_setlinkvar").setlinkvar(s, v); }
bool zlk_serie_coefdependon(coef c, const t_idcommon* id) {
  return hooks("zlk_serie_coefdependon").coefdependon(c, id);
}
coef zlk_serie_takecoef(t_idcommon* id) { return hooks("zlk_serie_takecoef").takecoef(id); }
t_idcommon* zlk_serie_sessionvalue(t_cctx* cctx, t_idcommon* id) {
  return hooks("zlk_serie_sessionvalue").sessionvalue(cctx, id);
}
