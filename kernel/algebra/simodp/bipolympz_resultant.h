// Resultants in x of integer polynomials in x and further variables, by
// primes: a proven coefficient bound picks 32-bit primes; modulo each prime
// the resultant is evaluated at points of y (univariate resultants modulo p)
// and interpolated; Chinese remaindering rebuilds the integers. Every
// failure is a result of 0 (or -1 primes): an exhausted prime table, an
// allocation refused, or too few points below p. Nothing is printed.
//
// A sparse bivariate polynomial is a term count n and three arrays of n
// entries: coefficients, exponents of x, exponents of y, in any order.
#pragma once
#include <gmp.h>
#include <functional>
#include "algebra/simodp/precomputepoint.h"
#include "algebra/simodp/upolymodp.h"

namespace simodp {

// Res_x(A, B) as the coefficients out[0..deg] of y^0 .. y^deg, in a new
// block that the caller releases with free after clearing its deg + 1
// integers: 1, or 0 on failure (out null, deg -1). A zero operand gives the
// resultant 0.
// The primes are independent: loop, when given, runs body(k) for every k in
// [0, count) and returns once all have run, in any order and at once if it
// likes (each body works on its own data); without it they run in order.
typedef std::function<void(int count, const std::function<void(int)>& body)> t_bipolympz_loop;
int bipolympz_resultant(__mpz_struct*& out, int& deg, const __mpz_struct* ca, const int* xa, const int* ya, int na,
                        const __mpz_struct* cb, const int* xb, const int* yb, int nb,
                        const t_bipolympz_loop& loop = nullptr);
int bipolympz_resultant_cpu(__mpz_struct*& out, int& deg, const __mpz_struct* ca, const int* xa, const int* ya,
                            int na, const __mpz_struct* cb, const int* xb, const int* yb, int nb,
                            const t_bipolympz_loop& loop = nullptr);
// the largest exponent of each variable, 0 for no term
void bipolympz_degmax(const int* x, const int* y, int n, int& dx, int& dy);

// The primes whose product reaches the bound 2 (dA + dB)! |A|^dB |B|^dA,
// |.| the sum of the absolute values of all coefficients (no exponents are
// given: the largest 1-norm of an x-coefficient is below it). Their count
// and a new array (delete[]); -1 and null when the table falls short.
int polympz_resultant_computebound(const __mpz_struct* ca, int da, int na, const __mpz_struct* cb, int db, int nb,
                                   unsigned int*& primes);
int polympz_resultant_computebound(const __mpz_struct* ca, int da, int na, const __mpz_struct* cb, int db, int nb,
                                   unsigned long long*& primes);
template <class T>
int polympz_resultant_computebound_T(const __mpz_struct* ca, int da, int na, const __mpz_struct* cb, int db,
                                     int nb, T*& primes);

// bound = 2 (da + db)! na^db nb^da for the norms na, nb of the operands;
// false when it is plainly beyond the product of the whole prime table
// (which has about 300,000 bits), before anything that large is formed.
bool resultant_bound(__mpz_struct* bound, int da, int db, const __mpz_struct* norma, const __mpz_struct* normb);
// The largest 1-norm of an x-coefficient: the sum of |c| over the terms of
// each x-exponent, the largest of those sums.
void resultant_xnorm(__mpz_struct* norm, const __mpz_struct* c, const int* x, int n);

// Multivariate operands in the prefix-tree form of the series layer, v
// variables, variable 0 eliminated: exp[i] (i < v) holds size[i] exponents
// of variable i, exp[v] the exponent of variable 0 in each of the n terms.
// counts (a new array of v, delete[]): 0, then deg_i(A) deg_0(B) +
// deg_0(A) deg_i(B) + 1 points per variable i. The bound is that of two
// variables with |.| the largest 1-norm of an x-coefficient taken as a
// polynomial in the other variables. The count of 32-bit primes and their
// new array; -1 and null when the table falls short (counts still given).
int multipolympz_resultant_computeprimes(const __mpz_struct* ca, int na, const int* const* expa, const int* sizea,
                                         const __mpz_struct* cb, int nb, const int* const* expb, const int* sizeb,
                                         int v, unsigned int*& primes, int*& counts);
void multipolympz_resultant_computebound(const int* const* expa, const int* sizea, const int* const* expb,
                                         const int* sizeb, int v, int*& counts);
void multipolympz_degmax(const int* e, int n, int& m);

// The work record of one prime's bivariate resultant (one per worker):
// N points, x-degrees dA and dB, powers up to m. Null when refused.
void* bipolymodp_resultant_allocate(int n, int da, int db, int m);
void* bipolymodp_resultant_duplicate(const void* work);
void bipolymodp_resultant_free(void* work);

// Res_x(A, B) modulo p as the coefficients out[0..N-1] of a polynomial in y
// (internal form; out[N] = 0), from A and B reduced modulo p term by term
// (entry i of the polynomial is term i). The points are 2, 3, ...; a point
// where a leading coefficient in x vanishes is replaced by the next spare
// one. 0 when N + 2 >= p, the spare points reach p, or N, the degrees or m
// exceed the work record's. The degree arguments are not read. The second
// form takes the powers of the points from the shared table.
int bipolymodp_resultant(unsigned int* out, int n, const t_upolymodp<unsigned int>& a, const int* xa, const int* ya,
                         int dxa, const t_upolymodp<unsigned int>& b, const int* xb, const int* yb, int dxb, int m,
                         void* work);
int bipolymodp_resultant(unsigned int* out, int n, const t_upolymodp<unsigned int>& a, const int* xa, const int* ya,
                         const t_upolymodp<unsigned int>& b, const int* xb, const int* yb, int m, void* work,
                         const t_precomputepoint<unsigned int, t_modscalar1<unsigned int> >& table);

// Newton interpolation of the N values (internal) at the N ordinary points
// into out[0..N]; basis has N + 1 entries of work space.
template <class T>
void bipolymodp_resultant_computecoef(T* out, int n, T* basis, const T* values, const T* points,
                                      t_modscalar1<T> mod);
// Horner's rule from the top coefficient, point and value internal
template <class T, class S>
inline T upoly_eval(const T* c, int degree, T x, S mod) {
  T r = c[degree];
  for (int i = degree - 1; i >= 0; --i) r = modadd(modmul(r, x, mod), c[i], mod);
  return r;
}

}  // namespace simodp
