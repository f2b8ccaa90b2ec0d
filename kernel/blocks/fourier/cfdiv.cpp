// Truncated products and divisions with Fourier blocks. A block times a
// block or a number is the plain product: the truncation only acts where a
// polynomial or a fraction holds the block. A division by a block goes
// through its samples; a zero sample is a division by zero.
#include <cmath>
#include "blocks/core/blocks.h"
#include "blocks/core/cf.h"
#include "blocks/fourier/cfadd.h"
#include "blocks/fourier/cfconv.h"
#include "blocks/fourier/cfop.h"
#include "blocks/fourier/cfmul.h"
#include "blocks/fourier/cfsubstf.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/complex/complex.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/arith/arith.h"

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

namespace {
// The quotient of the samples; a zero divisor is a division by zero.
bool divide(t_cctx* ctx, const std::vector<t_cfpoint>& num, const std::vector<t_cfpoint>& den, t_cfpoint n,
            std::vector<t_cfpoint>& out) {
  for (size_t i = 0; i < out.size(); ++i) {
    if (den[i] == t_cfpoint(0, 0)) {
      zlk_runerror(ctx, 302);
      return false;
    }
    out[i] = (num.empty() ? n : num[i]) / den[i];
  }
  return true;
}
bool real_block(const fourcoef& f) { return f.block->kind == BH_ZERO || !coef_kindrec(f.block->kind).iscplx(nullptr); }
}  // namespace

coef cf_coef_div(t_cctx* ctx, coef* a, int ka, fourcoef f, int kf) {
  if (cf_isnumber(*a)) {
    const complexe n = coef2zdbl(*a);
    const bool real = real_block(f) && !iscoefacplx(*a);
    if (!ka) annulcoef(a);
    fourvardeg* box;
    coef r = coef_zero();
    if (cf_operfftbegin(f.descr, {f.block->kind}, &box))
      r = cf_operfftend(
          {&f}, box, nullptr, real,
          [&](const std::vector<std::vector<t_cfpoint>>& in, std::vector<t_cfpoint>& out) {
            return divide(ctx, {}, in[0], t_cfpoint(n.re, n.im), out);
          },
          "/");
    if (!kf) cf_delete(f);
    return r;
  }
  if (a->flag != BH_FOURIER) return refuse(ctx, "cf_coef_div", f, kf, a, ka);
  const fourcoef g = coef_cf(*a);
  if (fvd_cmp(g.descr, f.descr) == -1) return refuse(ctx, "cf_coef_div", f, kf, a, ka);
  // the quotient over the hull of the boxes, both sampled on one grid
  fourvardeg* hull = fvd_copy(g.descr);
  for (uint32_t i = 0; i < hull->count; ++i) {
    hull->lower[i] = std::min(g.descr->lower[i], f.descr->lower[i]);
    hull->upper[i] = std::max(g.descr->upper[i], f.descr->upper[i]);
  }
  fourvardeg* box = nullptr;
  coef r = coef_zero();
  if (cf_operfftbegin(hull, {g.block->kind, f.block->kind}, &box))
    r = cf_operfftend(
        {&g, &f}, box, nullptr, real_block(g) && real_block(f),
        [&](const std::vector<std::vector<t_cfpoint>>& in, std::vector<t_cfpoint>& out) {
          return divide(ctx, in[0], in[1], 0, out);
        },
        "/");
  fvd_delete(hull);
  if (!kf) cf_delete(f);
  if (!ka) annulcoef(a);
  return r;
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
