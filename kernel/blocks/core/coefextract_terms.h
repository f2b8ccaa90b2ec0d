// The terms of a recursive polynomial as the extraction walks read them.
#pragma once
#include "series/recpoly/recpoly.h"

// g(coefficient, degree) on each term of a sparse or dense polynomial in
// ascending degree, the zero cells of a dense one included, until g says false.
template <class G>
void polr_each_term(const coef& c, G g) {
  if (c.flag == BH_POLY) {
    for (const terme* t = coef2poly(c).getrootterm(); t; t = t->next)
      if (!g(const_cast<coef*>(&t->c), t->deg)) return;
  } else {
    const polplein& p = coef2type<polplein>(c);
    if (p.cells) for (int d : zlk_degrees(p.degreemin, p.degreemax))
      if (!g(const_cast<coef*>(p.getcoef(d)), d)) return;
  }
}
