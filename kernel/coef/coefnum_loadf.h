// The formatted-file reading entry of the number kinds: one term of a formatted
// series file, after the reader has taken the term's kind code.
#pragma once
#include <cstdio>
#include "coef/coefnum_valueops.h"
#include "coef/savefcoef_exp.h"

// Reads the n exponents into exps, then the number with the value type's
// loadFcoef. ok tells whether both reads succeeded; the normalised value is
// returned also after a failed number read (the caller tests ok).
template <class T>
coef coefnum_loadF_coef(FILE* f, int n, int* exps, int* ok) {
  *ok = loadFcoef_exp(f, n, exps);
  if (!*ok) return coef_zero();
  T v{};
  allocate(v);
  *ok = loadFcoef(v, f);
  return move2coef(v);
}
