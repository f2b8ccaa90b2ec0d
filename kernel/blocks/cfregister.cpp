// Kind 16 in the coefficient table: the copy, release, statistics and
// equality of blocks, their rows and columns against every kind, and the
// cells through which each number kind meets them.
#include <cstring>
#include "blocks/blocks.h"
#include "blocks/blocks_startup.h"
#include "blocks/cf.h"
#include "blocks/cfadd.h"
#include "blocks/cfmul.h"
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
// Declared Fourier variables come last, in their declared order, whatever
// the ordering of the others: a block stays in order when they change.
coef fourier_ord(coef* c) { return *c; }
void fourier_own(t_coef_vtable& r) {
  r.ord = fourier_ord;
  r.creedescript = cf_creedescriptcoef;
  r.cmpeq[BH_FOURIER] = fourier_cmpeq;
  r.copycoef = fourier_copy;
  // a block is a leaf: its sparse or dense form is its copy
  r.pleintocreu = r.creutoplein = fourier_copy;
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
  cf_mul2bloc_numbercells(a);
  coef_vtable_meetnumber(a, BH_FOURIER,
                         {.add = {cf_add_cstcf, cf_add_cfcst}, .mulnotr = {cf_mulnotr_cstcf, cf_mulnotr_cfcst}});
  for (auto& cell : coef_kindrec(BH_FOURIER).division_euclid) cell = cf_division_euclid;
}
}  // namespace

bool cf_isnumber(const coef& c) { return s_number[coef_col(c)]; }

// The sums with blocks, series polynomials and the block representations.
void coeffourier_vtable_init() {
  t_coef_vtable* t = g_zlk_coef_vtable;
  t[BH_FOURIER].add[BH_FOURIER] = static_cast<coef (*)(t_cctx*, coef*, int, coef*, int, int)>(cf_add);
  t[BH_FOURIER].add[BH_POLP] = cf_add_polp;
  t[BH_POLP].add[BH_FOURIER] = polp_add_cf;
  t[BH_FOURIER].add[BH_POLY] = cf_add_poly;
  t[BH_POLY].add[BH_FOURIER] = poly_add_cf;
  for (int k : {BH_HOMOG, BH_HDAL}) t[BH_FOURIER].add[k] = t[k].add[BH_FOURIER] = cf_add_homog;
}

void cfregister_register() {
  coef_vtable_register_kindcells(
      {.kind = BH_FOURIER, .own = fourier_own, .row = fourier_row, .column = fourier_column, .number = fourier_number});
}
