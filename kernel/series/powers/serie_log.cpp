// Natural logarithm of series: log(a0) plus the series of log(1 + u) summed
// with truncated products, so that it keeps whatever truncation the context
// has (by variable, by total degree, by monomials) as the products do.
#include "series/powers/serie_log.h"
#include <algorithm>
#include <vector>
#include "series/fractions/fraction.h"
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/recpoly/polplein.h"
#include "series/recpoly/polynome.h"
#include "series/trunc/troncature.h"
#include "series/trunc/troncwork.h"
#include "series/recpoly/exponents.h"

namespace {

// The coefficient of degree 0 in every variable: a number, or null when it is
// zero or not a number.
const coef* constant_term(const coef& c) {
  switch (c.flag) {
    case BH_POLY:
      for (const terme* t = coef2poly(c).getrootterm(); t; t = t->next)
        if (t->deg == 0) return constant_term(t->c);
      return nullptr;
    case BH_POLP: {
      const polplein& p = coef2polp(c);
      return p.getlen() && p.degreemin <= 0 && p.degreemax >= 0 ? constant_term(*p.getcoef(0)) : nullptr;
    }
    default: return coef_rec(c).idflag == IDF_CONSTANTE ? &c : nullptr;
  }
}

// Whether the truncation cuts the powers of u: every term of u (zero
// constant term) has a positive degree in a truncated variable and none a
// negative one. untruncated names a variable of a term that has none.
enum class t_cut { yes, no, untruncated };
t_cut truncation_cuts(t_cctx* ctx, const coef& c, bool cut, const t_variable*& untruncated, const t_variable* last) {
  auto level = [&](t_variable* v, int d, const coef& cell) {
    const bool truncated = ctx->isTruncatedVariable(v);
    if (truncated && d < 0) return t_cut::no;
    return truncation_cuts(ctx, cell, cut || (truncated && d > 0), untruncated, d ? v : last);
  };
  switch (c.flag) {
    case BH_ZERO: return t_cut::yes;
    case BH_POLY:
      for (const terme* t = coef2poly(c).getrootterm(); t; t = t->next) {
        const t_cut r = level(coef2poly(c).getvar(), t->deg, t->c);
        if (r != t_cut::yes) return r;
      }
      return t_cut::yes;
    case BH_POLP: {
      const polplein& p = coef2polp(c);
      for (int d = p.degreemin; p.getlen() && d <= p.degreemax; ++d) {
        if (zlk_iszero(*p.getcoef(d))) continue;
        const t_cut r = level(p.var, d, *p.getcoef(d));
        if (r != t_cut::yes) return r;
      }
      return t_cut::yes;
    }
    default:
      // a fraction free of the truncated variables is a coefficient as a number is
      if (coef_rec(c).idflag != IDF_CONSTANTE &&
          (c.flag != BH_DIVISOR || coef_hasvartronc(ctx, &cdiv_num(coef2div(c))) ||
           coef_hasvartronc(ctx, &cdiv_den(coef2div(c)))))
        return t_cut::no;
      if (cut) return t_cut::yes;
      untruncated = last;
      return last ? t_cut::untruncated : t_cut::no;
  }
}

// The variables of the sparse and dense levels of c.
std::vector<const t_variable*> serie_log_variables(const coef& c) {
  std::vector<const t_variable*> vars;
  auto walk = [&](auto& self, const coef& x) -> void {
    auto see = [&](const t_variable* v) {
      if (std::find(vars.begin(), vars.end(), v) == vars.end()) vars.push_back(v);
    };
    if (x.flag == BH_POLY) {
      see(coef2poly(x).getvar());
      for (const terme* t = coef2poly(x).getrootterm(); t; t = t->next) self(self, t->c);
    } else if (x.flag == BH_POLP) {
      const polplein& p = coef2polp(x);
      see(p.var);
      for (int d = p.degreemin; p.getlen() && d <= p.degreemax; ++d) self(self, *p.getcoef(d));
    }
  };
  walk(walk, c);
  return vars;
}

}  // namespace

coef serie_log_coef(t_cctx* ctx, coef* c, int keep) {
  // what the sum holds goes on return, and when memory is refused (error 436)
  t_coef_owned s(takecoef(c, keep));
  const coef* a0 = constant_term(s.get());
  if (!a0 || zlk_iszero(*a0)) {
    zlk_runerror(ctx, 1561);
    return coef_zero();
  }
  t_coef_owned a(copycoef(*a0));
  // u = s/a0 - 1, whole: under a budget below 0 the truncation would cut the
  // constant term the logarithm is taken of
  t_coef_owned inv(divcoef(ctx, *ctx->get1(), 1, a.get(), 1));
  t_coef_owned u(zlk_mulcoef(ctx, s.take(), 0, inv.take(), 0, {.truncate = false}));
  coef m1 = coef_creenumlong_init(ctx, -1);
  u.reset(zlk_addcoef(ctx, u.take(), 0, m1, 0));
  const t_variable* untruncated = nullptr;
  const t_cut cut = zlk_errorflag() ? t_cut::no : truncation_cuts(ctx, u.get(), false, untruncated, nullptr);
  if (cut != t_cut::yes) {
    if (!zlk_errorflag()) {
      if (cut == t_cut::untruncated) runerror_nottruncated(ctx, untruncated);
      else zlk_runerror(ctx, 1561);
    }
    return coef_zero();
  }
  // The sum reaches the truncation's degree in each truncated variable: a
  // degree whose dense span no memory holds is refused before the first
  // product (as a quotient or an exponential of the same bound is), rather
  // than summed term by term for as long as it would take.
  if (const t_troncwork* w = ctx->getTroncwork()) {
    for (const t_variable* v : serie_log_variables(u.get())) {
      if (!ctx->isTruncatedVariable(v)) continue;
      if (!zlk_densespan_fits(0, w->getnivh(v), sizeof(coef))) return coef_zero();
    }
  }
  // log(1) is exactly 0: an exact series stays exact
  t_coef_owned r(coef_rec(a.get()).cmp_egal_1(&a.get()) ? coef_zero() : coef_rec(a.get()).log(ctx, &a.get(), 1));
  a.reset(coef_zero());
  // u^k has a truncated degree k at least: the sum ends
  t_coef_owned power(copycoef(u.get()));
  for (int k = 1; !zlk_iszero(power.get()) && !zlk_errorflag(); ++k) {
    t_coef_owned p(copycoef(power.get()));
    coef d = coef_creenumden_init(k % 2 ? 1 : -1, k);
    coef term = zlk_mulcoef(ctx, p.take(), 0, d, 0);
    r.reset(zlk_addcoef(ctx, r.take(), 0, term, 0));
    power.reset(zlk_mulcoef(ctx, power.take(), 0, u.get(), 1));
  }
  if (zlk_errorflag()) return coef_zero();
  // log(a0) is a term of degree 0 too, which a budget below 0 drops
  if (const t_troncwork* w = ctx->getTroncwork();
      w && std::any_of(w->getniv(), w->getniv() + w->getsizeniv(), [](int b) { return b < 0; }))
    zlk_tronc_cutexact(ctx, w, r.get());
  return r.take();
}
