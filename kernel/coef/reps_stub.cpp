// Stand-ins for the rational-fraction, Fourier-block and block-series entries
// until those kinds land: every call that needs their work stops as not
// implemented; empty values are copied and released.
#include "coef/coef_neighbours.h"
#include "runtime/zlk_placeholder.h"
#include "runtime/zlk_error.h"

#define NOT_YET(name) zlk_iceerror(1090, name)

ZLK_PLACEHOLDER coef cdiv_mulnotr_divcoef(t_cctx*, coef*, int, coef*, int, int) { NOT_YET("cdiv_mulnotr_divcoef"); }
ZLK_PLACEHOLDER coef cdiv_mulnotr_coefdiv(t_cctx*, coef*, int, coef*, int, int) { NOT_YET("cdiv_mulnotr_coefdiv"); }
ZLK_PLACEHOLDER coef cdiv_multr_divcoef(t_cctx*, coef*, int, coef*, int, t_troncworkstack const*, int) { NOT_YET("cdiv_multr_divcoef"); }
ZLK_PLACEHOLDER coef cdiv_multr_coefdiv(t_cctx*, coef*, int, coef*, int, t_troncworkstack const*, int) { NOT_YET("cdiv_multr_coefdiv"); }
ZLK_PLACEHOLDER coef cdiv_div_cdiv_coef_coef(t_cctx*, coef*, int, coef*, int) { NOT_YET("cdiv_div_cdiv_coef_coef"); }
ZLK_PLACEHOLDER coef cdiv_div_coef_cdiv_coef(t_cctx*, coef*, int, coef*, int) { NOT_YET("cdiv_div_coef_cdiv_coef"); }
ZLK_PLACEHOLDER divisor cdiv_copy(divisor) { NOT_YET("cdiv_copy"); }
ZLK_PLACEHOLDER void cdiv_deleteall(divisor) { NOT_YET("cdiv_deleteall"); }
ZLK_PLACEHOLDER void cdiv_stat(divisor, t_statcount*, t_statcount*, t_statcount*, t_statcount*) { NOT_YET("cdiv_stat"); }
ZLK_PLACEHOLDER coef cdiv_powerpos(t_cctx*, divisor, int, unsigned int) { NOT_YET("cdiv_powerpos"); }
ZLK_PLACEHOLDER coef exponentiation_c2_numcplx(coef*, coef*) { NOT_YET("exponentiation_c2_numcplx"); }
ZLK_PLACEHOLDER coef angmul_an_error(t_cctx*, coef*, int, t_variable const*, t_tableau*, t_variable const*, int) { NOT_YET("angmul_an_error"); }
ZLK_PLACEHOLDER coef cherchecoef_ang_error(coef*, list_varval*, int) { NOT_YET("cherchecoef_ang_error"); }
ZLK_PLACEHOLDER coef resultant_coef_multivariate_samevar(t_cctx*, coef const*, int, int, coef const*, int, int) {
  NOT_YET("resultant_coef_multivariate_samevar");
}

ZLK_PLACEHOLDER coef cf_mulnotr_cfcoef(t_cctx*, coef*, int, coef*, int, int) { NOT_YET("cf_mulnotr_cfcoef"); }
ZLK_PLACEHOLDER coef cf_mulnotr_coefcf(t_cctx*, coef*, int, coef*, int, int) { NOT_YET("cf_mulnotr_coefcf"); }
ZLK_PLACEHOLDER coef cf_multr_cfcoef(t_cctx*, coef*, int, coef*, int, t_troncworkstack const*, int) { NOT_YET("cf_multr_cfcoef"); }
ZLK_PLACEHOLDER coef cf_multr_coefcf(t_cctx*, coef*, int, coef*, int, t_troncworkstack const*, int) { NOT_YET("cf_multr_coefcf"); }
ZLK_PLACEHOLDER coef cf_div_cf_coef_coef(t_cctx*, coef*, int, coef*, int) { NOT_YET("cf_div_cf_coef_coef"); }
ZLK_PLACEHOLDER coef cf_div_coef_cf_coef(t_cctx*, coef*, int, coef*, int) { NOT_YET("cf_div_coef_cf_coef"); }
ZLK_PLACEHOLDER fourcoef cf_copy(fourcoef) { NOT_YET("cf_copy"); }
ZLK_PLACEHOLDER void cf_delete(fourcoef) { NOT_YET("cf_delete"); }
ZLK_PLACEHOLDER int fvd_cmp(const fourvardeg*, const fourvardeg*) { NOT_YET("fvd_cmp"); }
ZLK_PLACEHOLDER void cf_stat(fourcoef, t_statcount*, t_statcount*, t_statcount*, t_statcount*) { NOT_YET("cf_stat"); }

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
