// Euclidean and exact division where a numeric polynomial meets a series
// polynomial or a number: each entry rebuilds the numeric polynomial in the
// series form and dispatches again on the same row, so that the series
// polynomials and the numbers divide and decide the variable order. And the
// two division kernels of dense GMP-integer polynomials.
#pragma once
#include <gmp.h>
#include <cassert>
#include "coef/coefutil.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polrd.h"
#include "runtime/containers/containers.h"

class t_cctx;

// Q, R = A / B over the integers; the division goes on while B's leading
// coefficient divides the current one, so R may keep a degree >= deg B.
// Q and R are empty on entry; B is not zero and no stored degree is negative.
template <class P>
void polrdimm_div_euclid_same(t_cctx* ctx, const P& a, const P& b, P& q, P& r);
// Whether B divides A exactly over the integers; Q receives the quotient, or
// a partial one when false (the caller releases it in both cases).
template <class P>
bool polrdimm_try_div_exact_same(t_cctx* ctx, const P& a, const P& b, P& q);

// The innermost step of the multivariate division with remainder: whether the
// leading term of a (a polynomial of class P), in every variable of vars from
// position level on, is divisible by B's leading term of exponents degB.
// degA receives the quotient term's exponent at a's variable (the dividend's
// own exponent when not divisible); lc either points on at its scratch cell,
// which receives the leading number, or is aimed at a itself when B's term
// has a variable a's level skipped. top and rem are not read.
namespace polr_division_detail {
// The highest degree and its number: the top cell, or the last node.
template <class P>
auto& leading(const P& p, int& d) {
  if constexpr (polr_isdense<P>) {
    d = p.getdegreemax();
    return *const_cast<P&>(p).getcoef(d);
  } else {
    auto* t = p.getrootterm();
    while (t->next) t = t->next;
    d = t->deg;
    return t->c;
  }
}
template <class P>
bool pseudo_div_step(coef* a, const t_basicvector<const t_variable*>& vars, const t_basicvector<int>& degB,
                     t_basicvector<int>& degA, coef*& lc, int level) {
  const P& p = coef2type<P>(*a);
  const uint64_t n = vars.getsize();
  uint64_t j = (uint64_t)level;
  while (j < n && vars[j] != p.getvar()) ++j;
  // the caller's list holds every variable of both operands
  assert(j < n);
  if (j >= n) {
    lc = a;
    return false;
  }
  for (uint64_t i = (uint64_t)level; i < j; ++i)
    if (degB[i] != 0) {
      lc = a;
      return false;
    }
  int d = 0;
  auto& top = leading(p, d);
  degA[j] = d - degB[j];
  bool ok = d >= degB[j];
  for (uint64_t k = j + 1; ok && k < n; ++k) ok = degB[k] == 0;
  *lc = polr_bridge_detail::num2coef(top, true);
  if (!ok) degA[j] = d;
  return ok;
}
}  // namespace polr_division_detail
template <class P>
bool polrdimm_pseudo_div_rec_coef(coef* a, coef*, coef*, const t_basicvector<const t_variable*>& vars,
                                  const t_basicvector<int>& degB, t_basicvector<int>& degA, coef*& lc, int level) {
  return polr_division_detail::pseudo_div_step<P>(a, vars, degB, degA, lc, level);
}
template <class P>
bool polrsimm_pseudo_div_rec_coef(coef* a, coef*, coef*, const t_basicvector<const t_variable*>& vars,
                                  const t_basicvector<int>& degB, t_basicvector<int>& degA, coef*& lc, int level) {
  return polr_division_detail::pseudo_div_step<P>(a, vars, degB, degA, lc, level);
}

// The table entries; P names the numeric operand's class.
template <class P>
coef polrdimm_division_euclid_polrdimm_polp_coef(t_cctx* ctx, const coef* a, const coef* b, coef* r);
template <class P>
coef polrdimm_division_euclid_polp_polrdimm_coef(t_cctx* ctx, const coef* a, const coef* b, coef* r);
template <class P>
void polrdimm_division_exact_polrdimm_polp_coef(t_cctx* ctx, coef* a, const coef* b);
template <class P>
void polrdimm_division_exact_polp_polrdimm_coef(t_cctx* ctx, coef* a, const coef* b);
template <class P>
coef polrdimm_div_polrdimm_polp_coef(t_cctx* ctx, coef* a, int keepa, coef* b, int keepb);

// Start-up: the cells of the dense kinds and of the sparse GMP-integer kind.
void zlk_polr_division_vtable_init_dense();
void zlk_polr_division_vtable_init_sparse();
