// One-operand queries of the numeric polynomial kinds: the count of non-zero
// numbers, the statistics of numbers and bytes, the canonical form for the
// representation mode, the number kind a polynomial is over, and the part
// carrying given multiples of angular variables.
#pragma once
#include <cmath>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_elem.h"
#include "polynomials/polr_monomial.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/recpoly.h"

// Non-zero numbers (a NaN counts, an interval is zero only as [0, 0]).
template <class P>
inline unsigned polrimm_count(const P& p) {
  unsigned n = 0;
  for (auto it = p.getiter(); it.end(); it.next())
    if (!zlk_iszero(*it.getcoef())) ++n;
  return n;
}
template <class P>
inline unsigned polrimm_count_coef(const coef* c) {
  return polrimm_count(coef2type<P>(*c));
}

// Counter 1: non-zero numbers; counter 4: the cells or nodes and the numbers'
// own storage (zero numbers included). Counters 2 and 3 are not touched.
template <class P>
inline void polrd_statcoef(const coef* c, t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes) {
  const P& p = coef2type<P>(*c);
  *bytes += (t_statcount)p.getlen() * (t_statcount)sizeof(typename P::elem_t);
  for (auto it = p.getiter(); it.end(); it.next()) statcoef(*it.getcoef(), n1, n2, n3, bytes);
}
template <class P>
inline void polrs_statcoef(const coef* c, t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes) {
  for (auto* t = coef2type<P>(*c).getrootterm(); t; t = t->next) {
    statcoef(t->c, n1, n2, n3, bytes);
    *bytes += (t_statcount)sizeof(*t);
  }
}

// The ord slot: the polynomial taken out of c (left empty under its kind),
// normalised into a cell, then put in the form of the thread's representation
// mode. A series made in POLPV or POLYV and read in POLY or POLP takes the
// same terms as a series polynomial of that mode.
template <class P>
inline coef polr_ord_coef(coef* c) {
  P p;
  ord(p, coef2type<P>(*c));
  t_cctx* x = t_cctx::getLocalCctx();
  if (const int leaf = mode_getcoefflag(x); ordoncoef_leaves_follow_mode() && (leaf == BH_POLY || leaf == BH_POLP)) {
    coef s = coef_zero();
    try {
      polr_convert_to_coef(s, p);
    } catch (...) {
      clear(p);  // taken from the cell: it goes with the refusal (error 436)
      throw;
    }
    clear(p);
    return ordonneran(x, s);
  }
  coef r = move2coef(p);
  int keep = 0;
  try {
    coef_rec(r).modeconvert(&r, keep, t_cctx::getLocalCctx()->getMode());
  } catch (...) {
    annulcoef(&r);  // the other form refused its memory (error 436): r is whole
    throw;
  }
  return r;
}
template <class P>
inline coef polrd_ord_coef(coef* c) {
  return polr_ord_coef<P>(c);
}
template <class P>
inline coef polrs_ord_coef(coef* c) {
  return polr_ord_coef<P>(c);
}

// The ring flag of the element's number kind, whatever the values.
template <int K>
inline void polrimm_getring_coef(const coef*, bool* flags) {
  flags[K] = true;
}

// The angular-extraction entry: the term of the polynomial's variable v whose
// degree settles the request on v (negated when the request names v's
// conjugate), kept with its power; every other request must ask for 0, a NaN
// does not. Without a request on v the whole polynomial, or zero.
template <class P>
inline coef polrimm_cherchecoef_ang_coef(coef* c, list_varval* l, int keep) {
  P& p = coef2type<P>(*c);
  t_variable* v = p.getvar();
  const list_varval* e = varconj_in_listvarval(v, l);
  bool rest_zero = true;
  for (const list_varval* q = l; q; q = q->next)
    if (q != e && !(q->value[0] == 0.0)) rest_zero = false;
  coef r = coef_zero();
  if (!e && rest_zero) return takecoef(c, keep);
  if (e && rest_zero) {
    const double w = std::trunc(e->variable == v ? e->value[0] : -e->value[0]);
    if (w >= -2147483648.0 && w <= 2147483647.0) {
      const int m = (int)w;
      if (auto* x = p.getcoefcheck(m); x && !zlk_iszero(*x)) {
        if (m == 0) {
          r = polr_bridge_detail::num2coef(*x, true);
        } else {
          typename P::elem_t e;
          polr_copyelem(e, *x);
          P q;
          q.init_set(e, v, m);
          r = move2coef(q);
        }
      }
    }
  }
  dropcoef(c, keep);
  return r;
}
