// Series and constants as far as the object model needs them, until the
// series subsystem brings the full classes.
#include "runtime/zlk_placeholder.h"
#include <cstring>
#include "coef/coefcree.h"
#include "coef/coefvtable.h"
#include "runtime/cctx.h"
#include "runtime/listvar.h"
#include "runtime/variable.h"
#include "series/constante.h"
#include "series/serie.h"

ZLK_PLACEHOLDER t_constante::t_constante(const char* name) : t_idcoef(name, 3, coef_zero()) {}
ZLK_PLACEHOLDER t_constante::t_constante(const char* name, int n) : t_idcoef(name, 3, coef_creenum_init0(n)) {}
ZLK_PLACEHOLDER bool t_constante::iscplx() const { return g_zlk_coef_vtable[(unsigned char)m_coef.flag].iscplx(&m_coef); }
ZLK_PLACEHOLDER t_idcommon* t_constante::Vcopy() const { return new t_constante(getName(), copycoef(m_coef)); }
ZLK_PLACEHOLDER bool t_constante::Visinteger() const {
  return zlk_iszero(m_coef) || g_zlk_coef_vtable[(unsigned char)m_coef.flag].isentierlong(&m_coef);
}
ZLK_PLACEHOLDER int t_constante::Vgetinteger() const {
  return zlk_iszero(m_coef) ? 0 : (int)g_zlk_coef_vtable[(unsigned char)m_coef.flag].coef2ll(&m_coef);
}

ZLK_PLACEHOLDER t_serie::t_serie(const char* name, coef c, int descflag, int) : t_idcoef(name, 1, c) {
  // Zero and constants (identifier flag 3) hold no variable, so their list stays null, as it does
  // when descflag is 0.
  if (descflag && !zlk_iszero(m_coef) && coef_idflag(m_coef) != 3) {
    list_variable* l1 = nullptr;
    list_variable* l2 = nullptr;
    int32_t n = 0;
    g_zlk_coef_vtable[(unsigned char)m_coef.flag].creedescript(t_cctx::getLocalCctx(), &m_coef, &l1, &l2, &n, 0);
    // creedescript fills two lists and only the first is kept: the descriptor holds l1 from here
    // until the destructor deletes it.
    list_var_delete(l2);
    m_desc.setlistvar(l1);
  }
}
ZLK_PLACEHOLDER t_serie::~t_serie() {
  link_killserie(this);
  list_var_delete(m_desc.getlistvar());
}
ZLK_PLACEHOLDER bool t_serie::dependon(const t_idcommon* v) const {
  // The flag test comes first because it is what allows the cast; the answer is read from the
  // descriptor, not from the coefficient.
  return v->getFlag() == 2 && var_in_listvar(static_cast<const t_variable*>(v), m_desc.getlistvar_const());
}
ZLK_PLACEHOLDER t_idcommon* t_serie::Vcopy() const {
  // With descflag 0 the descriptor is not rebuilt, as the list is duplicated below; sharing it
  // would have both destructors delete it. The link variable is not carried over, so the copy's
  // stays null.
  auto* s = new t_serie(getName(), copycoef(m_coef), 0, 1);
  s->m_desc.setlistvar(duplist_variable(m_desc.getlistvar_const()));
  return s;
}

ZLK_PLACEHOLDER t_serie* cree_serie(const char* name, coef c) { return new t_serie(name, c, 1, 1); }

ZLK_PLACEHOLDER t_idcoef* zlk_idcoef_createid(coef c) {
  // Zero or a plain number becomes a constant, anything else a series with its descriptor built.
  if (zlk_iszero(c) || coef_idflag(c) == 3) return new t_constante(nullptr, c);
  return cree_serie(nullptr, c);
}
