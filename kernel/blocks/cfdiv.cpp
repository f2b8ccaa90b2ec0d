// Truncated products and divisions with Fourier blocks. A block times a
// block or a number is the plain product: the truncation only acts where a
// polynomial or a fraction holds the block. A division by a block goes
// through its samples; a zero sample is a division by zero.
#include <cmath>
#include "blocks/blocks.h"
#include "blocks/cf.h"
#include "blocks/cfadd.h"
#include "blocks/cfconv.h"
#include "blocks/cfop.h"
#include "blocks/cfmul.h"
#include "blocks/cfsubstf.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/zdblcoef.h"
#include "runtime/cctx.h"
#include "runtime/variable.h"
#include "runtime/zlk_error.h"
#include "series/polparith.h"
#include "series/polyarith.h"

namespace {
coef nan_coef() { return doublcoef(NAN); }
void drop(coef* c, int keep) {
  if (!keep) coef_setzero(*c);
}
coef refuse(t_cctx* ctx, const char* who, fourcoef f, int kf, coef* c, int kc) {
  zlk_runerror(ctx, 473, who);
  if (!kf) cf_delete(f);
  if (!kc) annulcoef(c);
  return nan_coef();
}
bool any_zero(const t_cfsamples& s) {
  for (const auto& z : s.v)
    if (z == std::complex<double>(0, 0)) return true;
  return false;
}
}  // namespace

coef cf_multr_coef(t_cctx* ctx, fourcoef f, int kf, coef* c, int kc, const t_troncworkstack* ws, int par) {
  switch (c->flag) {
    case BH_DIVISOR: {
      coef block = cf_coef(f);
      return g_zlk_coef_vtable[BH_DIVISOR].multr[BH_FOURIER](ctx, c, kc, &block, kf, ws, par);
    }
    case BH_POLY:
    case BH_POLP: {
      if (ctx->compareOrder(cf_polyvar(*c), f.descr->var[0]) < 0) {
        // the block is a constant of the polynomial: its truncation applies
        coef block = cf_coef(f);
        if (c->flag == BH_POLY) return Jmultrpoly_cst(ctx, c, kc, &block, kf, ws, par);
        return Pmultrpolpcons(ctx, c, kc, &block, kf, ws, 0);
      }
      // the polynomial as blocks, then the plain product: never deeper
      coef local;
      if (!cf_poly2cf(ctx, c, kc, f, "cf_multr_coef", &local)) {
        if (!kf) cf_delete(f);
        return nan_coef();
      }
      return cf_mul_coef(ctx, f, kf, &local, 0, par);
    }
    default:
      // zero, blocks and numbers: the plain product
      if (c->flag == BH_ZERO || c->flag == BH_FOURIER || cf_isnumber(*c)) return cf_mul_coef(ctx, f, kf, c, kc, par);
      // block representations, numeric polynomials, kinds without a product
      return refuse(ctx, "cf_multr_coef", f, kf, c, kc);
  }
}

coef cf_multr_cfcoef(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const t_troncworkstack* ws, int par) {
  const fourcoef f = coef_cf(*a);
  drop(a, ka);
  const coef r = cf_multr_coef(ctx, f, ka, b, kb, ws, par);
  drop(b, kb);
  return r;
}
coef cf_multr_coefcf(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const t_troncworkstack* ws, int par) {
  const fourcoef f = coef_cf(*b);
  drop(b, kb);
  const coef r = cf_multr_coef(ctx, f, kb, a, ka, ws, par);
  drop(a, ka);
  return r;
}

coef cf_coef_div(t_cctx* ctx, coef* a, int ka, fourcoef f, int kf) {
  if (cf_isnumber(*a)) {
    t_cfsamples s;
    const bool ok = cf_operfftbegin(f, s);
    if (!kf) cf_delete(f);
    const complexe n = coef2zdbl(*a);
    if (!ka) annulcoef(a);
    if (!ok) return coef_zero();
    if (any_zero(s)) {
      zlk_runerror(ctx, 302);
      cf_samples_free(s);
      return coef_zero();
    }
    const std::complex<double> num(n.re, n.im);
    for (auto& z : s.v) z = num / z;
    return cf_operfftend(s);
  }
  if (a->flag != BH_FOURIER) return refuse(ctx, "cf_coef_div", f, kf, a, ka);
  const fourcoef g = coef_cf(*a);
  if (fvd_cmp(g.descr, f.descr) == -1) return refuse(ctx, "cf_coef_div", f, kf, a, ka);
  // both over the hull, so that they sample on one grid
  fourvardeg* box = fvd_copy(g.descr);
  for (uint32_t i = 0; i < box->count; ++i) {
    box->lower[i] = std::min(g.descr->lower[i], f.descr->lower[i]);
    box->upper[i] = std::max(g.descr->upper[i], f.descr->upper[i]);
  }
  fourvardeg* box2 = fvd_copy(box);
  fourcoef F2 = cf_redim(f, box);
  fourcoef A2 = cf_redim(g, box2);
  if (!kf) cf_delete(f);
  if (!ka) annulcoef(a);
  t_cfsamples sa, sf;
  bool ok = A2.block && F2.block && cf_operfftbegin(A2, sa) && cf_operfftbegin(F2, sf);
  if (A2.block) cf_delete(A2);
  if (F2.block) cf_delete(F2);
  if (ok && any_zero(sf)) {
    zlk_runerror(ctx, 302);
    ok = false;
  }
  if (!ok) {
    cf_samples_free(sa);
    cf_samples_free(sf);
    return coef_zero();
  }
  for (size_t i = 0; i < sa.v.size(); ++i) sa.v[i] /= sf.v[i];
  cf_samples_free(sf);
  return cf_operfftend(sa);
}

coef cf_div_cf_coef_coef(t_cctx* ctx, coef* a, int ka, coef* b, int kb) {
  // a block by a block or a number reaches the entries of those; anything
  // else has no quotient
  const fourcoef f = coef_cf(*a);
  drop(a, ka);
  const coef r = refuse(ctx, "cf_div_coef", f, ka, b, kb);
  drop(b, kb);
  return r;
}
coef cf_div_coef_cf_coef(t_cctx* ctx, coef* a, int ka, coef* b, int kb) {
  const fourcoef f = coef_cf(*b);
  drop(b, kb);
  const coef r = cf_coef_div(ctx, a, ka, f, kb);
  drop(a, ka);
  return r;
}
