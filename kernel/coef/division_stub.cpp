// Stand-in for the division front door and its table entries until the
// division code lands. A zero divisor is run-time error 302 with the error flag
// set; the zero returned is only a placeholder.
#include "coef/coef_neighbours.h"
#include "coef/coefutil.h"
#include "runtime/cctx.h"
#include "runtime/zlk_error.h"

coef division(coef a, int ka, coef b, int kb) {
  t_cctx* ctx = t_cctx::getLocalCctx();
  if (zlk_iszero(b)) return coef_div_zero(ctx, &a, ka, &b, kb);
  if (zlk_iszero(a)) return zero_div_coef(ctx, &a, ka, &b, kb);
  return g_zlk_coef_vtable[(unsigned char)a.flag].division[(unsigned char)b.flag](ctx, &a, ka, &b, kb);
}
coef zero_div_coef(t_cctx*, coef*, int, coef* b, int kb) {
  if (!kb) annulcoef(b);
  return coef_zero();
}
coef coef_div_zero(t_cctx* ctx, coef* a, int ka, coef*, int) {
  zlk_runerror(ctx, 302);
  if (!ka) annulcoef(a);
  return coef_zero();
}
coef coef_div_polp_coef(t_cctx*, coef*, int, coef*, int) { zlk_iceerror(1090, "coef_div_polp_coef"); }
coef homog_div_coef(t_cctx*, coef*, int, coef*, int) { zlk_iceerror(1090, "homog_div_coef"); }
coef hdal_div_coef(t_cctx*, coef*, int, coef*, int) { zlk_iceerror(1090, "hdal_div_coef"); }
