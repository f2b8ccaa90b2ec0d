// Substitution of a series for one variable in recursive polynomials, sparse
// and dense: Horner's scheme on the polynomial of that variable, the other
// levels rewritten cell by cell.
#include <cstdint>
#include <map>
#include <vector>
#include "coef/coefarithm.h"
#include "coef/coefkind.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/division.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/fractions/fraction.h"
#include "series/recpoly/polplein.h"
#include "series/subst/polsubst.h"
#include "series/recpoly/polynome.h"
#include "series/recpoly/polytask.h"
#include "series/recpoly/exponents.h"

namespace {

// s^n for n >= 1 (up to 2^32 - 1, the widest gap of two exponents), s kept.
coef power(const coef& s, uint32_t n) {
  coef r = copycoef(*t_cctx::getLocalCctx()->get1());
  coef b = copycoef(s);
  while (n) {
    if (n & 1) r = zlk_mulcoef(r, 0, b, 1, {.par = 0});
    n >>= 1;
    if (n) b = zlk_mulcoef(b, 0, copycoef(b), 0, {.par = 0});
  }
  annulcoef(&b);
  return r;
}

// hi - lo for exponents lo < hi: up to 2^32 - 1, formed in 64 bits.
uint32_t exponent_gap(int hi, int lo) { return (uint32_t)((int64_t)hi - lo); }

// The pairs (degree, coefficient) of a polynomial in ascending degree.
typedef std::vector<std::pair<int, const coef*>> t_cells;

t_cells cells_of(const coef& P) {
  t_cells r;
  if (P.flag == BH_POLP) {
    const polplein& p = coef2polp(P);
    for (int d : zlk_degrees(p.degreemin, p.degreemax))
      if (!zlk_iszero(*p.getcoef(d))) r.emplace_back(d, p.getcoef(d));
  } else {
    for (const terme* t = coef2poly(P).getrootterm(); t; t = t->next) r.emplace_back(t->deg, &t->c);
  }
  return r;
}

t_variable* var_of(const coef& P) { return P.flag == BH_POLP ? coef2polp(P).var : coef2poly(P).getvar(); }

// Whether x may occur in P, whose main variable follows x in the order: only
// in a fraction, which sits at the level of its denominator's variable and so
// may hold variables that come before P's own.
bool fraction_holds(const coef& P, const t_variable* x) {
  switch (P.flag) {
    case BH_DIVISOR: return cdiv_coef_dependon(P, x);
    case BH_POLY:
      for (const terme* t = coef2poly(P).getrootterm(); t; t = t->next)
        if (fraction_holds(t->c, x)) return true;
      return false;
    case BH_POLP: {
      const polplein& p = coef2polp(P);
      for (int d : zlk_degrees(p.degreemin, p.degreemax))
        if (fraction_holds(*p.getcoef(d), x)) return true;
      return false;
    }
    default: return false;
  }
}

// v^k as a coefficient of the context's representation.
coef monomial(t_variable* v, int k) {
  coef m = coef_zero();
  m.flag = BH_POLY;
  coef2poly(m) = init_set1<polynome>(v, k);
  if (t_cctx::getLocalCctx()->getMode() == ZLK_MODE_POLP) creutoplein(&m, 0);
  return m;
}

}  // namespace

bool polsubst_divides(t_cctx* ctx, const coef& s) {
  if (!ctx) ctx = t_cctx::getLocalCctx();
  coef q = divcoef(ctx, copycoef(*ctx->get1()), 0, copycoef(s), 0);
  annulcoef(&q);
  return !zlk_errorflag();
}

coef polsubst_divpower(t_cctx* ctx, coef r, const coef& s, uint32_t n) {
  if (!ctx) ctx = t_cctx::getLocalCctx();
  if (n <= INT32_MAX) return divcoef(ctx, r, 0, power(s, n), 0);
  r = divcoef(ctx, r, 0, power(s, n - 1), 0);
  return divcoef(ctx, r, 0, copycoef(s), 0);
}

coef polr_substser_same(t_cctx* ctx, coef const* P, coef const* s, bool) {
  const t_cells c = cells_of(*P);
  if (c.empty()) return coef_zero();
  // a negative power divides by a power of s: refused before any is built
  const int dmin = c.front().first;
  if (dmin < 0 && !polsubst_divides(ctx, *s)) return coef_zero();
  // sum of c_k s^(k - dmin) from the top down, then times s^dmin
  coef r = coef_zero();
  for (size_t i = c.size(); i-- > 0;) {
    r = addcoef(r, copycoef(*c[i].second));
    if (i) r = zlk_mulcoef(r, 0, power(*s, exponent_gap(c[i].first, c[i - 1].first)), 0, {.par = 0});
  }
  if (dmin > 0) r = zlk_mulcoef(r, 0, power(*s, (uint32_t)dmin), 0, {.par = 0});
  if (dmin < 0) r = polsubst_divpower(ctx, r, *s, exponent_gap(0, dmin));
  return r;
}

coef polr_substser(t_cctx* ctx, coef const* P, t_variable const* x, coef const* s, t_variable const* v) {
  t_variable* p = var_of(*P);
  if (p == x) return polr_substser_same(ctx, P, s, false);
  if (ctx->compareOrder(p, x) > 0 && !fraction_holds(*P, x)) return copycoef(*P);  // x cannot occur in P
  const t_cells c = cells_of(*P);
  coef r = coef_zero();
  for (auto& [d, cell] : c) {
    coef sub = coef_rec(*cell).substser(ctx, cell, x, s, v);
    if (zlk_iszero(sub)) continue;
    r = addcoef(r, d ? zlk_mulcoef(sub, 0, monomial(p, d), 0, {.par = 0}) : sub);
  }
  return r;
}

coef polr_substpowser(t_cctx* ctx, coef const* P, t_variable* x, int a, t_variable* y, char keepsmall) {
  t_variable* p = var_of(*P);
  if (p != x && ctx->compareOrder(p, x) > 0 && !fraction_holds(*P, x)) return copycoef(*P);  // x cannot occur in P
  const t_cells c = cells_of(*P);
  coef r = coef_zero();
  for (auto& [k, cell] : c) {
    coef t;
    if (p == x) {
      // x^k = y^q x^rho, the quotient truncated toward zero
      const int q = k / a, rho = k - q * a;
      t = copycoef(*cell);
      if (keepsmall && q < 1) {
        if (k) t = zlk_mulcoef(t, 0, monomial(x, k), 0, {.par = 0});
      } else {
        if (q) t = zlk_mulcoef(t, 0, monomial(y, q), 0, {.par = 0});
        if (rho) t = zlk_mulcoef(t, 0, monomial(x, rho), 0, {.par = 0});
      }
    } else {
      // a number holds no variable; any other kind answers for itself
      t = coef_rec(*cell).idflag == IDF_CONSTANTE ? copycoef(*cell)
                                                  : coef_rec(*cell).substpowser(ctx, cell, x, a, y, keepsmall);
      if (zlk_iszero(t)) continue;
      if (k) t = zlk_mulcoef(t, 0, monomial(p, k), 0, {.par = 0});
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
  } else if (coefkind_isnumpoly(c->flag)) {
    // a numeric-polynomial leaf renames its own variable
    coef_rec(*c).substvar(ctx, c, pairs);
  }
}

// ---- several variables at once ----

t_substvalues_paths g_zlk_substvalues_paths;

int t_substvalues::find(const t_variable* v) const {
  for (size_t k = 0; k < vars.size(); ++k)
    if (vars[k] == v) return static_cast<int>(k);
  return -1;
}

namespace {

bool is_polynomial(const coef& c) { return c.flag == BH_POLY || c.flag == BH_POLP; }
// A leaf that may hold a variable: a polynomial of another kind, whose own
// entry substitutes when it is given the arrays.
bool is_leaf(const coef& c, const t_substvalues& X) {
  return !is_polynomial(c) && X.vartab && coef_rec(c).idflag != IDF_CONSTANTE;
}

// Whether some variable of X may occur in a polynomial in p: the levels below p
// are in variables after it in the context's order.
bool may_hold(t_cctx* ctx, const coef& P, const t_substvalues& X) {
  const t_variable* p = var_of(P);
  for (const t_variable* v : X.vars)
    if (v == p || ctx->compareOrder(p, v) <= 0) return true;
  // a fraction sits at the level of its denominator's variable
  for (const t_variable* v : X.vars)
    if (X.fractions && fraction_holds(P, v)) return true;
  return false;
}

// The powers w^k (k >= 2) that one level needs, each computed once, before
// the items that read them start: the items then only read complete values,
// and the cache is never written while they run.
class t_powcache {
 public:
  explicit t_powcache(const coef& w) : m_w(w) {}
  ~t_powcache() {
    for (auto& [k, c] : m_powers) annulcoef(&c);
  }
  t_powcache(const t_powcache&) = delete;
  t_powcache& operator=(const t_powcache&) = delete;
  void require(uint32_t k) {
    if (k < 2 || m_powers.count(k)) return;
    m_powers.emplace(k, power(m_w, k));
    ++g_zlk_substvalues_paths.powers;
  }
  const coef& get(uint32_t k) const { return m_powers.at(k); }

 private:
  const coef& m_w;
  std::map<uint32_t, coef> m_powers;
};

// One non-zero cell of the level being substituted, from the top down: its
// substituted coefficient (the cell itself when it holds none of the
// variables), and the power of the value that follows it in Horner's scheme
// (step 0: none; for the lowest cell the step is its own degree, negative
// steps divide; a step is formed in 64 bits, as wide as two exponents apart).
struct t_item {
  const coef* cell;
  int64_t step;
  coef sub;
  bool own;
};

class t_itemjob : public t_polytask<t_itemjob> {
 public:
  t_itemjob(t_cctx* parent, t_item* item, const t_substvalues* X, bool parallel)
      : t_polytask<t_itemjob>(parent), m_item(item), m_X(X), m_parallel(parallel) {}
  void runcctx(t_cctx* c) {
    m_item->sub = polr_substser_values(c, m_item->cell, *m_X, m_parallel);
    m_item->own = true;
  }
  void memcpy(const t_itemjob* src) { VELTA_task_memcpy_default(this, src); }

 private:
  t_item* m_item;
  const t_substvalues* m_X;
  bool m_parallel;
};

// The level of a variable of X, whose value is w.
coef substitute_level(t_cctx* ctx, const coef* P, const coef& w, const t_substvalues& X, bool parallel) {
  const t_cells c = cells_of(*P);
  if (c.empty()) return coef_zero();
  if (coeffs_count(P) <= 100) parallel = false;
  // a negative power divides by a power of w: refused before any is built
  if (c.front().first < 0 && !polsubst_divides(ctx, w)) return coef_zero();
  std::vector<t_item> items;
  items.reserve(c.size());
  t_powcache cache(w);
  for (size_t i = c.size(); i-- > 0;) {
    const int64_t step = i ? (int64_t)c[i].first - c[i - 1].first : c[i].first;
    items.push_back({c[i].second, step, coef_zero(), false});
    if (step > 0) cache.require((uint32_t)step);
  }
  // the cells in variables of X are substituted, as parallel items when allowed
  size_t nested = 0;
  const auto substituted = [&](const coef& cell) {
    return is_leaf(cell, X) || (is_polynomial(cell) && may_hold(ctx, cell, X));
  };
  for (const t_item& it : items) nested += substituted(*it.cell);
  const bool par = parallel && nested > 1;
  ++(par ? g_zlk_substvalues_paths.par : g_zlk_substvalues_paths.seq);
  std::vector<t_itemjob> jobs;
  jobs.reserve(nested);
  t_polygroup group(par);
  for (t_item& it : items) {
    if (substituted(*it.cell))
      jobs.emplace_back(ctx, &it, &X, parallel);
    else
      it.sub = *it.cell;  // holds none of them: read as it is
  }
  for (t_itemjob& j : jobs) group.add(j);
  group.finish();
  // Horner's scheme from the top down, on the calling thread
  coef acc = coef_zero();
  for (t_item& it : items) {
    acc = addcoef(acc, it.own ? it.sub : copycoef(it.sub));
    const uint32_t k = (uint32_t)(it.step < 0 ? -it.step : it.step);
    if (k == 0) continue;
    if (it.step < 0) {
      acc = polsubst_divpower(ctx, acc, w, k);
      continue;
    }
    acc = zlk_mulcoef(acc, 0, k == 1 ? w : cache.get(k), 1);
  }
  return acc;
}

}  // namespace

coef polr_substser_values(t_cctx* ctx, coef const* P, const t_substvalues& X, bool parallel) {
  if (!is_polynomial(*P)) {
    if (coef_rec(*P).idflag == IDF_CONSTANTE) return copycoef(*P);  // holds no variable
    if (P->flag == BH_DIVISOR) {
      // both parts, then their quotient, as one substitution does
      const divisor& d = coef2div(*P);
      coef den = polr_substser_values(ctx, &cdiv_den(d), X, parallel);
      coef num = zlk_errorflag() ? coef_zero() : polr_substser_values(ctx, &cdiv_num(d), X, parallel);
      if (zlk_errorflag()) {
        annulcoef(&num);
        annulcoef(&den);
        return coef_zero();
      }
      return cdiv_quotient(ctx, num, den);
    }
    if (is_leaf(*P, X)) return coef_rec(*P).substser_tabvar(ctx, P, X.vartab, X.valtab, parallel);
    zlk_runerror(ctx, 516, "substser_tabvar", coef_kindword(P->flag));
    return coef_zero();
  }
  t_variable* p = var_of(*P);
  const int k = X.find(p);
  if (k >= 0) return substitute_level(ctx, P, *X.values[k], X, parallel);
  if (!may_hold(ctx, *P, X)) return copycoef(*P);
  // a level above the variables of X: its cells substituted, its powers kept
  coef r = coef_zero();
  for (auto& [d, cell] : cells_of(*P)) {
    coef sub = polr_substser_values(ctx, cell, X, parallel);
    if (zlk_iszero(sub)) continue;
    r = addcoef(r, d ? zlk_mulcoef(sub, 0, monomial(p, d), 0, {.par = 0}) : sub);
  }
  return r;
}
