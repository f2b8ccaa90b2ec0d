// The leading-term and pseudo-division steps of sparse polynomials, through which
// the multivariate pseudo-division walks a dividend level by level.
#include "coef/coefvtable.h"
#include "runtime/zlk_vector.h"
#include "series/polynome.h"

namespace {

terme* lastterm(const polynome& p) {
  terme* t = p.getrootterm();
  while (t && t->next) t = t->next;
  return t;
}

// Position of v in vars from s, or -1.
int64_t position(const t_basicvector<t_variable const*>& vars, const t_variable* v, uint64_t s) {
  for (uint64_t i = s; i < vars.getsize(); ++i)
    if (vars[i] == v) return (int64_t)i;
  return -1;
}

}  // namespace

void poly_leadingterm_setcoefexpo(coef const* P, t_basicvector<t_variable const*> const& V, t_basicvector<int>& E,
                                  coef const*& out) {
  const polynome& p = coef2poly(*P);
  int64_t i = position(V, p.getvar(), 0);
  // a variable outside the list makes the whole polynomial the coefficient
  if (i < 0) {
    out = P;
    return;
  }
  const terme* t = lastterm(p);
  E[i] = t->deg;
  coef_rec(t->c).leadingterm_setcoefexpo(&t->c, V, E, out);
}

bool poly_pseudo_div_rec(coef* P, coef* a, coef* b, t_basicvector<t_variable const*> const& V,
                         t_basicvector<int> const& E, t_basicvector<int>& E2, coef*& out, int s) {
  polynome& p = coef2poly(*P);
  int64_t e = position(V, p.getvar(), (uint64_t)s);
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
  terme* t = lastterm(p);
  const int deg = t->deg;
  E2[e] = deg - E[e];
  bool r;
  if (deg < E[e]) {
    out = &t->c;
    r = false;
  } else {
    r = coef_rec(t->c).pseudo_div_rec(&t->c, a, b, V, E, E2, out, (int)e + 1);
  }
  // a term not divisible leaves with its own exponent
  if (!r) E2[e] = deg;
  return r;
}
