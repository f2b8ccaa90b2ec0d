// The refusal that the mixed number stand-ins of the block, fraction and
// Fourier-block owners share.
#include "series/coefnum_mixed_placeholder.h"
#include "coef/coefutil.h"
#include "runtime/zlk_error.h"

coef coefnum_mixed_refuse(const char* name, coef* a, int ka, coef* b, int kb) {
  zlk_runerror(473, name);
  dropcoef(a, ka);
  if (!kb && b != a) annulcoef(b);
  return coef_zero();
}

coef coefnum_mixed_refuse_euclid(const char* name) {
  zlk_runerror(473, name);
  return coef_zero();
}
