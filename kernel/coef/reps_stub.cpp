// Stand-ins for the default entries of the complex exponentiation, the angular
// coefficients and the multivariate resultant until those land: a call reports
// run-time error 473 naming itself and gives an empty result.
#include "coef/coefvtable_default.h"
#include "coef/coefutil.h"
#include "runtime/zlk_placeholder.h"
#include "runtime/zlk_error.h"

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
