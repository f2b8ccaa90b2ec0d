#include "series/trunc/troncunit.h"
#include <algorithm>
#include <climits>
#include <string>
#include <vector>
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/records/records.h"
#include "runtime/errors/errors.h"
#include "series/recpoly/polplein.h"
#include "series/recpoly/polynome.h"

namespace {

// The truncated variables, each once, in the context's order.
std::vector<t_variable*> truncated(const t_cctx* ctx) {
  std::vector<t_variable*> vs;
  for (const troncature* g = ctx->getTronc(); g; g = g->next)
    for (const list_variable* l = g->variables; l; l = l->next)
      if (std::find(vs.begin(), vs.end(), l->variable) == vs.end()) vs.push_back(l->variable);
  std::stable_sort(vs.begin(), vs.end(), [&](const t_variable* a, const t_variable* b) { return ctx->compareOrder(a, b) < 0; });
  return vs;
}

// The range of v's exponents over c's terms (a term without v has 0), through
// the kinds' own entries (numeric polynomials as leaves included); false when
// c holds no v.
bool range(t_cctx* ctx, const coef& c, const t_variable* v, int& lo, int& hi) {
  lo = INT_MAX, hi = INT_MIN;
  return !zlk_iszero(c) && coef_rec(c).puisminmax(ctx, &c, v, lo, hi);
}

// The cells of a recursive polynomial with their degrees, from the lowest, to
// f until it returns false.
template <class F>
void cells(const coef& c, F f) {
  if (c.flag == BH_POLY) {
    for (const terme* t = coef2poly(c).getrootterm(); t; t = t->next)
      if (!zlk_iszero(t->c) && !f(t->deg, t->c)) return;
    return;
  }
  const polplein& p = coef2polp(c);
  for (int64_t d = p.degreemin; d <= p.degreemax; ++d) {
    const coef& y = *p.getcoef((int)d);
    if (!zlk_iszero(y) && !f(d, y)) return;
  }
}

bool hasconstant(t_cctx* ctx, const coef& c, const std::vector<t_variable*>& vs) {
  if (zlk_iszero(c)) return false;
  if (coef_rec(c).idflag == IDF_CONSTANTE) return true;
  if (c.flag != BH_POLY && c.flag != BH_POLP) {
    // a leaf of one variable: a truncated one must start at degree 0 (below
    // 0 the degree 0 is not seen: taken as held)
    for (const t_variable* v : vs) {
      int lo, hi;
      if (range(ctx, c, v, lo, hi)) return lo <= 0;
    }
    return true;
  }
  const t_variable* v = c.flag == BH_POLY ? coef2poly(c).getvar() : coef2polp(c).var;
  const bool cut = ctx->isTruncatedVariable(v);
  bool has = false;
  cells(c, [&](int64_t d, const coef& y) {
    if (cut && d > 0) return false;
    if ((!cut || d == 0) && hasconstant(ctx, y, vs)) has = true;
    return !has;
  });
  return has;
}

}  // namespace

t_troncmono zlk_tronc_lowest(t_cctx* ctx, const coef& c, const t_variable* x) {
  t_troncmono m;
  for (t_variable* v : truncated(ctx)) {
    int lo, hi;
    if (v != x && range(ctx, c, v, lo, hi) && lo != 0) m.push_back({v, lo});
  }
  return m;
}

bool zlk_tronc_hasconstant(t_cctx* ctx, const coef& c) { return hasconstant(ctx, c, truncated(ctx)); }

coef zlk_tronc_monomial(t_cctx* ctx, const t_troncmono& m, int64_t k) {
  coef r = copycoef(*ctx->get1());
  for (const auto& [v, e] : m) {
    const int64_t n = e * k;
    if (n < INT_MIN || n > INT_MAX) {
      zlk_runerror(ctx, 705);
      annulcoef(&r);
      return coef_zero();
    }
    coef p = coef_kindrec(BH_POLY).crecoef(BH_POLY, v, (int)n);
    r = zlk_mulcoef(ctx, r, 0, p, 0, {.truncate = false});
  }
  return r;
}

void zlk_tronc_refuse_nounit(t_cctx* ctx, const coef& s) {
  std::string names;
  for (const t_variable* v : truncated(ctx)) {
    int lo, hi;
    if (!range(ctx, s, v, lo, hi)) continue;
    names += (names.empty() ? "" : ", ") + std::string(v->getDisplayName());
  }
  zlk_runerror(ctx, 1563, names.c_str());
}
