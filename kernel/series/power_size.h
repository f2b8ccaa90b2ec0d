// A bound on the memory a power of a series takes, drawn before its first
// product: the products and the recurrence would otherwise compute for minutes
// before memory runs out.
#pragma once
#include "runtime/coef.h"

class t_cctx;

// Whether x^n, bounded from above, fits in the memory the process may have;
// otherwise run-time error 375 with the bound in bytes. The terms are at most
// the multisets of n among x's terms and, variable by variable, the sums of n
// of x's exponents (on the lattice of their differences, within the truncation
// in force); an exact number of the power is at most (D |x|_1)^n / D^n, D the
// common denominator of x's numbers and |x|_1 the sum of their moduli. A
// number whose size is not known (blocks, numeric polynomials) counts as one
// cell.
bool zlk_power_sizefits(t_cctx* ctx, const coef& x, unsigned int n);

// The bound itself: the terms, the bits of the numerator and of the
// denominator of each part of an exact number (0 for other numbers) and the
// bytes; all 0 for what it does not bound (a number, a term, n below 2).
struct t_power_sizebound {
  double terms = 0, numeratorbits = 0, denominatorbits = 0, bytes = 0;
};
t_power_sizebound zlk_power_sizebound(t_cctx* ctx, const coef& x, unsigned int n);
