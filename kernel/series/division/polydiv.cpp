// Exact and Euclidean division of sparse recursive polynomials. Division by a
// polynomial runs on the dense form, whose kernels walk degrees by position.
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/ordoncoef.h"
#include "series/recpoly/polplein.h"
#include "series/arith/polyarith.h"
#include "series/division/polydiv.h"
#include "series/recpoly/polynome.h"
#include "series/recpoly/exponents.h"
#include "series/fractions/fraction.h"

namespace {
}  // namespace

void poly_division_exact(t_cctx* ctx, coef* a, coef const* b) {
  for (terme* t = coef2poly(*a).getrootterm(); t; t = t->next)
    if (!zlk_iszero(t->c)) coef_rec(t->c).division_exact[coef_col(*b)](ctx, &t->c, b);
  coef2poly(*a).resettotalterm();
  supzero_poly(*a);
}

// The divisor, or the dividend at an inner level, is a polynomial: both go
// dense, the dense exact division applies, and the quotient comes back sparse.
void poly_division_exact_poly(t_cctx* ctx, coef* a, coef const* b) {
  coef B = *b;
  creutoplein(&B, 1);
  // the divisor's dense copy goes when memory is refused (error 436)
  t_coef_owned held(B);
  creutoplein(a, 0);
  coef_rec(*a).division_exact[coef_col(B)](ctx, a, &held.get());
  held.reset(coef_zero());
  pleintocreu(a, 0);
}

// In a private dense context, as the Euclidean division is defined there.
coef poly_division_euclid(t_cctx* ctx, coef const* a, coef const* b, coef* rem) {
  t_cctx local;
  local.pushandcopyLocalCctx(ctx);
  local.setMode(3);
  coef A = ordoncoef(&local, copycoef(*a)), B = ordoncoef(&local, copycoef(*b));
  creutoplein(&A, 0);
  creutoplein(&B, 0);
  coef r = coef_zero();
  coef q = coef_rec(A).division_euclid[coef_col(B)](&local, &A, &B, &r);
  annulcoef(&A);
  annulcoef(&B);
  local.popLocalCctx();
  pleintocreu(&q, 0);
  pleintocreu(&r, 0);
  q = ordoncoef(ctx, q);
  r = ordoncoef(ctx, r);
  if (rem) *rem = r;
  else annulcoef(&r);
  return q;
}

namespace {
// d*c for a kept coefficient c.
coef times_degree(t_cctx* ctx, coef& c, int d) {
  coef k = coef_creenum_init(d);
  coef r = coef_rec(c).mulnotr[coef_col(k)](ctx, &c, 1, &k, 0, 0);
  return r;
}
}  // namespace

coef poly_der_partielle_rec_coef(t_cctx* ctx, coef* c, int keep, t_variable* v) {
  polynome& P = coef2poly(*c);
  t_variable* p = P.getvar();
  const int o = ctx->compareOrder(v, p);
  if (o < 0 && (!cdiv_anymade() || !cdiv_holdsfraction(*c))) {
    // P does not depend on v (a fraction below it may, whatever the order)
    if (!keep) annulcoef(c);
    return coef_zero();
  }
  // every power of v one lower: refused when the lowest is -2^31
  if (o == 0 && !zlk_exponents_fit((int64_t)P.getrootterm()->deg - 1, P.getsafedegreemax())) {
    if (!keep) annulcoef(c);
    return coef_zero();
  }
  coef r = coef_zero();
  terme* last = nullptr;
  // the term not placed yet
  coef d = coef_zero();
  try {
    for (terme* t = P.getrootterm(); t; t = t->next) {
      int deg = t->deg;
      if (o == 0) {
        if (deg == 0) continue;
        d = times_degree(ctx, t->c, deg);
        --deg;
      } else {
        d = coef_rec(t->c).der_partielle_rec(ctx, &t->c, 1, v);
      }
      if (zlk_iszero(d)) continue;
      if (!last) {
        r.flag = BH_POLY;
        coef2poly(r).init_set(p, deg, 0);
      }
      last = coef2poly(r).insertnext(deg, last);
      last->c = d;
      d = coef_zero();
      coef2poly(r).setdegreemax(deg);
    }
  } catch (...) {
    // memory refused (error 436): the terms made, the one in hand and the
    // operand handed over go
    annulcoef(&d);
    if (last) annulcoef(&r);
    if (!keep) annulcoef(c);
    throw;
  }
  if (!keep) annulcoef(c);
  if (zlk_iszero(r)) return r;
  supzero_poly(r);
  // a leaf derived may leave a number
  zlk_numleaves_normal(ctx, r);
  return r;
}

// The dense form: each cell derived, or times its degree and one degree lower
// when v is the polynomial's own variable.
coef polp_der_partielle_rec_coef(t_cctx* ctx, coef* c, int keep, t_variable* v) {
  polplein& P = coef2polp(*c);
  const int o = ctx->compareOrder(v, P.var);
  if (o < 0 && (!cdiv_anymade() || !cdiv_holdsfraction(*c))) {
    // P does not depend on v (a fraction below it may, whatever the order)
    if (!keep) annulcoef(c);
    return coef_zero();
  }
  const int shift = o == 0 ? 1 : 0;
  if (!zlk_exponents_fit((int64_t)P.degreemin - shift, P.degreemax)) {
    if (!keep) annulcoef(c);
    return coef_zero();
  }
  coef r = coef_zero();
  polplein_allocate(&r, P.degreemin - shift, P.degreemax - shift, P.var);
  for (int d : zlk_degrees(P.degreemin, P.degreemax)) {
    coef* cell = P.getcoef(d);
    if (zlk_iszero(*cell) || (o == 0 && d == 0)) continue;
    *coef2polp(r).getcoef(d - shift) =
        o == 0 ? times_degree(ctx, *cell, d) : coef_rec(*cell).der_partielle_rec(ctx, cell, 1, v);
  }
  if (!keep) annulcoef(c);
  r = polplein_supzero(r, 0);
  zlk_numleaves_normal(ctx, r);
  return r;
}
