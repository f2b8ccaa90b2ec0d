// Integration of Fourier blocks: with respect to one of their variables, run
// by run, and with respect to an angle, where the elements of zero frequency
// become secular terms in the angle itself.
#include <cstdlib>
#include "blocks/core/cf.h"
#include "blocks/calculus/cfcalc.h"
#include "blocks/fourier/cfmul.h"
#include "blocks/core/hcoef_extract.h"
#include "blocks/calculus/hderinteg.h"
#include "blocks/core/hmul.h"
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/calculus/calculus.h"

namespace {
bool run_is_zero(const Hcoef* b, int first, int n) {
  for (int i = first; i < first + n; ++i)
    if (!zlk_iszero(Hextract(b, i))) return false;
  return true;
}
}  // namespace

coef cf_integcoef_explivar(fourcoef f, const t_variable* x) {
  const int p = fvd_position(f.descr, x);
  if (p < 0 && cf_calculus_kind(f.block->kind, "cf_integcoef_explivar")) {
    // a block that does not hold x is a constant of the integration: x times
    // it, with x above the block, where only a variable ranking before the
    // block's can stand
    t_cctx* ctx = t_cctx::getLocalCctx();
    if (!ctx->isLeafVariable(x) && ctx->compareOrder(x, f.descr->var[0]) < 0) {
      const char kind = (char)mode_getcoefflag(ctx);
      return zlk_mulcoef(ctx, coef_kindrec(kind).crecoef(kind, const_cast<t_variable*>(x), 1), 0, cf_value(f), 0,
                         {.truncate = false});
    }
    zlk_runerror(473, "cf_integcoef_explivar");
  }
  if (p < 0 || !cf_calculus_kind(f.block->kind, "cf_integcoef_explivar")) {
    cf_delete(f);
    return coef_zero();
  }
  if (f.descr->count > 1 && (f.descr->lower[p] > 0 || f.descr->upper[p] < 0)) {
    // the range reaches degree 0 first, so that every run has its place
    fourvardeg* wide = fvd_copy(f.descr);
    if (wide->lower[p] > 0) wide->lower[p] = 0;
    if (wide->upper[p] < 0) wide->upper[p] = 0;
    fourcoef g = cf_redim(f, wide);
    cf_delete(f);
    if (!g.block) return coef_zero();
    f = g;
  }
  fourvardeg* d = f.descr;
  const int stride = fvd_stride(d, (uint32_t)p);
  const int span = d->upper[p] - d->lower[p] + 1;
  bool lost = false;
  if (f.block->kind != BH_ZERO)
    for (int first = 0, run = 0; first < f.block->count; first += stride, ++run) {
      const int deg = d->lower[p] + run % span;
      if (deg == -1) {
        // x^-1 has no power for its integral: refused, not dropped in silence
        lost = lost || !run_is_zero(f.block, first, stride);
        HmulHcoefint_indice(f.block, 0, first, stride);
        continue;
      }
      coef q = deg + 1 > 0 ? coef_creenumden_init(1, deg + 1) : coef_creenumden_init(-1, -(deg + 1));
      HmulHcoefcst_indice(f.block, &q, first, stride);
      annulcoef(&q);
    }
  ++d->lower[p];
  ++d->upper[p];
  if (lost) zlk_runerror(302);
  return cf_value(f);
}

void cf_integcoef_varang(t_cctx* ctx, coef* c, coef* k, int a, t_variable* theta) {
  fourcoef f = coef_cf(*c);
  if (!cf_calculus_kind(f.block->kind, "cf_integcoef_varang")) return;
  int* pos = nullptr;
  coef* mult = nullptr;
  const int m = Hfind_arvarang((int)f.descr->count, f.descr->var, theta, &pos, &mult);
  // no exponential of theta: the block is a number for the integral
  if (m == 0) return integcoef_varang_num(ctx, c, k, a, theta, nullptr);
  uint32_t last = 0, stride = 1;
  int32_t* e = fvd_prepvarang(f.descr, m, mult, pos, &last, &stride);
  // S takes the periodic elements over their frequency, D keeps the secular ones
  fourcoef S = f, D = cf_copy(f);
  for (int first = 0; first < S.block->count; first += (int)stride, fvd_incexpo(S.descr, e, last)) {
    coef g = cf_frequency(ctx, *k, e, m, pos, mult);
    if (integcoef_varang_checkdivnul(ctx, &g)) {
      HmulHcoefint_indice(S.block, 0, first, (int)stride);
      annulcoef(&g);
      continue;
    }
    coef q = divcoef(ctx, coef_creenum_init(a), 0, g, 0);
    HmulHcoefcst_indice(S.block, &q, first, (int)stride);
    HmulHcoefint_indice(D.block, 0, first, (int)stride);
    annulcoef(&q);
  }
  for (int j = 0; j < m; ++j) annulcoef(&mult[j]);
  free(mult);
  free(pos);
  free(e);
  coef secular = cf_value(D);
  if (secular.flag != BH_ZERO)
    secular = zlk_mulcoef(ctx, secular, 0, coef_kindrec(BH_POLP).crecoef(BH_POLP, theta, 1), 0,
                           {.truncate = false});
  coef periodic = cf_value(S);
  *c = zlk_addcoef(ctx, secular, 0, periodic, 0);
}
