// Powers and factorials as far as series and constants need them, until the
// series calculus and the multiprecision functions bring the full ones.
#include <cmath>
#include <cstdio>
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "runtime/cctx.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_placeholder.h"

namespace {
// x^n by squaring; x is consumed.
coef power_by_squaring(coef x, unsigned int n) {
  coef r = copycoef(*t_cctx::getLocalCctx()->get1());
  while (n) {
    if (n & 1) r = zlk_mulcoef(r, 0, x, 1);
    n >>= 1;
    if (n) {
      coef y = zlk_mulcoef(x, 1, x, 1);
      annulcoef(&x);
      x = y;
    }
  }
  annulcoef(&x);
  return r;
}
}  // namespace

// a to the power of the real number b; both are consumed.
ZLK_PLACEHOLDER coef exponentiation_c2_numreel(coef* a, coef* b) {
  const t_coef_vtable& rb = coef_rec(*b);
  const t_coef_vtable& ra = coef_rec(*a);
  coef r;
  if (rb.isentierlong(b) && rb.coef2ll(b) >= 0 && rb.coef2ll(b) <= 0x7fffffff) {
    r = power_by_squaring(*a, (unsigned int)rb.coef2ll(b));
  } else if (ra.power_real[(unsigned char)b->flag] != coefvtable_default_power_real) {
    // the base kind's own power by a real: exact, multiprecision or complex
    r = ra.power_real[(unsigned char)b->flag](a, 0, b);
  } else if (ra.idflag == IDF_CONSTANTE && ra.isreal(a)) {
    r = doublcoef(std::pow(ra.coef2dbl(a), rb.coef2dbl(b)));
    annulcoef(a);
  } else {
    zlk_runerror(208);
    annulcoef(a);
    r = coef_zero();
  }
  a->flag = BH_ZERO;
  annulcoef(b);
  return r;
}

