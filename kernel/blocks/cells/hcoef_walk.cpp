/*
 * Sends each stored block of a series to the cell for its kind, compaction and table width, after
 * preparing the exponent slots that lie before and between the block's variables, which the cells
 * do not set themselves.
 */
#include "blocks/cells/hcoef_walk.h"
#include "blocks/core/hdal_state.h"
#include "blocks/core/hterme.h"
#include "coef/coef_reptypes.h"
#include "runtime/errors/errors.h"
#include "coef/coefvtable_default.h"

void hcoef_walk_cells(t_coef_vtable& r) {
  hcoef_forcells([&]<class C, class W>() { hcoef_walk_cell<C, W>(r); });
}


int homog_export_coef(t_cctx* ctx, coef const* c, void* user, t_output_info* info, t_export_emit emit, int level) {
  const Hpoly& h = coef_hpoly(*c);
  for (int k = 0; k < h.nvar; ++k) {
    const int i = info->findvar_getval(h.var[k]);
    export_coefini0(info, level, i);
    level = i + 1;
  }
  // Keeps only the last block's result, 1 when no block is stored; a cell returning 0 does not
  // stop this walk.
  int r = 1;
  const bool ok = homog_each_block(*c, INT32_MIN, [&](Hcoef& b, const t_homogtabexp_base* t) {
    auto cell = coef_kindrec(b.kind).Hcoef_export[b.compact][t->get_size_storage()];
    if (!Hcell_ready(cell, coefvtable_default_Hcoef_export, "homog_export_coef")) return false;
    r = cell(ctx, &b, h.nvar, h.var, t, user, info, emit);
    return true;
  });
  return ok ? r : 0;
}

int homog_saveF(const coef* c, FILE* f, int first, int n, int* exps) {
  const Hpoly& h = coef_hpoly(*c);
  // With first = 0 and variables at positions 2 and 5, this clears slots 0, 1, 3 and 4.
  for (int k = 0; k < h.nvar; ++k) {
    const int p = h.var[k]->getrelativeindex();
    for (int i = first; i < p; ++i) exps[i] = 0;
    first = p + 1;
  }
  return homog_each_block(*c, INT32_MIN, [&](Hcoef& b, const t_homogtabexp_base* t) {
    auto cell = coef_kindrec(b.kind).Hcoef_saveF[b.compact][t->get_size_storage()];
    // A cell's 0 ends the walk here, so no later degree is written after a failed line.
    return Hcell_ready(cell, coefvtable_default_Hcoef_saveF, "homog_saveF") && cell(&b, t, h.nvar, h.var, n, exps, f);
  }) ? 1 : 0;
}
