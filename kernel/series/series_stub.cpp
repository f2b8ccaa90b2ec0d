// Stand-ins for the recursive-polynomial layer's entries that the table and the
// front door reach, until that layer lands. The zero entries do their real work.
#include "series/polyarith.h"
#include "runtime/zlk_placeholder.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "runtime/zlk_error.h"

ZLK_PLACEHOLDER coef Paddzerocoef(t_cctx*, coef* a, int ka, coef* b, int kb, int) { return takecoef(b, kb); }
ZLK_PLACEHOLDER coef Paddcoefzero(t_cctx*, coef* a, int ka, coef* b, int kb, int) { return takecoef(a, ka); }
ZLK_PLACEHOLDER coef Pmulzerocoef(t_cctx*, coef*, int, coef* b, int kb, int) {
  dropcoef(b, kb);
  return coef_zero();
}
ZLK_PLACEHOLDER coef Pmulcoefzero(t_cctx*, coef* a, int ka, coef*, int, int) {
  dropcoef(a, ka);
  return coef_zero();
}
ZLK_PLACEHOLDER coef Pmultrzerocoef(t_cctx*, coef*, int, coef* b, int kb, t_troncworkstack const*, int) {
  dropcoef(b, kb);
  return coef_zero();
}
ZLK_PLACEHOLDER coef Pmultrcoefzero(t_cctx*, coef* a, int ka, coef*, int, t_troncworkstack const*, int) {
  dropcoef(a, ka);
  return coef_zero();
}
ZLK_PLACEHOLDER coef Mmultrcoef_zero(t_cctx*, coef* a, int ka, coef* b, int kb, troncmon const*, int) {
  dropcoef(a, ka);
  dropcoef(b, kb);
  return coef_zero();
}

// The zero kind's sums and products with any kind, in both operand orders.
namespace {
void zero_row(t_coef_vtable& z, int k) {
  z.add[k] = Paddzerocoef;
  z.mulnotr[k] = Pmulzerocoef;
  z.multr[k] = Pmultrzerocoef;
  z.multrmon[k] = Mmultrcoef_zero;
}
void zero_column(t_coef_vtable& r) {
  r.add[0] = Paddcoefzero;
  r.mulnotr[0] = Pmulcoefzero;
  r.multr[0] = Pmultrcoefzero;
  r.multrmon[0] = Mmultrcoef_zero;
}
const bool s_registered = (coef_vtable_register_kindcells({BH_ZERO, nullptr, zero_row, zero_column}), true);
}  // namespace
