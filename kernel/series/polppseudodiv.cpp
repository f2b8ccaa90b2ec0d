// The leading-term and pseudo-division steps of dense polynomials, through which
// the multivariate pseudo-division walks a dividend level by level.
#include "coef/coefvtable.h"
#include "runtime/zlk_vector.h"
#include "series/polpdiv.h"
#include "series/polplein.h"

namespace {

// Position of v in vars from s, or -1.
int64_t position(const t_basicvector<t_variable const*>& vars, const t_variable* v, uint64_t s) {
  for (uint64_t i = s; i < vars.getsize(); ++i)
    if (vars[i] == v) return (int64_t)i;
  return -1;
}

}  // namespace

// In normal form the highest cell is never zero: it is the leading one.
void polplein_leadingterm_setcoefexpo(coef const* P, t_basicvector<t_variable const*> const& V,
                                      t_basicvector<int>& E, coef const*& out) {
  const polplein& p = coef2polp(*P);
  const int64_t i = position(V, p.var, 0);
  if (i < 0) {
    out = P;
    return;
  }
  E[i] = p.degreemax;
  const coef* t = p.getcoef(p.degreemax);
  coef_rec(*t).leadingterm_setcoefexpo(t, V, E, out);
}

bool polplein_pseudo_div_rec(coef* P, coef* a, coef* b, t_basicvector<t_variable const*> const& V,
                             t_basicvector<int> const& E, t_basicvector<int>& E2, coef*& out, int s) {
  polplein& p = coef2polp(*P);
  const int64_t e = position(V, p.var, (uint64_t)s);
  if (e < 0) {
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
  const int deg = p.degreemax;
  coef* t = p.getcoef(deg);
  E2[e] = deg - E[e];
  bool r;
  if (deg < E[e]) {
    out = t;
    r = false;
  } else {
    r = coef_rec(*t).pseudo_div_rec(t, a, b, V, E, E2, out, (int)e + 1);
  }
  if (!r) E2[e] = deg;
  return r;
}
