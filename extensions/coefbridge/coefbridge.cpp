// The extension library of coefficient functions: its entry registers three
// functions that scripts call by name; the other exports forward to the
// operations of script values and to the gcd tables, and nothing registers
// them.
#include <dlfcn.h>
#include "algebra/polintmod/polintmod.h"
#include "extern/externfunc.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "series/values/values.h"

namespace {

// Each result that is not null goes to its reference.
void assign(t_cctx* cctx, t_id_elt* ref, t_idcommon* value) {
  if (value && ref) affect_elt_idcommon_dispose(cctx, ref, value);
  else if (value) value->Vdelete();
}

}  // namespace

extern "C" {

int coefbridge_init(t_cctx* cctx) {
  t_externlib_tree** libs = zlk_externlib_stl();
  t_externfunc_tree** funcs = cctx->getExternFuncSTL();
  // The functions are this library's: its own file, which the kernel has just
  // loaded, rather than a search of every folder for its name.
  Dl_info self;
  if (dladdr(reinterpret_cast<void*>(&coefbridge_init), &self) && self.dli_fname)
    zlk_externlib_adopt(libs, "coefbridge", self.dli_fname);
  zlk_externfunc_registerfunc(libs, "coefbridge", funcs,
                              "t_idcommon* coef_tabvar(t_cctx *p_pcctx, const t_idcommon *p_pids);", "in,in", true);
  zlk_externfunc_registerfunc(libs, "coefbridge", funcs, "t_idcommon* nameof(t_cctx *p_pcctx, t_id_elt *p_pids);",
                              "in,in", true);
  zlk_externfunc_registerfunc(libs, "coefbridge", funcs, "t_idcommon* lapack_getinstalldir(t_cctx* p_pcctx);", "in",
                              true);
  return 1;
}

t_idcommon* coef_tabvar(t_cctx* cctx, const t_idcommon* p) {
  t_idcommon* r = p ? p->Vcoef_tabvar(cctx) : nullptr;
  if (!r && !zlk_get_Erreur_Execution(cctx)) r = new t_constante(static_cast<const char*>(nullptr), 0);
  return r;
}

t_idcommon* nameof(t_cctx*, t_id_elt* ref) {
  const t_idcommon* o = ref ? ref->getidc() : nullptr;
  return t_chaine::Format(o && o->getName() ? o->getName() : "");
}

t_idcommon* lapack_getinstalldir(t_cctx*) { return t_chaine::Format(zlk_getzelkdir_sharelib()); }

void coef_factor(t_cctx* cctx, const t_idcommon* p, t_id_elt* r1, t_id_elt* r2) {
  t_idcommon* a = nullptr;
  t_idcommon* b = nullptr;
  p->Vfactorize(cctx, a, b);
  assign(cctx, r1, a);
  assign(cctx, r2, b);
}

t_idcommon* gcd(t_cctx* cctx, t_idcommon* a, t_idcommon* b) { return zlk_id_gcd(cctx, a, 0, b, 0); }

void __coef_gcdext__(t_cctx* cctx, const t_idcommon* a, const t_idcommon* b, t_id_elt* r1, t_id_elt* r2,
                     t_id_elt* r3) {
  t_idcommon* x = nullptr;
  t_idcommon* y = nullptr;
  t_idcommon* z = nullptr;
  zlk_id_gcdext(cctx, a, b, x, y, z);
  assign(cctx, r2, y);
  assign(cctx, r3, z);
  assign(cctx, r1, x);
}

t_idcommon* __coef_norm_infinity__(t_cctx*, const t_idcommon* p) { return p->Vnorm_infinity(); }

t_idcommon* __coef_modulo_coefnum__(t_cctx* cctx, const t_idcommon* p, const t_idcommon* m) {
  return p->Vcoef_modulo_coefnum(cctx, m);
}

t_idcommon* __coef_leading_coefnum__(t_cctx* cctx, const t_idcommon* p) { return p->Vcoef_leading_coefnum(cctx); }

int __coef_leading_totaldegree__(t_cctx* cctx, const t_idcommon* p) { return p->Vcoef_leading_totaldegree(cctx); }

void __coef_primitive_cont__(t_cctx* cctx, const t_idcommon* p, t_id_elt* r1, t_id_elt* r2) {
  t_idcommon* a = nullptr;
  t_idcommon* b = nullptr;
  p->Vprimitive_cont(cctx, a, b);
  assign(cctx, r1, a);
  assign(cctx, r2, b);
}

t_idcommon* __coef_Zp_to_Z__(t_cctx* cctx, const t_idcommon* p) { return idpolintmod_convert_to_Z(cctx, p); }

}  // extern "C"
