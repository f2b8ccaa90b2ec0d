// Derivation of Fourier blocks: with respect to one of their variables, run
// by run of the elements that share its exponent, and with respect to an
// angle through the exponentials of it that the block holds.
#include <cstdlib>
#include "blocks/core/cf.h"
#include "blocks/calculus/cfcalc.h"
#include "blocks/fourier/cfmul.h"
#include "blocks/core/hcoef_storage.h"
#include "blocks/calculus/hderinteg.h"
#include "blocks/core/hmul.h"
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"

bool cf_calculus_kind(int kind, const char* who) {
  if (kind == BH_ZERO || hcoef_forkind(kind, []<class P>() {})) return true;
  zlk_runerror(473, who);
  return false;
}

coef cf_frequency(t_cctx* ctx, const coef& k, const int32_t* e, int m, const int* pos, const coef* mult) {
  coef g = copycoef(k);
  for (int j = 0; j < m; ++j)
    g = zlk_addcoef(ctx, g, 0, zlk_mulcoef(ctx, coef_creenumcplx_init(ctx, 0, e[pos[j]]), 0, mult[j], 1), 0);
  return g;
}

coef cf_deriv(fourcoef f, const t_variable* x) {
  const int p = fvd_position(f.descr, x);
  // a block that does not hold x does not depend on it
  if (p < 0 || !cf_calculus_kind(f.block->kind, "cf_deriv")) {
    cf_delete(f);
    return coef_zero();
  }
  fourvardeg* d = f.descr;
  const int stride = fvd_stride(d, (uint32_t)p);
  const int span = d->upper[p] - d->lower[p] + 1;
  if (f.block->kind != BH_ZERO)
    for (int first = 0, run = 0; first < f.block->count; first += stride, ++run)
      HmulHcoefint_indice(f.block, d->lower[p] + run % span, first, stride);
  --d->lower[p];
  --d->upper[p];
  return cf_value(f);
}

void cf_der_partielle_varang(t_cctx* ctx, coef* c, const t_variable* theta, const coef& k) {
  fourcoef f = coef_cf(*c);
  if (!cf_calculus_kind(f.block->kind, "cf_der_partielle_varang")) return;
  int* pos = nullptr;
  coef* mult = nullptr;
  const int m = Hfind_arvarang((int)f.descr->count, f.descr->var, theta, &pos, &mult);
  if (m == 0) {
    coef kk = k;
    *c = cf_mul_cst(ctx, f, 0, &kk, 1);
    *c = cf_value(coef_cf(*c));
    return;
  }
  uint32_t last = 0, stride = 1;
  int32_t* e = fvd_prepvarang(f.descr, m, mult, pos, &last, &stride);
  for (int first = 0; first < f.block->count; first += (int)stride, fvd_incexpo(f.descr, e, last)) {
    coef g = cf_frequency(ctx, k, e, m, pos, mult);
    HmulHcoefcst_indice(f.block, &g, first, (int)stride);
    annulcoef(&g);
  }
  for (int j = 0; j < m; ++j) annulcoef(&mult[j]);
  free(mult);
  free(pos);
  free(e);
  *c = cf_value(f);
}
