// A bound on the memory a power of a series takes, drawn before its first
// product: the products and the recurrence would otherwise compute for minutes
// before memory runs out.
#pragma once
#include <gmp.h>
#include <cstdint>
#include <functional>
#include "runtime/records/records.h"

class t_cctx;
class t_variable;

// Whether x^n, bounded from above, fits in the memory the process may have;
// otherwise run-time error 375 with the bound in bytes. The terms are at most
// the multisets of n among x's terms and, variable by variable, the sums of n
// of x's exponents (on the lattice of their differences, within the truncation
// in force and the boxes of x's blocks); an exact number of the power is at
// most (D |x|_1)^n / D^n, D the common denominator of x's numbers and |x|_1 the
// sum of their moduli, and less when a truncation or a box keeps few degrees.
// The terms of Fourier blocks and numeric polynomials are read through their
// kinds' term walks, those of the numeric polynomials of GMP integers,
// fractions and doubles by their kinds' own reader; a number whose size is
// not known counts as one cell.
bool zlk_power_sizefits(t_cctx* ctx, const coef& x, unsigned int n);

// The bound itself: the terms, the bits of the numerator and of the
// denominator of each part of an exact number (0 for other numbers) and the
// bytes; all 0 for what it does not bound (a number, a term, n below 2, a
// leaf whose terms cannot be read).
struct t_power_sizebound {
  double terms = 0, numeratorbits = 0, denominatorbits = 0, bytes = 0;
};
t_power_sizebound zlk_power_sizebound(t_cctx* ctx, const coef& x, unsigned int n);

// The degrees a product of a block leaf keeps, variable by variable (its box),
// which the blocks above register at start-up: each(v, lo, hi) for each
// variable of the leaf's box.
typedef void (*t_power_keptranges_fn)(const coef& leaf,
                                      const std::function<void(const t_variable*, int64_t, int64_t)>& each);
void zlk_power_setkeptranges(t_power_keptranges_fn f);

// The terms of a numeric polynomial leaf as its kind hands them to the bound,
// in ascending degree, zero numbers left out: the variable first, then each
// term's degree and number. The term walk of the series' exports, which reads
// every other leaf, made most of the bound's time for a leaf of thousands of
// terms (a cell lent, exponents written and read back, a call a term).
class t_power_leafterms {
 public:
  virtual void variable(const t_variable* v) = 0;
  // the integer num, or the fraction num / den (den null for an integer)
  virtual void exact(int64_t degree, const __mpz_struct* num, const __mpz_struct* den) = 0;
  // a number of the inexact kind `kind`
  virtual void inexact(int64_t degree, int kind) = 0;

 protected:
  ~t_power_leafterms() = default;
};
// Hands the terms of leaf to out and returns true, or returns false at once
// (nothing handed) for a kind it does not read; the polynomials register it.
// Returns the reader it replaces (tests compare the bound read both ways: a
// null reader leaves every leaf to the term walk).
typedef bool (*t_power_leafreader_fn)(const coef& leaf, t_power_leafterms& out);
t_power_leafreader_fn zlk_power_setleafreader(t_power_leafreader_fn f);
