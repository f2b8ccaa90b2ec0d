// Stand-ins for the recursive-polynomial layer's entries that the table and the
// front door reach, until that layer lands. The zero entries and fused defaults
// do their real work.
#include "coef/coef_neighbours.h"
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

ZLK_PLACEHOLDER void fmaccnotr_default(t_cctx* ctx, coef* dest, coef& a, int ka, coef& b, int kb, int par) {
  coef p = coef_rec(a).mulnotr[(unsigned char)b.flag](ctx, &a, ka, &b, kb, par);
  if (!zlk_iszero(p)) zlk_inccoef_seq(ctx, dest, &p);
}
ZLK_PLACEHOLDER void fmacctr_default(t_cctx* ctx, coef* dest, coef& a, int ka, coef& b, int kb, t_troncworkstack const* ws, int par) {
  coef p = coef_rec(a).multr[(unsigned char)b.flag](ctx, &a, ka, &b, kb, ws, par);
  if (!zlk_iszero(p)) zlk_inccoef_seq(ctx, dest, &p);
}
ZLK_PLACEHOLDER void fmacctrmon_default(t_cctx* ctx, coef* dest, coef* a, int ka, coef* b, int kb, troncmon const* tm, int par) {
  coef p = coef_rec(*a).multrmon[(unsigned char)b->flag](ctx, a, ka, b, kb, tm, par);
  if (!zlk_iszero(p)) zlk_inccoef_seq(ctx, dest, &p);
}

