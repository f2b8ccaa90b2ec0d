// The collectors' helpers and the workspace of the floating-point adapter.
#include <string>
#include "algebra/syspoly/syspoly_answers.h"
#include "numeric/arrays/arrays.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"

namespace syspoly_detail {

// Array helpers for the collectors, and the set-up and tear-down of the workspace that solves
// floating equations exactly. Collectors fill slots through put, counted from 0 along the rows.
// The workspace's init pushes a context and builds equations and variables in it; finish undoes
// this in reverse and must run before the caller's context is used again.
t_idcommon* zero() { return new t_constante(nullptr, 0); }

void update(t_cctx* ctx, t_idcommon*& out) {
  if (out) out = out->Vupdatevalue(ctx, true);
}

void put(t_idcommon* array, int32_t position, t_idcommon* value) {
  init_elt_tab_idc(static_cast<t_tableau*>(array), value, position);
}

void wrongform(const char* method, const char*) { zlk_runerror(473, method); }

void centre_into(t_cctx* ctx, const t_constante* lo, const t_constante* hi, t_idcommon* centres, int32_t at,
                 t_idcommon* halves, int32_t hat) {
  t_idcommon *c = nullptr, *h = nullptr;
  zlk_tableau_get_center_width2(ctx, lo, hi, c, h);
  put(centres, at, c ? c : zero());
  put(halves, hat, h ? h : zero());
}

t_tableau* zeros(int32_t n) {
  t_tableau* a = creeinit_tab(n);
  for (int32_t i = 0; i < n; ++i) put(a, i, zero());
  return a;
}

t_tableau* join_columns(t_tableau* a, t_tableau* b) {
  const int32_t n = a->getSize();
  t_tableau* r = creeinit_tab2D(1, n, 1, 2);
  for (int32_t i = 0; i < n; ++i) {
    // Row i takes slots 2i and 2i + 1, so a supplies the first column and b the second.
    put(r, 2 * i, tableau_movedata(a->getelt(i), true));
    put(r, 2 * i + 1, tableau_movedata(b->getelt(i), true));
  }
  a->Vdelete();
  b->Vdelete();
  return r;
}

}  // namespace syspoly_detail

bool solver_multivariate_float2rat::init(t_cctx* from, const t_tableau* eq, const couple* vars) {
  pushandcopyLocalCctx(from);
  // Set right after the push, so finish pops the context even when a later step fails.
  m_active = true;
  setModenum(NUMRATMP);
  t_tableau* exact = tableau_float2intmp(this, eq);
  if (zlk_errorflag()) {
    exact->Vdelete();
    return false;
  }
  couple* pairs = nullptr;
  couple** tail = &m_vars;
  int i = 0;
  for (const couple* c = vars; c; c = c->next, ++i) {
    // a variable keeps the address of its name: the workspace holds the text
    m_names.push_back("local_Xb_" + std::to_string(i));
    t_variable* v = cree_var(m_names.back().c_str());
    *tail = cree_couple_adr(v, nullptr, nullptr, nullptr, nullptr);
    // Appending at the tail keeps the caller's order, so an engine's variable numbers match the
    // caller's list; pairs, built at the head, comes out reversed.
    tail = &(*tail)->next;
    pairs = cree_couple_adr(c->var1, nullptr, v, nullptr, pairs);
  }
  m_tab = static_cast<t_tableau*>(exact->Vsubstvar(this, pairs, 1));
  efface_liste_t_couple(pairs);
  return m_tab != nullptr && !zlk_errorflag();
}

void solver_multivariate_float2rat::finish() {
  // A second call, such as the destructor's after an explicit finish, does nothing.
  if (!m_active) return;
  if (m_tab) m_tab->Vdelete();
  m_tab = nullptr;
  // the variables go while this context, where they were made, is current
  for (couple* c = m_vars; c; c = c->next) delete_var(c->var1);
  efface_liste_t_couple(m_vars);
  m_vars = nullptr;
  // Cleared only after the variables are deleted, since they point into these strings.
  m_names.clear();
  popLocalCctx();
  m_active = false;
}
