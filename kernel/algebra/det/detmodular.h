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

class t_tableau;

// What one run of the series recipe did, for those who check it.
struct t_detmodular_stats {
  int primes = 0;  // the primes the coefficient bound asked for
};

// The recipe "interpol_modular": the determinant of the order-n array m of
// series and numbers with integer coefficients in any number of variables, from
// its images modulo enough 32-bit primes (taken in parallel) joined term by
// term by signed Chinese remaindering. The primes' product reaches twice
// Hadamard's bound over the 1-norms of the entries, which bounds every
// coefficient. False with det zero when it declines: other numbers, a
// negative power, blocks, no variable, a bound past
// the prime table, a grid above 1,073,741,823 points or whose numbers the
// memory cannot hold; the caller then runs its next method.
bool matrix_detevalinterpol_modular(t_cctx* ctx, const t_tableau* m, int n, coef* det,
                                    t_detmodular_stats* stats = nullptr);
