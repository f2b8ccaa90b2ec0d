// Stand-ins for the rational-fraction, Fourier-block and block-series entries
// until those kinds land: a call that needs their work reports run-time error
// 473 naming itself and gives an empty result; empty values are copied and
// released. A non-empty value of these kinds cannot exist yet.
#include "coef/coef_neighbours.h"
#include "coef/coefutil.h"
#include "runtime/zlk_placeholder.h"
#include "runtime/zlk_error.h"

#define NOT_YET(name) zlk_iceerror(1090, name)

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
// Like every exponentiation entry it consumes both operands.
ZLK_PLACEHOLDER coef exponentiation_c2_numcplx(coef* a, coef* b) {
  zlk_runerror(473, "exponentiation_c2_numcplx");
  annulcoef(a);
  annulcoef(b);
  return {};
}
ZLK_PLACEHOLDER coef angmul_an_error(t_cctx*, coef*, int, t_variable const*, t_tableau*, t_variable const*, int) { zlk_runerror(473, "angmul_an_error"); return {}; }
ZLK_PLACEHOLDER coef cherchecoef_ang_error(coef*, list_varval*, int) { zlk_runerror(473, "cherchecoef_ang_error"); return {}; }
ZLK_PLACEHOLDER coef resultant_coef_multivariate_samevar(t_cctx*, coef const*, int, int, coef const*, int, int) { zlk_runerror(473, "resultant_coef_multivariate_samevar"); return {}; }

ZLK_PLACEHOLDER coef cf_mulnotr_cfcoef(t_cctx*, coef*, int, coef*, int, int) { zlk_runerror(473, "cf_mulnotr_cfcoef"); return {}; }
ZLK_PLACEHOLDER coef cf_mulnotr_coefcf(t_cctx*, coef*, int, coef*, int, int) { zlk_runerror(473, "cf_mulnotr_coefcf"); return {}; }
ZLK_PLACEHOLDER coef cf_multr_cfcoef(t_cctx*, coef*, int, coef*, int, t_troncworkstack const*, int) { zlk_runerror(473, "cf_multr_cfcoef"); return {}; }
ZLK_PLACEHOLDER coef cf_multr_coefcf(t_cctx*, coef*, int, coef*, int, t_troncworkstack const*, int) { zlk_runerror(473, "cf_multr_coefcf"); return {}; }
ZLK_PLACEHOLDER coef cf_div_cf_coef_coef(t_cctx*, coef*, int, coef*, int) { zlk_runerror(473, "cf_div_cf_coef_coef"); return {}; }
ZLK_PLACEHOLDER coef cf_div_coef_cf_coef(t_cctx*, coef*, int, coef*, int) { zlk_runerror(473, "cf_div_coef_cf_coef"); return {}; }
ZLK_PLACEHOLDER fourcoef cf_copy(fourcoef) { zlk_runerror(473, "cf_copy"); return {}; }
ZLK_PLACEHOLDER void cf_delete(fourcoef) { zlk_runerror(473, "cf_delete"); }
ZLK_PLACEHOLDER int fvd_cmp(const fourvardeg*, const fourvardeg*) { zlk_runerror(473, "fvd_cmp"); return 0; }
ZLK_PLACEHOLDER void cf_stat(fourcoef, t_statcount*, t_statcount*, t_statcount*, t_statcount*) { zlk_runerror(473, "cf_stat"); }

// An empty block series owns nothing.
ZLK_PLACEHOLDER Hpoly copyhomogene(Hpoly h) {
  if (h.var || h.serie) NOT_YET("copyhomogene");
  return h;
}
ZLK_PLACEHOLDER HDALcoef HDALcopy(HDALcoef h) {
  if (h.var || h.serie) NOT_YET("HDALcopy");
  return h;
}
ZLK_PLACEHOLDER void h_freePoly(Hpoly* h) {
  if (h->var || h->serie) NOT_YET("h_freePoly");
}
ZLK_PLACEHOLDER void HDALannulcoef(HDALcoef* h) {
  if (h->var || h->serie) NOT_YET("HDALannulcoef");
}
ZLK_PLACEHOLDER void zlk_homog_coef(coef* c) {
  if (!zlk_iszero(*c) && coef_idflag(*c) != 3) c->flag = BH_HOMOG;
}
