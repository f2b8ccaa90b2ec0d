// Partial derivatives of the numeric polynomials: with respect to their own
// variable (every number times its degree, every degree one lower, the zero
// ends trimmed), with respect to any variable of the context's order (zero
// unless it is their own), and a leaf's share of the chain rule through a
// variable linked to a series. A derivative is never truncated and never
// leaves the polynomial's variable; a power -2^31 of it, which would go one
// lower, is run-time error 705 and an empty result.
#pragma once
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_intops.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/recpoly.h"
#include "series/values/values.h"

// Dense, in place: the cells stay where they are, only the range moves down.
template <class P, class T, class A>
inline void polr_der_partielle_inplace(t_polrd_base<P, T, A>& p) {
  if (zlk_iszero(p)) return;
  if (!zlk_exponents_fit((int64_t)p.getdegreemin() - 1, p.getdegreemax())) return p.clear();
  for (auto it = p.getiter(); it.end(); it.next()) polr_mulint(*it.getcoef(), it.getdegree());
  p.setdegreemin(p.getdegreemin() - 1);
  p.setdegreemax(p.getdegreemax() - 1);
  p.remove0();
}
// Sparse, in place: the former constant term and every product that
// vanishes lose their node.
template <class P, class C, class T, class A>
inline void polr_der_partielle_inplace(t_polrs_base<P, C, T, A>& p) {
  if (zlk_iszero(p)) return;
  if (!zlk_exponents_fit((int64_t)p.getrootterm()->deg - 1, p.getdegreemax())) return p.clear();
  for (T* t = p.getrootterm(); t; t = t->next) {
    polr_mulint(t->c, t->deg);
    --t->deg;
  }
  p.setdegreemax(p.getdegreemax() - 1);
  p.remove0();
}

// dest (empty) = the derivative of a copy of src.
template <class P>
inline void polr_der_partielle(P& dest, const P& src) {
  copy(dest, src);
  polr_der_partielle_inplace(dest);
}
// dest (empty) = the derivative of src, copied when keep, else src's storage
// taken over (src left empty). var is src's own variable: not consulted.
template <class P>
inline void polr_der_partielle(P& dest, P& src, int keep, t_variable*) {
  move_or_copy(dest, src, keep);
  polr_der_partielle_inplace(dest);
}

// The der_partielle entry: c is a polynomial in var itself.
template <class P>
coef polr_der_partielle_coef(coef* c, int keep, t_variable* var) {
  P d;
  polr_der_partielle(d, coef2type<P>(*c), keep, var);
  if (!keep) c->flag = BH_ZERO;
  return move2coef(d);
}

// dest = d src / dx for any x: zero unless x is src's own variable.
template <class P>
inline void polrimm_der_partielle_rec(t_cctx* ctx, P& dest, P& src, int keep, t_variable* x) {
  if (ctx->compareOrder(x, src.getvar()) == 0) {
    polr_der_partielle(dest, src, keep, x);
    return;
  }
  if (!keep) clear(src);
  dest.setempty();
}
template <class P>
coef polr_der_partielle_rec_coef(t_cctx* ctx, coef* c, int keep, t_variable* x) {
  if (!ctx) ctx = t_cctx::getLocalCctx();
  P d;
  polrimm_der_partielle_rec(ctx, d, coef2type<P>(*c), keep, x);
  if (!keep) c->flag = BH_ZERO;
  return move2coef(d);
}

// The chain rule through a variable u linked to a series: the accumulator of
// u's first list cell += (d p / du) * factor.
template <class P>
void polr_der_partielle_varserie(t_cctx* ctx, const P& p, coef factor, list_varserie* list) {
  t_variable* u = p.getvar();
  if (u->gettype() != t_variable::ekind_linked) return;
  list_varserie* l = list;
  while (l && l->variable != u) l = l->next;
  if (!l) return;
  P d;
  polr_der_partielle(d, p);
  coef dc = move2coef(d);
  zlk_fmacoef_par(ctx, &l->series->getcoef(), dc, 0, factor, 1, 0);
}
template <class P>
void polrimm_der_partielle_varserie_coef(t_cctx* ctx, coef* c, coef factor, int keep, list_varserie* list,
                                         t_variable*) {
  if (!ctx) ctx = t_cctx::getLocalCctx();
  coef f = copycoef(factor);
  polr_der_partielle_varserie(ctx, coef2type<P>(*c), f, list);
  annulcoef(&f);
  if (!keep) annulcoef(c);
}

template <class P>
inline void zlk_polr_vtable_init_deriv(int k) {
  t_coef_vtable& r = g_zlk_coef_vtable[k];
  r.der_partielle = &polr_der_partielle_coef<P>;
  r.der_partielle_rec = &polr_der_partielle_rec_coef<P>;
  r.der_partielle_varserie = &polrimm_der_partielle_varserie_coef<P>;
}
