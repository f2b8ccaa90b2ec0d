// The leading-term and pseudo-division steps of sparse and dense polynomials,
// through which the multivariate pseudo-division walks a dividend level by
// level. Both forms take one path from their leading term (degree, coefficient).
#include "coef/coefvtable.h"
#include "runtime/containers/containers.h"
#include "series/division/polydiv.h"
#include "series/recpoly/polplein.h"
#include "series/recpoly/polynome.h"

namespace {

// Position of v in vars from s, or -1.
int64_t position(const t_basicvector<t_variable const*>& vars, const t_variable* v, uint64_t s) {
  for (uint64_t i = s; i < vars.getsize(); ++i)
    if (vars[i] == v) return (int64_t)i;
  return -1;
}

// The leading term of P in v: degree deg, coefficient *t.
struct t_lead {
  const t_variable* v;
  int deg;
  coef* t;
};

// In normal form the highest cell of a dense polynomial is never zero, and the
// last term of a sparse one has the highest degree.
t_lead lead_of(const coef* P) {
  if (P->flag == BH_POLP) {
    const polplein& p = coef2polp(*P);
    return {p.var, p.degreemax, const_cast<coef*>(p.getcoef(p.degreemax))};
  }
  const polynome& p = coef2poly(*P);
  terme* t = p.getrootterm();
  while (t && t->next) t = t->next;
  return {p.getvar(), t->deg, &t->c};
}

void leadingterm(coef const* P, t_basicvector<t_variable const*> const& V, t_basicvector<int>& E, coef const*& out) {
  const t_lead l = lead_of(P);
  const int64_t i = position(V, l.v, 0);
  // a variable outside the list makes the whole polynomial the coefficient
  if (i < 0) {
    out = P;
    return;
  }
  E[i] = l.deg;
  coef_rec(*l.t).leadingterm_setcoefexpo(l.t, V, E, out);
}

bool pseudo_div_rec(coef* P, coef* a, coef* b, t_basicvector<t_variable const*> const& V, t_basicvector<int> const& E,
                    t_basicvector<int>& E2, coef*& out, int s) {
  const t_lead l = lead_of(P);
  const int64_t e = position(V, l.v, (uint64_t)s);
  if (e < 0) {
    // not a listed variable: P stands as a number would
    out = P;
    for (uint64_t i = s; i < E.getsize(); ++i)
      if (E[i] != 0) return false;
    return true;
  }
  for (int64_t i = s; i < e; ++i)
    if (E[i] != 0) {
      out = P;
      return false;
    }
  E2[e] = l.deg - E[e];
  bool r;
  if (l.deg < E[e]) {
    out = l.t;
    r = false;
  } else {
    r = coef_rec(*l.t).pseudo_div_rec(l.t, a, b, V, E, E2, out, (int)e + 1);
  }
  // a term not divisible leaves with its own exponent
  if (!r) E2[e] = l.deg;
  return r;
}

}  // namespace

void polr_leadingterm_setcoefexpo(coef const* P, t_basicvector<t_variable const*> const& V, t_basicvector<int>& E,
                                  coef const*& out) {
  leadingterm(P, V, E, out);
}

bool polr_pseudo_div_rec(coef* P, coef* a, coef* b, t_basicvector<t_variable const*> const& V,
                         t_basicvector<int> const& E, t_basicvector<int>& E2, coef*& out, int s) {
  return pseudo_div_rec(P, a, b, V, E, E2, out, s);
}
