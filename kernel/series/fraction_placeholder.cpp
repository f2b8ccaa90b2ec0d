// Stand-ins for the rational-fraction entries until that kind lands: a call
// reports run-time error 473 naming itself and gives an empty result. No value of
// the kind can exist yet.
#include "series/fraction.h"
#include "coef/coefutil.h"
#include "series/cdiv_simplify.h"
#include "coef/coefvtable.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_placeholder.h"
#include "series/series_startup.h"

ZLK_PLACEHOLDER coef cdiv_mulnotr_divcoef(t_cctx*, coef*, int, coef*, int, int) { zlk_runerror(473, "cdiv_mulnotr_divcoef"); return {}; }
ZLK_PLACEHOLDER coef cdiv_mulnotr_coefdiv(t_cctx*, coef*, int, coef*, int, int) { zlk_runerror(473, "cdiv_mulnotr_coefdiv"); return {}; }
ZLK_PLACEHOLDER coef cdiv_multr_divcoef(t_cctx*, coef*, int, coef*, int, t_troncworkstack const*, int) { zlk_runerror(473, "cdiv_multr_divcoef"); return {}; }
ZLK_PLACEHOLDER coef cdiv_multr_coefdiv(t_cctx*, coef*, int, coef*, int, t_troncworkstack const*, int) { zlk_runerror(473, "cdiv_multr_coefdiv"); return {}; }
ZLK_PLACEHOLDER coef cdiv_div_cdiv_coef_coef(t_cctx*, coef*, int, coef*, int) { zlk_runerror(473, "cdiv_div_cdiv_coef_coef"); return {}; }
ZLK_PLACEHOLDER coef cdiv_div_coef_cdiv_coef(t_cctx*, coef*, int, coef*, int) { zlk_runerror(473, "cdiv_div_coef_cdiv_coef"); return {}; }
ZLK_PLACEHOLDER divisor cdiv_copy(divisor) { zlk_runerror(473, "cdiv_copy"); return {}; }
ZLK_PLACEHOLDER void cdiv_deleteall(divisor) { zlk_runerror(473, "cdiv_deleteall"); }
ZLK_PLACEHOLDER void cdiv_stat(divisor, t_statcount*, t_statcount*, t_statcount*, t_statcount*) { zlk_runerror(473, "cdiv_stat"); }
ZLK_PLACEHOLDER coef cdiv_powerpos(t_cctx*, divisor, int, unsigned int) { zlk_runerror(473, "cdiv_powerpos"); return {}; }

// A fraction times, or divided by, any kind and any kind by a fraction; its
// copy, release, statistics and powers.
namespace {
coef fraction_copy(coef c) {
  coef2type<divisor>(c) = cdiv_copy(coef2type<divisor>(c));
  return c;
}
void fraction_delete(coef* c) { cdiv_deleteall(coef2type<divisor>(*c)); }
void fraction_stat(coef const* c, t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes) {
  cdiv_stat(coef2type<divisor>(*c), n1, n2, n3, bytes);
}
coef fraction_power_ui(t_cctx* ctx, coef* x, int keep, unsigned int n) {
  return cdiv_powerpos(ctx, coef2type<divisor>(*x), keep, n);
}
void fraction_own(t_coef_vtable& r) {
  r.copycoef = fraction_copy;
  r.deletecoef = fraction_delete;
  r.foreach_cmtabanstat = fraction_stat;
  r.power_ui = fraction_power_ui;
}
void fraction_row(t_coef_vtable& r, int k) {
  r.mulnotr[k] = cdiv_mulnotr_divcoef;
  r.multr[k] = cdiv_multr_divcoef;
  r.division[k] = cdiv_div_cdiv_coef_coef;
}
void fraction_column(t_coef_vtable& r) {
  r.mulnotr[BH_DIVISOR] = cdiv_mulnotr_coefdiv;
  r.multr[BH_DIVISOR] = cdiv_multr_coefdiv;
  r.division[BH_DIVISOR] = cdiv_div_coef_cdiv_coef;
}
// A number kind meets fractions in both directions; a fraction's Euclidean
// division by any kind.
void fraction_number(int a, t_coefnum_nature) {
  if (a == 0) return;  // the zero kind has cells of its own
  coef_vtable_meetnumber(a, BH_DIVISOR,
                         {.add = {cdiv_Padd_cstdiv, cdiv_Padd_divcst},
                          .mulnotr = {cdiv_mulnotr_cstdiv, cdiv_mulnotr_divcst},
                          .multr = {cdiv_multr_cstdiv, cdiv_multr_divcst},
                          .multrmon = {cdiv_multrmon_cstdiv, cdiv_multrmon_divcst},
                          .division = {cdiv_div_cstdiv, cdiv_div_divcst}});
  for (auto& cell : coef_kindrec(BH_DIVISOR).division_euclid) cell = cdiv_division_euclid;
}
}  // namespace

// The entries through which a number meets a fraction.
ZLK_COEFNUM_FRACTION_ENTRIES(ZLK_P_ARITH, ZLK_P_MULTR, ZLK_P_MULTRMON, ZLK_P_DIV, ZLK_P_EUCLID)

// The declarations of fraction simplification: no rule can hold before
// fractions exist.
ZLK_PLACEHOLDER void cdiv_simplifydeclaresubstpow(t_variable*, int, coef value) {
  zlk_runerror(473, "cdiv_simplifydeclaresubstpow");
  annulcoef(&value);
}
ZLK_PLACEHOLDER void cdiv_fracvar(t_cctx*, const couple*) { zlk_runerror(473, "cdiv_fracvar"); }

void fraction_placeholder_register() {
  coef_vtable_register_kindcells({.kind = BH_DIVISOR,
                                  .own = fraction_own,
                                  .row = fraction_row,
                                  .column = fraction_column,
                                  .number = fraction_number});
}
