// Stand-ins for the determinant routes of the factorisation subsystem until it
// lands: the evaluation-interpolation routes decline, so the default method
// runs; the expansion in minors reports that it is not built.
#include "numeric/matrix.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_placeholder.h"

ZLK_PLACEHOLDER coef matrix_detminor(t_cctx*, coef**, int) {
  zlk_runerror(473, "matrix_detminor");
  return coef_zero();
}
ZLK_PLACEHOLDER bool matrix_detevalinterpol(t_cctx*, const t_tableau*, int, coef* det) {
  *det = coef_zero();
  return false;
}
ZLK_PLACEHOLDER bool matrix_detevalinterpol_modular(t_cctx*, const t_tableau*, int, coef* det) {
  *det = coef_zero();
  return false;
}
