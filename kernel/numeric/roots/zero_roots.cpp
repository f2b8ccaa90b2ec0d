// The roots of the zero kind: zero itself, in the arrays the root finders give.
#include "coef/coefvtable.h"
#include "numeric/arrays/tableau.h"
#include "series/values/values.h"
#include "numeric/roots/roots.h"

namespace {

// An array that cannot be made is a failure.
int zero_roots_interval_coef(t_cctx*, coef const*, bool, t_idcommon*& r, double) {
  t_tableau* t = creeinit_tab2D(1, 2, 1, 1);
  r = t;
  if (!t) return 0;
  list_elt_tab* e = t->getelts();
  for (int i = 0; i < 2 && e; ++i, e = e->next) init_elt_tab_idc(t, new t_constante(nullptr, coef_zero()), e);
  return 1;
}
int zero_roots_num_coef(t_cctx*, coef const*, bool, int, t_idcommon*& r1, t_idcommon*& r2, t_idcommon*& r3) {
  t_tableau* t = creeinit_tab(1);
  r1 = t;
  r2 = r3 = nullptr;
  if (!t) return 0;
  init_elt_tab_idc(t, new t_constante(nullptr, coef_zero()), t->getelts());
  r2 = t->Vcopy();
  r3 = t->Vcopy();
  return 1;
}

void zero_roots(t_coef_vtable& z) {
  z.roots_interval_coef = zero_roots_interval_coef;
  z.roots_num_coef = zero_roots_num_coef;
}

}  // namespace

void zero_roots_register() { coef_vtable_register_kindcells({BH_ZERO, zero_roots, nullptr, nullptr}); }
