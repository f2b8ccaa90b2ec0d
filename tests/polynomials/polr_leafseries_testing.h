// Series of the leaf modes compared node for node: the same kind at every
// node and leaf, the same degrees, every number equal. With by_value, exact
// numbers are compared by their values: a sum in place keeps a fraction's
// kind when it becomes whole.
#pragma once
#include "coef/coefutil.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/recpoly.h"

inline bool polr_exact_number(const coef& c) { return c.flag == BH_INTMP || c.flag == BH_RATMP; }

inline bool polr_same_series(const coef& a, const coef& b, bool by_value = false) {
  if (by_value && polr_exact_number(a) && polr_exact_number(b)) return egal_t_coef(a, b);
  if (a.flag != b.flag) return false;
  if (a.flag == BH_POLY) {
    const terme *s = coef2poly(a).getrootterm(), *t = coef2poly(b).getrootterm();
    if (coef2poly(a).getvar() != coef2poly(b).getvar()) return false;
    for (; s && t; s = s->next, t = t->next)
      if (s->deg != t->deg || !polr_same_series(s->c, t->c, by_value)) return false;
    return !s && !t;
  }
  if (a.flag == BH_POLP) {
    const polplein &p = coef2polp(a), &q = coef2polp(b);
    if (p.var != q.var || p.degreemin != q.degreemin || p.degreemax != q.degreemax) return false;
    for (int d = p.degreemin; d <= p.degreemax; ++d)
      if (!polr_same_series(*const_cast<polplein&>(p).getcoef(d), *const_cast<polplein&>(q).getcoef(d), by_value))
        return false;
    return true;
  }
  return egal_t_coef(a, b);
}
