// Stand-ins for the entries of the Fourier blocks until they land: a call that
// needs their work reports run-time error 473 naming itself and gives an empty
// result. A non-empty value of that kind cannot exist yet.
#include "blocks/blocks.h"
#include <cstring>
#include "coef/bool_struct.h"
#include "coef/coefarithm.h"
#include "coef/coefvtable.h"
#include "runtime/zlk_placeholder.h"
#include "coef/coefutil.h"
#include "runtime/cctx.h"
#include "runtime/zlk_error.h"
#include "runtime/idflag.h"
#include "blocks/blocks_startup.h"

ZLK_PLACEHOLDER coef cf_mulnotr_cfcoef(t_cctx*, coef*, int, coef*, int, int) { zlk_runerror(473, "cf_mulnotr_cfcoef"); return {}; }
ZLK_PLACEHOLDER coef cf_mulnotr_coefcf(t_cctx*, coef*, int, coef*, int, int) { zlk_runerror(473, "cf_mulnotr_coefcf"); return {}; }
ZLK_PLACEHOLDER coef cf_multr_cfcoef(t_cctx*, coef*, int, coef*, int, t_troncworkstack const*, int) { zlk_runerror(473, "cf_multr_cfcoef"); return {}; }
ZLK_PLACEHOLDER coef cf_multr_coefcf(t_cctx*, coef*, int, coef*, int, t_troncworkstack const*, int) { zlk_runerror(473, "cf_multr_coefcf"); return {}; }
ZLK_PLACEHOLDER coef cf_div_cf_coef_coef(t_cctx*, coef*, int, coef*, int) { zlk_runerror(473, "cf_div_cf_coef_coef"); return {}; }
ZLK_PLACEHOLDER coef cf_div_coef_cf_coef(t_cctx*, coef*, int, coef*, int) { zlk_runerror(473, "cf_div_coef_cf_coef"); return {}; }


// A Fourier block times, or divided by, any kind and any kind by a Fourier
// block.
namespace {
coef fourier_copy(coef c) {
  coef2type<fourcoef>(c) = cf_copy(coef2type<fourcoef>(c));
  return c;
}
void fourier_delete(coef* c) { cf_delete(coef2type<fourcoef>(*c)); }
void fourier_stat(coef const* c, t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes) {
  cf_stat(coef2type<fourcoef>(*c), n1, n2, n3, bytes);
}
// Same descriptor and equal blocks.
int fourier_cmpeq(coef const* a, coef const* b) {
  const fourcoef &x = coef2type<fourcoef>(*a), &y = coef2type<fourcoef>(*b);
  return fvd_cmp(x.descr, y.descr) == 1 && egal_t_Hcoef(x.block, y.block);
}
void fourier_own(t_coef_vtable& r) {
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
  coef_vtable_meetnumber(a, BH_FOURIER,
                         {.add = {cf_add_cstcf, cf_add_cfcst}, .mulnotr = {cf_mulnotr_cstcf, cf_mulnotr_cfcst}});
  for (auto& cell : coef_kindrec(BH_FOURIER).division_euclid) cell = cf_division_euclid;
}
}  // namespace


ZLK_COEFNUM_FOURIER_ENTRIES(ZLK_P_ARITH, ZLK_P_EUCLID)

void blocks_placeholder_register() {
  coef_vtable_register_kindcells(
      {.kind = BH_FOURIER, .own = fourier_own, .row = fourier_row, .column = fourier_column, .number = fourier_number});
}
