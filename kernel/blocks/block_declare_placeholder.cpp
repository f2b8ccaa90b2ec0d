// Stand-ins for the Fourier block declarations until those blocks land: a
// script reaches them, so each reports run-time error 473 naming itself,
// declares nothing and gives zero; what it was handed is released as the
// worker would.
#include "blocks/block_declare.h"
#include "coef/coefutil.h"
#include "runtime/couple.h"
#include "runtime/idcommon.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_placeholder.h"

#define NOT_YET(n) zlk_runerror(473, #n)

ZLK_PLACEHOLDER coef cf_substfft(t_cctx*, t_serie*, list_varcoef*) {
  NOT_YET(cf_substfft);
  return coef_zero();
}
