// Handle base of every univariate polynomial class P (the numeric ones, the
// recursive series polynomials): P's first field is its variable.
#pragma once
#include <cstdint>
#include "coef/coefutil.h"

class t_variable;

template <class P>
class t_polr {
 public:
  // P is standard-layout with the variable first: the handle's address is the
  // variable's.
  t_variable* getvar() const { return *reinterpret_cast<t_variable* const*>(this); }
  // Numeric terms below every coefficient, for the classes whose coefficients
  // are whole cells.
  uint32_t count() const {
    uint32_t n = 0;
    for (auto it = static_cast<const P*>(this)->getiter(); it.end(); it.next()) n += coeffs_count(it.getcoef());
    return n;
  }
};
