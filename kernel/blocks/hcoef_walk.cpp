#include "blocks/hcoef_walk.h"
#include "blocks/hdal_state.h"
#include "blocks/hterme.h"
#include "coef/coef_reptypes.h"
#include "runtime/zlk_error.h"
#include "coef/coefvtable_default.h"

void hcoef_walk_cells(t_coef_vtable& r) {
  hcoef_walk_cell<functor_eBHTypeCompact_NO, t_homogtabexp8>(r);
  hcoef_walk_cell<functor_eBHTypeCompact_NO, t_homogtabexp16>(r);
  hcoef_walk_cell<functor_eBHTypeCompact_SHORTINDICE, t_homogtabexp8>(r);
  hcoef_walk_cell<functor_eBHTypeCompact_SHORTINDICE, t_homogtabexp16>(r);
  hcoef_walk_cell<functor_eBHTypeCompact_INDICE, t_homogtabexp8>(r);
  hcoef_walk_cell<functor_eBHTypeCompact_INDICE, t_homogtabexp16>(r);
}

namespace {
// Runs f(block, table) on every block with elements, the table of its degree
// (of its class for a d'Alembert series); false when a table cannot be made.
template <class F>
bool each_block(const coef& c, F f) {
  const Hpoly& h = coef_hpoly(c);  // both payloads begin with the variables, the series and their count
  for (int d = h.serie ? h.serie->degmin : 1; h.serie && d <= h.serie->degmax; ++d) {
    Hcoef& b = Hterme_at(h.serie, d);
    if (!b.data) continue;
    const t_homogtabexp_base* t = nullptr;
    if (c.flag == BH_HDAL) {
      const HDALcoef& a = coef2type<HDALcoef>(c);
      t = HDALrequest_tab_exp(d, a.altsum, a.parity);
      // a block of a class without monomials cannot exist: the declarations
      // changed under the value
      if (!t) return zlk_runerror(441), false;
    } else {
      if (!g_homoginfo.Hrequest_tab_exp(d)) return false;
      t = g_homoginfo.Hgettabexpb(d);
    }
    if (!f(b, t)) return false;
  }
  return true;
}
}  // namespace

int homog_export_coef(t_cctx* ctx, coef const* c, void* user, t_output_info* info, t_export_emit emit, int level) {
  const Hpoly& h = coef_hpoly(*c);
  for (int k = 0; k < h.nvar; ++k) {
    const int i = info->findvar_getval(h.var[k]);
    export_coefini0(info, level, i);
    level = i + 1;
  }
  int r = 1;
  const bool ok = each_block(*c, [&](Hcoef& b, const t_homogtabexp_base* t) {
    auto cell = coef_kindrec(b.kind).Hcoef_export[b.compact][t->get_size_storage()];
    if (!Hcell_ready(cell, coefvtable_default_Hcoef_export, "homog_export_coef")) return false;
    r = cell(ctx, &b, h.nvar, h.var, t, user, info, emit);
    return true;
  });
  return ok ? r : 0;
}

int homog_saveF(const coef* c, FILE* f, int first, int n, int* exps) {
  const Hpoly& h = coef_hpoly(*c);
  for (int k = 0; k < h.nvar; ++k) {
    const int p = h.var[k]->getrelativeindex();
    for (int i = first; i < p; ++i) exps[i] = 0;
    first = p + 1;
  }
  return each_block(*c, [&](Hcoef& b, const t_homogtabexp_base* t) {
    auto cell = coef_kindrec(b.kind).Hcoef_saveF[b.compact][t->get_size_storage()];
    return Hcell_ready(cell, coefvtable_default_Hcoef_saveF, "homog_saveF") && cell(&b, t, h.nvar, h.var, n, exps, f);
  }) ? 1 : 0;
}
