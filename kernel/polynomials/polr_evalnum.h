// Numeric evaluation of the numeric polynomials: the variable replaced by the
// value the caller bound to it, or by its linked series' value, times a factor.
// Powers of the value are built from one another: one product per
// consecutive degree, one power per gap.
#pragma once
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "polynomials/polr_bridge.h"
#include "runtime/objects/objects.h"
#include "series/eval/eval.h"
#include "series/powers/powers.h"

template <class P>
coef polrimm_evalcoef_num_coef(t_cctx* ctx, coef const* c, list_varcoef const* values, list_varcoef const* links,
                               coef const* factor) {
  constexpr t_mulhow whole = {.convert = false, .truncate = false};
  const P& p = coef2type<P>(*c);
  t_variable* x = p.getvar();
  auto number = [](const auto& e) { return polr_bridge_detail::num2coef(const_cast<typename P::elem_t&>(e), true); };
  coef r = coef_zero();
  if (const list_varcoef* cell = listvarcoef_find(values, x)) {
    coef& v = const_cast<coef&>(cell->value);
    coef a = copycoef(*factor);
    int e = 0;
    for (auto it = p.getiter(); it.end(); it.next()) {
      const int d = it.getdegree();
      coef k = number(*it.getcoef());
      // a gap past 32 bits (two exponents up to 2^32 - 1 apart): from the factor
      const int64_t gap = (int64_t)d - e;
      if (gap == 1) a = zlk_mulcoef(ctx, a, 0, v, 1, whole);
      else if (gap <= INT32_MAX) a = zlk_mulcoef(ctx, a, 0, puissance(copycoef(v), (int)gap), 0, whole);
      else annulcoef(&a), a = zlk_mulcoef(ctx, copycoef(*factor), 0, puissance(copycoef(v), d), 0, whole);
      zlk_fmacoef_par(ctx, &r, k, 0, a, 1, 0);
      e = d;
    }
    annulcoef(&a);
    return r;
  }
  if (x->gettype() != t_variable::ekind_linked || link_checkdepcoef(x, links) != 1)
    return zlk_mulcoef(ctx, *c, 1, *factor, 1, whole);
  coef w = evalcoef_num_link(ctx, x, links);
  for (auto it = p.getiter(); it.end(); it.next()) {
    const int d = it.getdegree();
    coef t = zlk_mulcoef(ctx, number(*it.getcoef()), 0, *factor, 1, whole);
    if (d == 0) {
      r = addcoef(ctx, r, t);
    } else {
      coef pw = puissance(copycoef(w), d);
      zlk_fmacoef_par(ctx, &r, t, 0, pw, 0, 0);
    }
  }
  annulcoef(&w);
  return r;
}

// The value at 1 of a dense GMP-integer polynomial: the sum of its cells.
template <class P>
void polrimm_eval1(__mpz_struct* result, const P& p) {
  mpz_set_ui(result, 0);
  for (auto it = p.getiter(); it.end(); it.next()) mpz_add(result, result, *it.getcoef());
}
