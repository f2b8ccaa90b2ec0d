// Exponential of series. For p = sum a_j x^j the derivative of E = exp(p) is
// p' E, so the cells of E follow from i b_i = sum_j j a_j b_(i-j), the first
// one being the exponential of a_0 in the later variables.
#include "series/powers/serie_exp.h"
#include <algorithm>
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/recpoly/polplein.h"
#include "series/powers/serie_flatrecur.h"
#include "series/powers/serie_log.h"
#include "series/powers/serie_power.h"
#include "series/powers/powers.h"
#include "series/trunc/troncwork.h"
#include "series/trunc/troncature.h"

namespace {
coef exponentiel_polynome(t_cctx* ctx, const coef& s);

// exp of the dense polynomial p, within the budget its variable has left.
coef dense_exp(t_cctx* ctx, const polplein& p) {
  t_variable* x = p.var;
  const t_troncwork* w = ctx->getTroncwork();
  if (!ctx->isTruncatedVariable(x) || !w) {
    runerror_nottruncated(ctx, x);
    return coef_zero();
  }
  const int C = p.degreemin, B = p.degreemax;
  if (C < 0) {
    zlk_runerror(ctx, 173, x->getDisplayName());
    return coef_zero();
  }
  const int N = w->getnivh(x);
  if (N < 0 || !polplein_spanfits(0, N)) return coef_zero();
  // the cells made go with the result, or when memory is refused (error 436)
  coef cells;
  polplein_allocate(&cells, 0, N, x);
  t_coef_owned held(cells);
  coef* b = coef2polp(held.get()).cells;
  b[0] = C == 0 ? exponentiel_polynome(ctx, *p.getcoef(0)) : copycoef(*ctx->get1());
  t_recurflags par(ctx, p.cells, p.getlen(), b, N + 1);
  for (int i = std::max(1, C); i <= N && !zlk_errorflag(); ++i) {
    // b_i keeps what the truncation leaves beside x^i
    t_tronccell cell(ctx, x, i);
    t_cctx* c = cell.get();
    t_coef_owned acc(coef_zero());
    par.begin();
    for (int j = std::max(C, 1); j <= std::min(B, i); ++j) {
      const coef& aj = *p.getcoef(j);
      if (zlk_iszero(aj) || zlk_iszero(b[i - j])) continue;
      const int pj = par.product(j - C, i - j);
      t_coef_owned t(zlk_mulcoef(c, aj, 1, b[i - j], 1, {.par = pj}));
      coef k = coef_creenumlong_init(c, j);
      coef term = zlk_mulcoef(c, k, 0, t.take(), 0, {.par = pj});
      acc.reset(par.sum() ? zlk_addcoef(c, acc.take(), 0, term, 0) : addcoef(c, acc.take(), term));
    }
    if (!zlk_iszero(acc.get())) {
      coef d = coef_creenumden_init(1, i);
      b[i] = zlk_mulcoef(c, acc.take(), 0, d, 0);
    }
  }
  coef r = held.take();
  if (zlk_errorflag()) {
    annulcoef(&r);
    return coef_zero();
  }
  return polplein_supzero(r, 0);
}

coef exponentiel_polynome(t_cctx* ctx, const coef& s) {
  if (zlk_errorflag()) return coef_zero();
  switch (s.flag) {
    case BH_DIVISOR: zlk_runerror(ctx, 452); return coef_zero();
    case BH_POLP: return dense_exp(ctx, coef2polp(s));
    case BH_POLY: {
      coef d = polplein_todense(s);
      coef r = exponentiel_polynome(ctx, d);
      annulcoef(&d);
      return r;
    }
    default: {
      coef c = copycoef(s);
      return coef_rec(c).exp(ctx, &c, 0);
    }
  }
}

void exp_own(t_coef_vtable& r) {
  r.exp = exponentiel_coef;
  r.log = serie_log_coef;
}
}  // namespace

coef exponentiel_coef(t_cctx*, coef* c, int keep) { return exponentiel(takecoef(c, keep)); }

coef exponentiel(coef s) {
  // s is read, and goes on return or when memory is refused (error 436)
  t_coef_owned held(s);
  if (coef_rec(s).idflag == IDF_CONSTANTE || s.flag == BH_ZERO || s.flag == BH_DIVISOR)
    return exponentiel_polynome(t_cctx::getLocalCctx(), held.get());
  // the whole series at once where its shape allows
  coef r;
  if (zlk_flatrecur_exp(t_cctx::getLocalCctx(), held.get(), &r)) return r;
  auto f = [](t_cctx* ctx, const coef& b, const void*) { return exponentiel_polynome(ctx, b); };
  return zlk_dense_truncated(held.take(), f, nullptr);
}

void serie_exp_register() {
  coef_vtable_register_kindcells({.kind = BH_POLY, .own = exp_own});
  coef_vtable_register_kindcells({.kind = BH_POLP, .own = exp_own});
}
