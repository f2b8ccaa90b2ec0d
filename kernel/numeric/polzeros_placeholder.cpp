// Stand-in for the simultaneous root finder until it lands: a call reports
// run-time error 473 naming itself and computes nothing.
#include "numeric/polzeros.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_placeholder.h"

ZLK_PLACEHOLDER void POLZEROS(t_cctx*, int, const complexe*, double, double, double, int, complexe*, double*, int*,
                              int&, double*, double*) {
  zlk_runerror(473, "POLZEROS");
}
ZLK_PLACEHOLDER void POLZEROS(t_cctx*, int, const __mpc_struct (*)[1], const __mpfr_struct*, const __mpfr_struct*,
                              const __mpfr_struct*, int, __mpc_struct (*)[1], __mpfr_struct (*)[1], int*, int&,
                              __mpfr_struct (*)[1], __mpfr_struct (*)[1]) {
  zlk_runerror(473, "POLZEROS");
}
ZLK_PLACEHOLDER void POLZEROS(t_cctx*, int, const zquad*, double, double, double, int, zquad*, double*, int*, int&,
                              double*, double*) {
  zlk_runerror(473, "POLZEROS");
}
