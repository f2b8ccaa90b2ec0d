// Stand-ins for the machine and interval number services that the coefficient
// layer calls, until those kinds land.
#include <cfenv>
#include "runtime/zlk_placeholder.h"
#include <cmath>
#include <cstdlib>
#include "coef/coef_neighbours.h"
#include "runtime/zlk_error.h"

// No value is returned after the error, so this entry relies on zlk_iceerror not coming back.
ZLK_PLACEHOLDER coef zrat_pow_int(zrat*, int, int) { zlk_iceerror(1090, "zrat_pow_int"); }
// Only the record itself is released, with free, so it has to come from the malloc family; a null
// pointer is accepted.
ZLK_PLACEHOLDER void zquad_delete(zquad* z) { free(z); }
ZLK_PLACEHOLDER void intdbl_delete(t_dbiasinterval* x) { free(x); }
ZLK_PLACEHOLDER void zintdbl_delete(t_dcbiasinterval* x) { free(x); }
ZLK_PLACEHOLDER void intquad_delete(t_ldbiasinterval* x) { free(x); }
ZLK_PLACEHOLDER void zintquad_delete(t_ldcbiasinterval* x) { free(x); }

// Midpoint and radius rounded upward.
ZLK_PLACEHOLDER void dBiasMidRad(double* mid, double* rad, const t_dbiasinterval* x) {
  int old = fegetround();
  fesetround(FE_UPWARD);
  // Rounded upward, the width is never below the exact sup - inf, so the radius does not shrink.
  // The bounds 1 and 3 give width 2, radius 1 and midpoint 2.
  volatile double w = x->sup - x->inf;
  *rad = w * 0.5;
  *mid = x->inf + *rad;
  // The caller's rounding mode has to come back, or later arithmetic on this thread would round
  // upward.
  fesetround(old);
}
ZLK_PLACEHOLDER void ldBiasMidRad(double* mid, double* rad, const t_ldbiasinterval* x) {
  dBiasMidRad(mid, rad, reinterpret_cast<const t_dbiasinterval*>(x));
}
ZLK_PLACEHOLDER double dBiasMid(const t_dbiasinterval* x) {
  double m, r;
  dBiasMidRad(&m, &r, x);
  return m;
}
ZLK_PLACEHOLDER double ldBiasMid(const t_ldbiasinterval* x) { return dBiasMid(reinterpret_cast<const t_dbiasinterval*>(x)); }
