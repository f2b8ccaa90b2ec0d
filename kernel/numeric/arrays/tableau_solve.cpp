// An array as a system of polynomial equations: the solvers live in the
// algebra, which fills the hooks at start-up.
#include "numeric/arrays/tableau.h"

namespace {
// One table for the whole program: null members until the accessor below has been used to fill
// them. The methods test each member on its own, so one solver can be installed without the other.
t_tableau_solvehooks s_solvehooks{nullptr, nullptr, nullptr};
}  // namespace

t_tableau_solvehooks& tableau_solvehooks() { return s_solvehooks; }

t_idcommon* t_tableau::Vsolve_numeric(t_cctx* cctx, bool realonly, int count, t_idcommon*& roots,
                                      t_idcommon*& radii, t_idcommon*& flags, const couple* vars) const {
  roots = radii = flags = nullptr;
  // With no solver installed the base class answers. The outputs were nulled first, so the caller
  // finds no stale pointer in them on either path.
  if (!s_solvehooks.numeric) return t_idcommon::Vsolve_numeric(cctx, realonly, count, roots, radii, flags, vars);
  return s_solvehooks.numeric(cctx, this, realonly, count, roots, radii, flags, vars);
}

t_idcommon* t_tableau::Vsolve_interval(t_cctx* cctx, bool realonly, t_idcommon*& boxes, double width,
                                       const couple* vars) const {
  boxes = nullptr;
  if (!s_solvehooks.interval) return t_idcommon::Vsolve_interval(cctx, realonly, boxes, width, vars);
  return s_solvehooks.interval(cctx, this, realonly, boxes, width, vars);
}

bool t_tableau::isringZp() const {
  if (!s_solvehooks.samemodulus) return false;
  const t_idcommon* first = getSize() ? getid(0) : nullptr;
  bool ok = true;
  // Each element is compared with element 0. After the first mismatch ok stays false and the hook
  // is no longer called.
  applyall_elt_tab(nullptr, [&](t_cctx*, const t_tableau*, const list_elt_tab* e) {
    if (ok) ok = s_solvehooks.samemodulus(first, e->data);
  });
  return ok;
}
