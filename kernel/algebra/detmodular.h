// Determinants of matrices of integers from their images modulo word-size
// primes: a proven bound on the determinant fixes the primes, each prime's
// determinant runs on its own worker, and signed Chinese remaindering gives
// the integer.
#pragma once
#include <gmp.h>
#include "runtime/coef.h"

class t_cctx;

// A square integer matrix, row-major, read only: the entries of a, each a
// GMP integer or null for zero.
struct t_intmatrixview {
  const __mpz_struct* const* a;
  int n;
  const __mpz_struct* at(int i, int j) const { return a[(size_t)i * (size_t)n + (size_t)j]; }
};

// B such that primes whose product reaches B fix the determinant in their
// symmetric range: 2h + 1 with h >= |det|, h = floor(sqrt(H)) + 1 and H the
// smaller of the products of the squared Euclidean norms of the rows and of
// the columns (Hadamard's inequality). B is 0 when a row or a column is zero:
// the determinant is 0.
void detmodular_integer_bound(const t_intmatrixview& m, __mpz_struct* B);

// det := the determinant of m, from its images modulo the primes the bound
// asks for, taken in parallel when the context may; false (det untouched)
// when the bound is beyond the prime table.
bool detmodular_integer(t_cctx* cctx, const t_intmatrixview& m, __mpz_struct* det);

// The determinant command's recipe for a 1-based matrix of order n of GMP
// integers and zeros (read, not consumed): true with det, false when it
// declines.
bool matrix_detinteger_modular(t_cctx* cctx, coef** a, int n, coef* det);
