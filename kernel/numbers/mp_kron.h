// Products of univariate polynomials with GMP integer or rational coefficients
// through one big-integer product (Kronecker substitution): each operand is
// evaluated at 2^s, every number in its own s-bit slot, the two integers meet
// in one GMP product, and the balanced s-bit digits of the result are its
// coefficients. s leaves a spare bit beyond the largest sum, so the digits are
// the exact sums: the results are those of the schoolbook rows, in a time of
// the order of one product of integers of the operands' total size.
//
// With FLINT in the build, its polynomial product does the packing and the
// big-integer product, faster than one GMP product at every length where
// packing pays; rational sums over a denominator of one word are reduced by
// a word gcd.
//
// Operands are arrays of pointers to numbers, a null entry standing for zero,
// so that dense cells and the nodes of sparse runs (or sparse lists with small
// gaps) are read in place.
#pragma once
#include <cstddef>
#include <cstdint>
#include <gmp.h>
#include <vector>

// The product of two packed integer polynomials, read digit by digit.
class t_mpz_kron {
 public:
  // x*y; when x and y are the same array of the same length, its square.
  t_mpz_kron(const __mpz_struct* const* x, int64_t nx, const __mpz_struct* const* y, int64_t ny);
  ~t_mpz_kron();
  t_mpz_kron(const t_mpz_kron&) = delete;
  t_mpz_kron& operator=(const t_mpz_kron&) = delete;
  // Number of coefficients of the product: nx + ny - 1.
  int64_t size() const { return n_; }
  // The next coefficient (degree 0 first), as a view valid until the next
  // call or the end of the object.
  const __mpz_struct* next();

 private:
  mpz_t p_;
  size_t s_ = 0;
  int64_t n_ = 0, k_ = 0;
  bool negative_ = false, carry_ = false;
  std::vector<mp_limb_t> buf_;
  __mpz_struct view_;
};

// Whether a product of nx by ny cells is faster packed than by rows.
inline bool zlk_kron_pays(int64_t nx, int64_t ny) {
  return nx >= 6 && ny >= 6 && nx * ny >= 256;
}

// r[k - a] += sum over i + j = k of x[i] * y[j], for a <= k <= b (0 <= a);
// r holds b - a + 1 live numbers (at most nx + ny - 1 - a are touched).
void zlk_mpz_kron_addmul(__mpz_struct* const* r, int64_t a, int64_t b, const __mpz_struct* const* x, int64_t nx,
                         const __mpz_struct* const* y, int64_t ny);

// The same for rationals: each operand brought to integers over the common
// denominator of its numbers. False, with nothing done, when that would make
// its numbers many times longer than they are (rows are then faster).
bool zlk_mpq_kron_addmul(__mpq_struct* const* r, int64_t a, int64_t b, const __mpq_struct* const* x, int64_t nx,
                         const __mpq_struct* const* y, int64_t ny);
