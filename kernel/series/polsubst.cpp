// Substitution of a series for one variable in recursive polynomials, sparse
// and dense: Horner's scheme on the polynomial of that variable, the other
// levels rewritten cell by cell.
#include <vector>
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/division.h"
#include "runtime/cctx.h"
#include "runtime/couple.h"
#include "runtime/variable.h"
#include "series/polplein.h"
#include "series/polsubst.h"
#include "series/polynome.h"

namespace {

// s^n for n >= 1, s kept.
coef power(const coef& s, int n) {
  coef r = copycoef(*t_cctx::getLocalCctx()->get1());
  coef b = copycoef(s);
  while (n) {
    if (n & 1) r = mulcoef(r, 0, b, 1);
    n >>= 1;
    if (n) b = mulcoef(b, 0, copycoef(b), 0);
  }
  annulcoef(&b);
  return r;
}

// The pairs (degree, coefficient) of a polynomial in ascending degree.
typedef std::vector<std::pair<int, const coef*>> t_cells;

t_cells cells_of(const coef& P) {
  t_cells r;
  if (P.flag == BH_POLP) {
    const polplein& p = coef2polp(P);
    for (int d = p.degreemin; d <= p.degreemax; ++d)
      if (!zlk_iszero(*p.getcoef(d))) r.emplace_back(d, p.getcoef(d));
  } else {
    for (const terme* t = coef2poly(P).getrootterm(); t; t = t->next) r.emplace_back(t->deg, &t->c);
  }
  return r;
}

t_variable* var_of(const coef& P) { return P.flag == BH_POLP ? coef2polp(P).var : coef2poly(P).getvar(); }

// v^k as a coefficient of the context's representation.
coef monomial(t_variable* v, int k) {
  coef m = coef_zero();
  m.flag = BH_POLY;
  coef2poly(m) = init_set1<polynome>(v, k);
  if (t_cctx::getLocalCctx()->getMode() == 3) creutoplein(&m, 0);
  return m;
}

}  // namespace

coef polr_substser_same(t_cctx*, coef const* P, coef const* s, bool) {
  const t_cells c = cells_of(*P);
  if (c.empty()) return coef_zero();
  // sum of c_k s^(k - dmin) from the top down, then times s^dmin
  coef r = coef_zero();
  for (size_t i = c.size(); i-- > 0;) {
    r = addcoef(r, copycoef(*c[i].second));
    const int gap = i ? c[i].first - c[i - 1].first : 0;
    if (gap) r = mulcoef(r, 0, power(*s, gap), 0);
  }
  const int dmin = c.front().first;
  if (dmin > 0) r = mulcoef(r, 0, power(*s, dmin), 0);
  if (dmin < 0) r = divcoef(r, 0, power(*s, -dmin), 0);
  return r;
}

coef polr_substser(t_cctx* ctx, coef const* P, t_variable const* x, coef const* s, t_variable const* v) {
  t_variable* p = var_of(*P);
  if (p == x) return polr_substser_same(ctx, P, s, false);
  if (ctx->compareOrder(p, x) > 0) return copycoef(*P);  // x cannot occur in P
  const t_cells c = cells_of(*P);
  coef r = coef_zero();
  for (auto& [d, cell] : c) {
    coef sub = coef_rec(*cell).substser(ctx, cell, x, s, v);
    if (zlk_iszero(sub)) continue;
    r = addcoef(r, d ? mulcoef(sub, 0, monomial(p, d), 0) : sub);
  }
  return r;
}

coef polr_substpowser(t_cctx* ctx, coef const* P, t_variable* x, int a, t_variable* y, char keepsmall) {
  t_variable* p = var_of(*P);
  if (p != x && ctx->compareOrder(p, x) > 0) return copycoef(*P);  // x cannot occur in P
  const t_cells c = cells_of(*P);
  coef r = coef_zero();
  for (auto& [k, cell] : c) {
    coef t;
    if (p == x) {
      // x^k = y^q x^rho, the quotient truncated toward zero
      const int q = k / a, rho = k - q * a;
      t = copycoef(*cell);
      if (keepsmall && q < 1) {
        if (k) t = mulcoef(t, 0, monomial(x, k), 0);
      } else {
        if (q) t = mulcoef(t, 0, monomial(y, q), 0);
        if (rho) t = mulcoef(t, 0, monomial(x, rho), 0);
      }
    } else {
      // a number holds no variable; any other kind answers for itself
      t = coef_rec(*cell).idflag == IDF_CONSTANTE ? copycoef(*cell)
                                                  : coef_rec(*cell).substpowser(ctx, cell, x, a, y, keepsmall);
      if (zlk_iszero(t)) continue;
      if (k) t = mulcoef(t, 0, monomial(p, k), 0);
    }
    r = addcoef(r, t);
  }
  return r;
}

void polr_substvar(t_cctx* ctx, coef* c, couple const* pairs) {
  if (c->flag == BH_POLP) {
    polplein& p = coef2polp(*c);
    if (const couple* k = var_in_liste(p.var, pairs)) p.var = k->var2;
    for (int i = 0, n = p.getlen(); i < n; ++i) polr_substvar(ctx, &p.cells[i], pairs);
  } else if (c->flag == BH_POLY) {
    polynome& p = coef2poly(*c);
    if (const couple* k = var_in_liste(p.getvar(), pairs)) p.setvar(k->var2);
    for (terme* t = p.getrootterm(); t; t = t->next) polr_substvar(ctx, &t->c, pairs);
  }
}
