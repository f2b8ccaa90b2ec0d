// Determinants of matrices of integers: fraction-free elimination for small
// orders, FLINT's determinant when the kernel is built with it, otherwise the
// images modulo word-size primes (a proven bound on the determinant fixes the
// primes, each prime's determinant runs on its own worker, and signed Chinese
// remaindering gives the integer).
#pragma once
#include <gmp.h>
#include "runtime/records/records.h"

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

// The ways to the determinant of an integer matrix: fraction-free elimination
// on the integers; images modulo the primes Hadamard's bound asks for, taken
// in parallel when the context may, joined by Chinese remaindering; FLINT's
// fmpz_mat_det (proven, as the others), when the kernel is built with it.
enum class t_detinteger_route { bareiss, primes, flint };

// Whether FLINT can run (the kernel is built with it and the library loads):
// the route flint runs.
bool detmodular_integer_flint_built();

// The route the recipe takes for m, by its order and the size of its entries.
t_detinteger_route detmodular_integer_route(const t_intmatrixview& m);

// det := the determinant of m by the route asked; false (det untouched) when
// that route cannot run: the primes' bound beyond the prime table, FLINT not
// built in.
bool detmodular_integer_by(t_cctx* cctx, const t_intmatrixview& m, t_detinteger_route route, __mpz_struct* det);

// det := the determinant of m by the route chosen for it, falling back on
// fraction-free elimination when the primes cannot serve the bound.
bool detmodular_integer(t_cctx* cctx, const t_intmatrixview& m, __mpz_struct* det);

// The determinant command's recipe for the n x n integers a[i n + j], a null
// entry a zero (read, not consumed): true with det, false when it declines.
bool matrix_detinteger_modular(t_cctx* cctx, const __mpz_struct* const* a, int n, coef* det);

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
