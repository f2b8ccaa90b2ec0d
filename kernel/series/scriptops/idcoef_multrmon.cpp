// Products of series and constants under the context's monomial truncation,
// and the term estimates that steer them.
#include "series/scriptops/idcoef_multrmon.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "series/scriptops/idcoef_ops.h"
#include "series/recpoly/polplein.h"
#include "series/products/polpmultrmon.h"
#include "series/recpoly/polynome.h"

namespace {

// Over the cells whose variable does not come before v: none left, every
// numeric coefficient counts; a later variable, the sum over the cells; v
// itself, the largest count among the cells that reach the monomial.
template <class F>
unsigned long long count_cells(const coef* c, t_variable* v, const troncmon* T, bool& out, F each) {
  const t_cctx* ctx = t_cctx::getLocalCctx();
  while (T && ctx->compareOrder(v, T->variable) > 0) T = T->next;
  if (!T) {
    out = false;
    return coeffs_count(c);
  }
  out = T->variable == v;
  unsigned long long n = 0;
  const bool self = out;
  each([&](const coef* x) {
    bool f = false;
    const unsigned long long k = coef_rec(*x).Pmultrmon_count(x, T, f);
    if (!self) {
      n += k;
      out = out || f;
    } else if (f && k > n) {
      n = k;
    }
  });
  return n;
}

}  // namespace

unsigned long long polr_Pmultrmon_count_polp(const coef* c, const troncmon* T, bool& out) {
  const polplein& P = coef2polp(*c);
  return count_cells(c, P.var, T, out, [&](auto f) {
    for (int i = 0; i < P.getlen(); ++i)
      if (!zlk_iszero(P.cells[i])) f(&P.cells[i]);
  });
}

unsigned long long polr_Pmultrmon_count_poly(const coef* c, const troncmon* T, bool& out) {
  const polynome& P = coef2poly(*c);
  return count_cells(c, P.getvar(), T, out, [&](auto f) {
    for (const terme* t = P.getrootterm(); t; t = t->next) f(&t->c);
  });
}

namespace {

template <class T1, class T2>
struct idcoefmultrmon : idcoef2op<T1, T2> {
  typedef T1 left;
  typedef T2 right;
  // the numeric polynomials' modes take the series polynomials' road
  static constexpr bool seriesleaves = true;
  // Reordering pays when many terms can reach the monomial (the size ratio at
  // most 9999) or when a degree truncation must see the free variables alone.
  coef operator()(t_cctx* cctx, coef a, int ta, coef b, int tb) {
    if (!cctx->getTrmon()) return zlk_mulcoef(cctx, a, !ta, b, !tb);
    const int par = zlk_threadismaster() && cctx->couldbeparallel();
    troncmon* M = zlk_troncmon_sortdup(cctx->getTrmon(), cctx);
    bool f;
    const unsigned long long ca = coef_rec(a).Pmultrmon_count(&a, M, f);
    const unsigned long long cb = coef_rec(b).Pmultrmon_count(&b, M, f);
    const unsigned long long sa = coeffs_count(&a), sb = coeffs_count(&b);
    const bool q = ca * cb != 0 && (sa * sb) / (ca * cb) <= 9999;
    coef r = multrmon_run(cctx, a, !ta, b, !tb, M, q || cctx->getTronc() != nullptr, par);
    annultrmon(M);
    return r;
  }
};

}  // namespace

t_idcommon* zlk_id_idcoef_multrmon(t_cctx* cctx, t_idcommon* x, int tx, t_idcommon* y, int ty) {
  const bool sx = x->getFlag() == IDF_SERIE, sy = y->getFlag() == IDF_SERIE;
  if (sx && sy) return idcoef_2op<idcoefmultrmon<t_serie, t_serie>>(cctx, x, tx, y, ty);
  if (sx) return idcoef_2op<idcoefmultrmon<t_serie, t_constante>>(cctx, x, tx, y, ty);
  if (sy) return idcoef_2op<idcoefmultrmon<t_constante, t_serie>>(cctx, x, tx, y, ty);
  return idcoef_2op<idcoefmultrmon<t_constante, t_constante>>(cctx, x, tx, y, ty);
}

void idcoef_multrmon_init() {
  t_id_vtable* v = g_zlk_id_vtable;
  for (int i : {IDF_SERIE, IDF_CONSTANTE})
    for (int j : {IDF_SERIE, IDF_CONSTANTE}) v[i].multrmon[j] = zlk_id_idcoef_multrmon;
}
