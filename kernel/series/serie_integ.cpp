/*
 * Settles zero, non-constant and exact coefficients by their kind first, and measures a modulus
 * only for the constants that remain.
 */
#include "series/serie_integ.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/coef_funcmath.h"
#include "runtime/coefhooks.h"
#include "runtime/idflag.h"

bool integcoef_varang_checkdivnul(t_cctx* ctx, const coef* acc) {
  if (zlk_iszero(*acc)) return true;
  if (zlk_coef_idflag(*acc) != IDF_CONSTANTE) return false;
  const t_coef_vtable& r = coef_rec(*acc);
  // an exact frequency below the threshold is still a frequency
  if (r.isrational(acc) || acc->flag == BH_INTMP || acc->flag == BH_ZINTMP) return false;
  // The modulus is taken of a copy, so acc keeps its value.
  coef m = coef_abs(ctx, copycoef(*acc), 1);
  const double v = coef_rec(m).coef2dbl(&m);
  annulcoef(&m);
  return v <= 1e-20;
}
