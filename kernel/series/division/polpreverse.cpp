// Reversion of a truncated power series in one variable (Lagrange inversion)
// on the dense representation.
#include <algorithm>
#include <cstdlib>
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/division.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/recpoly/ordoncoef.h"
#include "series/division/polydiv.h"
#include "series/recpoly/polplein.h"
#include "series/trunc/troncwork.h"
#include "runtime/system/system.h"

namespace {

coef* gencalloc(int n) {
  auto* p = static_cast<coef*>(zlk_calloc((size_t)std::max(n, 1), sizeof(coef), "tcoef_gencalloc"));
  for (int i = 0; i < n; ++i) coef_setzero(p[i]);
  return p;
}

// s + k*(a*b), a and b kept, s consumed.
coef addscaled(coef s, const coef& a, const coef& b, int k) {
  if (zlk_iszero(a) || zlk_iszero(b)) return s;
  coef p = zlk_mulcoef(a, 1, b, 1, {.par = 0});
  p = zlk_mulcoef(p, 0, coef_creenum_init(k), 0, {.par = 0});
  return addcoef(s, p);
}

}  // namespace

coef polplein_reverse(t_cctx* ctx, coef const* f, t_variable const* v) {
  const polplein& F = coef2polp(*f);
  t_variable* x = F.var;
  if (!ctx->isTruncatedVariable(x) || F.degreemin != 1) {
    zlk_runerror(328, x->getName());
    return coef_zero();
  }
  const coef g = division(t_cctx::getLocalCctx(), *f, 1, *F.getcoef(1), 1);
  const int N = ctx->getTroncwork() ? ctx->getTroncwork()->getnivh(x) : 0;
  if (N < 1) {
    coef t = g;
    annulcoef(&t);
    return coef_zero();
  }
  // g may have collapsed to x alone, in which case it is not dense any more
  auto gk = [&](int k) -> coef {
    if (g.flag != BH_POLP) return k == 1 ? *ctx->get1() : coef_zero();
    const polplein& G = coef2polp(g);
    return k < G.degreemin || k > G.degreemax ? coef_zero() : *G.getcoef(k);
  };
  const int gmin = g.flag == BH_POLP ? coef2polp(g).degreemin : 1;
  const int gmax = g.flag == BH_POLP ? coef2polp(g).degreemax : 1;
  coef* b = gencalloc(N);
  coef* w = gencalloc(N);
  w[0] = copycoef(*ctx->get1());
  b[0] = copycoef(*ctx->get1());
  for (int i = 2; i <= N; ++i) {
    // the step makes the coefficient of v^i: its products keep what the
    // truncation leaves beside v^i, and none is left past v's budget
    if (zlk_tronc_pastbudget(ctx, v, i)) break;
    t_tronccell cell(t_cctx::getLocalCctx(), v, i);
    for (int j = 1; j <= i - 2; ++j)
      for (int pos = std::max(0, j - gmax + 1), e = std::min(j - gmin + 1, j - 1); pos <= e; ++pos)
        w[j] = addscaled(w[j], w[pos], gk(j - pos + 1), -1);
    coef top = coef_zero();
    for (int j = std::max(gmin, 2), e = std::min(gmax, i); j <= e; ++j) top = addscaled(top, w[i - j], gk(j), -j);
    w[i - 1] = top;
    b[i - 1] = zlk_iszero(top) ? coef_zero() : zlk_mulcoef(coef_creenumden_init(1, i), 0, top, 1, {.par = 0});
  }
  for (int i = 0; i < N; ++i) annulcoef(&w[i]);
  free(w);
  coef t = g;
  annulcoef(&t);
  coef h;
  polplein_set(&h, 1, N, const_cast<t_variable*>(v), b);
  return polplein_supzero(h, 0);
}

coef polynome_reverse(t_cctx* ctx, coef const* f, t_variable const* v) {
  t_cctx local;
  local.pushandcopyLocalCctx(ctx);
  local.setMode(3);
  coef d = *f;
  creutoplein(&d, 1);
  coef h = d.flag == BH_POLP ? polplein_reverse(ctx, &d, v) : (zlk_runerror(328, v->getName()), coef_zero());
  annulcoef(&d);
  local.popLocalCctx();
  if (ctx->getMode() != ZLK_MODE_POLP) pleintocreu(&h, 0);
  return ordoncoef(ctx, h);
}
