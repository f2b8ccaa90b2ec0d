// Extraction by exponents on series and constants: the values' side of
// coef_ext, whose search lives with the block representations above, and of
// coef_tabexp and coef_tabvar, whose arrays live with the numerical layer; all
// are registered from there at start-up.
#include <vector>
#include "runtime/objects/objects.h"
#include "runtime/hooks/hooks.h"
#include "series/values/constante.h"
#include "series/values/serie.h"

namespace {
coef (*s_coefext)(t_cctx*, const t_serie*, list_varval*) = nullptr;
ZLK_HOOKSLOT("zlk_serie_setcoefext", s_coefext);
t_coeftab_fn s_coeftabexp = nullptr;
ZLK_HOOKSLOT("zlk_idcoef_setcoeftabexp", s_coeftabexp);
}  // namespace

void zlk_idcoef_setcoeftabexp(t_coeftab_fn f) { s_coeftabexp = f; }

namespace {
t_serie_tabvar_fn s_tabvar = nullptr;
ZLK_HOOKSLOT("zlk_serie_settabvar", s_tabvar);
}  // namespace

void zlk_serie_settabvar(t_serie_tabvar_fn f) { s_tabvar = f; }

t_idcommon* t_serie::Vcoef_tabvar(t_cctx*) const {
  std::vector<t_variable*> vars;
  for (const list_variable* l = m_desc.getlistvar_const(); l; l = l->next) vars.push_back(l->variable);
  return zlk_hooked(s_tabvar, "zlk_serie_settabvar")(vars.data(), (int32_t)vars.size());
}

// The value is walked in a private copy: the series keeps its value and order.
bool t_idcoef::Vcoef_tabexp(t_cctx* cctx, const couple* vars, t_idcommon*& coefs, t_idcommon*& exps) {
  return zlk_hooked(s_coeftabexp, "zlk_idcoef_setcoeftabexp")(cctx, &m_coef, vars, coefs, exps) != 0;
}

void zlk_serie_setcoefext(coef (*extract)(t_cctx*, const t_serie*, list_varval*)) { s_coefext = extract; }

t_idcommon* t_serie::Vcoef_ext(t_cctx* cctx, list_varval* l, int temporary) {
  return zlk_serie_searched(this, temporary,
                            [&] { return zlk_hooked(s_coefext, "zlk_serie_setcoefext")(cctx, this, l); });
}

t_idcommon* t_constante::Vcoef_ext(t_cctx* cctx, list_varval* l, int temporary) {
  return zlk_constante_searched(
      cctx, this, temporary, [&](t_serie* s) { return zlk_hooked(s_coefext, "zlk_serie_setcoefext")(cctx, s, l); },
      [&] { delete_listvarval(l); });
}
