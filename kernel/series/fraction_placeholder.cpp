// Stand-ins for the rational-fraction entries until that kind lands: a call
// reports run-time error 473 naming itself and gives an empty result. No value of
// the kind can exist yet.
#include "series/fraction.h"
#include "coef/coefvtable.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_placeholder.h"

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

// A fraction times, or divided by, any kind and any kind by a fraction.
namespace {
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
const bool s_registered = (coef_vtable_register_kindcells({BH_DIVISOR, nullptr, fraction_row, fraction_column}), true);
}  // namespace
