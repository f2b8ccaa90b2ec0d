// Interpolation of tabulated real data: piecewise linear, piecewise quadratic,
// natural cubic spline, and piecewise Hermite/Newton polynomials of any order
// with derivatives at repeated abscissas.
#pragma once
#include <cstdint>

class t_vecnumdbl;

enum t_einterpol : int32_t {
  INTERPOL_LINEAR = 1,
  INTERPOL_QUADRATIC = 2,
  INTERPOL_SPLINE = 3,
  INTERPOL_HERMITE = 4,
};

// A new unnamed double vector of the values at every t[k], in t's order, or
// null after a run-time error: 143 (x and y differ in size), 228 (x or t
// empty), 388 (Hermite order below 1), 229 (too few points: 2 linear and
// spline, 3 quadratic, order + 1 Hermite), 1031 (unknown method), 734 (x not
// monotone for the linear, quadratic and Hermite methods; the spline sorts x).
// Outside the table each method goes on with its piece at the nearest end.
t_vecnumdbl* interpol(t_einterpol method, const t_vecnumdbl* x, const t_vecnumdbl* y, const t_vecnumdbl* t,
                      int order);

// Newton coefficients c[0..m] of the polynomial through (x[i], y[i]),
// i = 0 .. m. Within a run of equal consecutive abscissas the first y is the
// value and the next ones its successive derivatives.
void interherm(int m, const double* x, const double* y, double* c);
