/*
 * Finds the lowest power of each truncated variable over the terms of a series, and builds powers
 * of the monomial so found. A t_troncmono lists variables with nonzero exponents; one left out
 * counts as 0. The walks go through cells, which skips zero coefficients, and descend the two
 * recursive polynomial kinds down to numbers. Other kinds cannot be walked: zlk_tronc_lowest then
 * fails, while zlk_tronc_hasconstant answers true.
 */
#include "series/troncunit.h"
#include <algorithm>
#include <climits>
#include <string>
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/cctx.h"
#include "runtime/idflag.h"
#include "runtime/variable.h"
#include "runtime/zlk_error.h"
#include "series/polplein.h"
#include "series/polynome.h"

namespace {

bool isnumber(const coef& c) { return c.flag == BH_ZERO || coef_rec(c).idflag == IDF_CONSTANTE; }

int64_t exponent_of(const t_troncmono& m, const t_variable* v) {
  for (const auto& [w, e] : m)
    if (w == v) return e;
  return 0;
}

// m becomes the least of m and n exponent by exponent (a variable left out has 0).
void meet(t_troncmono& m, const t_troncmono& n) {
  t_troncmono r;
  for (const auto& [v, e] : m) {
    const int64_t f = std::min(e, exponent_of(n, v));
    if (f) r.push_back({v, f});
  }
  // A variable found only in n has exponent 0 in m, so it counts only when negative: {a:2, b:1}
  // met with {a:1, c:-1} gives {a:1, c:-1}.
  for (const auto& [v, e] : n)
    if (e < 0 && exponent_of(m, v) == 0) r.push_back({v, e});
  m.swap(r);
}

// The cells of a recursive polynomial, with their degrees, to f; false when f is.
template <class F>
bool cells(const coef& c, F f) {
  if (c.flag == BH_POLY) {
    for (const terme* t = coef2poly(c).getrootterm(); t; t = t->next)
      if (!zlk_iszero(t->c) && !f(t->deg, t->c)) return false;
    return true;
  }
  const polplein& p = coef2polp(c);
  for (int64_t d = p.degreemin; d <= p.degreemax; ++d) {
    const coef& y = *p.getcoef((int)d);
    if (!zlk_iszero(y) && !f(d, y)) return false;
  }
  return true;
}

t_variable* mainvar(const coef& c) { return c.flag == BH_POLY ? coef2poly(c).getvar() : coef2polp(c).var; }

bool lowest(t_cctx* ctx, const coef& c, const t_variable* x, t_troncmono& m) {
  m.clear();
  if (isnumber(c)) return true;
  if (c.flag != BH_POLY && c.flag != BH_POLP) return false;
  t_variable* v = mainvar(c);
  const bool counted = v != x && ctx->isTruncatedVariable(v);
  bool first = true;
  t_troncmono n;
  return cells(c, [&](int64_t d, const coef& y) {
    if (!lowest(ctx, y, x, n)) return false;
    if (counted && d) n.push_back({v, d});
    // The first cell is taken whole: meeting it with the empty m would cap its positive exponents
    // at 0. For a^2*b + a^3, both truncated, the result is {a:2}.
    if (first) m.swap(n);
    else meet(m, n);
    first = false;
    return true;
  });
}

void truncated_names(t_cctx* ctx, const coef& c, std::string& names) {
  if (c.flag != BH_POLY && c.flag != BH_POLP) return;
  t_variable* v = mainvar(c);
  const std::string name = v->getDisplayName();
  if (ctx->isTruncatedVariable(v) && (" " + names + ",").find(" " + name + ",") == std::string::npos)
    names += (names.empty() ? "" : ", ") + name;
  cells(c, [&](int64_t, const coef& y) {
    truncated_names(ctx, y, names);
    return true;
  });
}

}  // namespace

bool zlk_tronc_lowest(t_cctx* ctx, const coef& c, const t_variable* x, t_troncmono& m) {
  if (lowest(ctx, c, x, m)) return true;
  // A walk that fails midway may leave the exponents of the cells already met.
  m.clear();
  return false;
}

bool zlk_tronc_hasconstant(t_cctx* ctx, const coef& c) {
  if (isnumber(c)) return !zlk_iszero(c);
  if (c.flag != BH_POLY && c.flag != BH_POLP) return true;
  // cells returns false once its callback does, so the negation means that some coefficient has a
  // constant part.
  if (!ctx->isTruncatedVariable(mainvar(c)))
    return !cells(c, [&](int64_t, const coef& y) { return !zlk_tronc_hasconstant(ctx, y); });
  // Only degree 0 can hold a constant here; the walk passes the negative degrees and stops at the
  // first other one, which relies on ascending degrees.
  bool has = false;
  cells(c, [&](int64_t d, const coef& y) {
    if (d == 0) has = zlk_tronc_hasconstant(ctx, y);
    return d < 0;
  });
  return has;
}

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
    // Truncation stays off, or the monomial itself could be cut.
    r = zlk_mulcoef(ctx, r, 0, p, 0, {.truncate = false});
  }
  return r;
}

void zlk_tronc_refuse_nounit(t_cctx* ctx, const coef& s) {
  std::string names;
  truncated_names(ctx, s, names);
  zlk_runerror(ctx, 1560, names.c_str());
}
