// Stand-in for the multivariate resultant until it lands: a call reports
// run-time error 473 naming itself and gives an empty result.
#include "algebra/resultant.h"
#include "coef/coefvtable.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_placeholder.h"
#include "algebra/modular_startup.h"

ZLK_PLACEHOLDER coef resultant_coef_multivariate_samevar(t_cctx*, coef const*, int, int, coef const*, int, int) {
  zlk_runerror(473, "resultant_coef_multivariate_samevar");
  return {};
}

namespace {
void resultant_defaults(t_coef_vtable& r) {
  for (auto& cell : r.resultant_multivariate_samevar) cell = resultant_coef_multivariate_samevar;
}
}  // namespace

void resultant_placeholder_register() {
  coef_vtable_register_kindcells({.kind = ZLK_COEF_NOKIND, .defaults = resultant_defaults});
}
