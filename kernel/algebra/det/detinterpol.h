// Determinants of square arrays of series and numbers with exact coefficients
// (GMP integers, Gaussian integers, GMP rationals or complex GMP rationals) by
// evaluation and interpolation: the degree of the determinant is bounded in
// every variable and in total, every series entry is evaluated over a grid of
// integer points, the numeric determinant is taken at each point by
// fraction-free elimination, and the polynomial is rebuilt from its values,
// the first two variables together on the points whose coordinates add up to
// at most the total degree.
#pragma once
#include <cstdint>
#include "runtime/records/records.h"

class t_cctx;
class t_tableau;

// What one run did, for those who check the scheme itself.
struct t_detinterpol_stats {
  int variables = 0;          // m
  uint64_t points = 0;        // the grid's size T
  uint64_t evaluated = 0;     // the points evaluated and given a determinant
  bool reduced = false;       // only the points with c0 + c1 <= D were evaluated
  int totaldegree = 0;        // D
};

// The recipe "interpol": true with det set to the determinant of the order-n
// array m; false with det zero when it declines (an entry it does not take, a
// negative power, blocks, a grid above 1,073,741,823 points or whose numbers
// the memory cannot hold), and the caller goes on with its next method.
bool matrix_detevalinterpol(t_cctx* ctx, const t_tableau* m, int n, coef* det, t_detinterpol_stats* stats = nullptr);

// r = a * b modulo 2^64; true when the product overflowed (a is never 0).
inline bool imulovf(uint64_t& r, uint64_t a, uint64_t b) {
  r = a * b;
  return r / a != b;
}
// The number of points of a grid of the given point counts (each at least
// 1): false above 1,073,741,823 points or when the product overflows.
bool detinterpol_gridsize(const int* counts, int m, uint64_t& points);
