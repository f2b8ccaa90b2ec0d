// Kind 16 in the coefficient table: the copy, release, statistics and
// equality of blocks, their rows and columns against every kind, and the
// cells through which each number kind meets them.
#include <cstring>
#include "blocks/blocks.h"
#include "blocks/blocks_startup.h"
#include "blocks/cf.h"
#include "coef/bool_struct.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "runtime/list_variable.h"
#include "series/descript.h"

namespace {
// The kinds that registered as numbers.
bool s_number[ZLK_COEF_NKIND];

coef fourier_copy(coef c) {
  coef_cf(c) = cf_copy(coef_cf(c));
  return c;
}
void fourier_delete(coef* c) { cf_delete(coef_cf(*c)); }
void fourier_stat(coef const* c, t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes) {
  cf_stat(coef_cf(*c), n1, n2, n3, bytes);
}
// Same descriptor and equal blocks.
int fourier_cmpeq(coef const* a, coef const* b) {
  const fourcoef &x = coef_cf(*a), &y = coef_cf(*b);
  return fvd_cmp(x.descr, y.descr) == 1 && egal_t_Hcoef(x.block, y.block);
}
// The block's variables into both lists of a series descriptor, and its
// non-zero elements counted.
void cf_creedescriptcoef(t_cctx* ctx, coef* c, list_variable** p, list_variable** q, int32_t* count, int) {
  const fourcoef& f = coef_cf(*c);
  list_variable** at = p;
  list_variable** hat = q;
  for (uint32_t k = 0; k < f.descr->count; ++k) at = &descript_insertvar(*ctx, at, f.descr->var[k])->next;
  for (uint32_t k = 0; k < f.descr->count; ++k) hat = &descript_insertvar(*ctx, hat, f.descr->var[k])->next;
  const Hcoef& b = *f.block;
  auto zero = coef_kindrec(b.kind).Hcoef_cmp_egal0_indice;
  for (int j = 0; j < b.count; ++j)
    if (!zero || zero == coefvtable_default_Hcoef_cmp_egal0_indice || !zero(&b, j)) ++*count;
}
void fourier_own(t_coef_vtable& r) {
  r.creedescript = cf_creedescriptcoef;
  r.cmpeq[BH_FOURIER] = fourier_cmpeq;
  r.copycoef = fourier_copy;
  r.deletecoef = fourier_delete;
  r.foreach_cmtabanstat = fourier_stat;
}
void fourier_row(t_coef_vtable& r, int k) {
  r.mulnotr[k] = cf_mulnotr_cfcoef;
  r.multr[k] = cf_multr_cfcoef;
  r.division[k] = cf_div_cf_coef_coef;
}
void fourier_column(t_coef_vtable& r) {
  r.mulnotr[BH_FOURIER] = cf_mulnotr_coefcf;
  r.multr[BH_FOURIER] = cf_multr_coefcf;
  r.division[BH_FOURIER] = cf_div_coef_cf_coef;
}
// A number kind meets Fourier blocks in both directions; a Fourier block's
// Euclidean division by any kind.
void fourier_number(int a, t_coefnum_nature) {
  if (a == 0) return;
  s_number[a] = true;
  coef_vtable_meetnumber(a, BH_FOURIER,
                         {.add = {cf_add_cstcf, cf_add_cfcst}, .mulnotr = {cf_mulnotr_cstcf, cf_mulnotr_cfcst}});
  for (auto& cell : coef_kindrec(BH_FOURIER).division_euclid) cell = cf_division_euclid;
}
}  // namespace

bool cf_isnumber(const coef& c) { return s_number[coef_col(c)]; }

void cfregister_register() {
  coef_vtable_register_kindcells(
      {.kind = BH_FOURIER, .own = fourier_own, .row = fourier_row, .column = fourier_column, .number = fourier_number});
}
