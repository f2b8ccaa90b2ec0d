// One-operand queries of the numeric polynomial kinds: the count of non-zero
// numbers, the statistics of numbers and bytes, the canonical form for the
// representation mode, and the number kind a polynomial is over.
#pragma once
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "polynomials/polr_bridge.h"
#include "runtime/cctx.h"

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
// mode.
template <class P>
inline coef polr_ord_coef(coef* c) {
  P p;
  ord(p, coef2type<P>(*c));
  coef r = move2coef(p);
  int keep = 0;
  coef_rec(r).modeconvert(&r, keep, t_cctx::getLocalCctx()->getMode());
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
