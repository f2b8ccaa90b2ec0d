// Typed comparisons and signs of the multiprecision value types. GMP integers
// and rationals compare exactly among themselves and an integer with a double
// exactly; a GMP rational meets a double as a double. The machine rationals
// compare in numbers/machine/rat_funcs.h.
// A NaN (double or MPFR) satisfies no equality and no order, also against 0, 1
// and -1: the printers must never take a NaN for a unit or for zero.
#pragma once
#include <gmp.h>
#include <mpc.h>
#include <mpfr.h>
#include "coef/coef_numtypes.h"

// ---- equality ----
inline bool cmpeq(const __mpz_struct* a, const __mpz_struct* b) { return mpz_cmp(a, b) == 0; }
inline bool cmpeq(const __mpq_struct* a, const __mpq_struct* b) { return mpq_cmp(a, b) == 0; }
// mpfr_equal_p is already false when either side is a NaN, so no separate test is needed, and a
// NaN differs even from itself. +0 and -0 are equal, and operands of different precision are
// compared by value.
inline bool cmpeq(const __mpfr_struct* a, const __mpfr_struct* b) { return mpfr_equal_p(a, b) != 0; }
inline bool cmpeq(const __mpc_struct* a, const __mpc_struct* b) {
  return mpfr_equal_p(mpc_realref(a), mpc_realref(b)) && mpfr_equal_p(mpc_imagref(a), mpc_imagref(b));
}
// a rational equals an integer only with the denominator 1 (an unreduced 6/2 does not)
inline bool cmpeq(const __mpq_struct* a, const __mpz_struct* b) {
  return mpz_cmp(mpq_numref(a), b) == 0 && mpz_cmp_ui(mpq_denref(a), 1) == 0;
}
inline bool cmpeq(const __mpz_struct* a, const __mpq_struct* b) { return cmpeq(b, a); }
// The imaginary part may be a zero of either sign. A NaN there fails mpfr_zero_p, so the pair is
// unequal.
inline bool cmpeq(const __mpc_struct* a, const __mpfr_struct* b) {
  return mpfr_equal_p(mpc_realref(a), b) && mpfr_zero_p(mpc_imagref(a));
}
inline bool cmpeq(const __mpfr_struct* a, const __mpc_struct* b) { return cmpeq(b, a); }
// mpfr_cmp_d answers 0 for a NaN, which would read as equal, so both operands are tested first; b
// == b is false just for a NaN.
inline bool cmpeq(const __mpfr_struct* a, double b) { return !mpfr_nan_p(a) && b == b && mpfr_cmp_d(a, b) == 0; }
inline bool cmpeq(double a, const __mpfr_struct* b) { return cmpeq(b, a); }
// The integer is compared without being converted: 2^53 + 1 differs from the double 2^53, although
// mpz_get_d would truncate it to that same double. The NaN test must come before mpz_cmp_d, which
// has no result for a NaN.
inline bool cmpeq(const __mpz_struct* a, double b) { return b == b && mpz_cmp_d(a, b) == 0; }
inline bool cmpeq(double a, const __mpz_struct* b) { return cmpeq(b, a); }
// mpq_get_d truncates toward zero, and equality is decided on that double. So 1/3 equals the
// double 1.0/3, whose nearest value lies below a third, while 1/10 does not equal 0.1, whose
// nearest value lies above a tenth. A NaN in b fails the == by itself.
inline bool cmpeq(const __mpq_struct* a, double b) { return mpq_get_d(a) == b; }
inline bool cmpeq(double a, const __mpq_struct* b) { return cmpeq(b, a); }
inline bool cmpeq(const t_zintmp& a, const t_zintmp& b) { return mpz_cmp(a.re, b.re) == 0 && mpz_cmp(a.im, b.im) == 0; }
// mpq_equal compares the stored numerators and denominators, so both operands must be in lowest
// terms: 6/2 and 3/1 would count as different here.
inline bool cmpeq(const t_zratmp& a, const t_zratmp& b) { return mpq_equal(a.re, b.re) && mpq_equal(a.im, b.im); }
// Each part goes through the rational against integer overload, so both denominators must be 1.
inline bool cmpeq(const t_zratmp& a, const t_zintmp& b) { return cmpeq(a.re, b.re) && cmpeq(a.im, b.im); }
inline bool cmpeq(const t_zintmp& a, const t_zratmp& b) { return cmpeq(b, a); }
inline bool cmpeq(const t_zratmp& a, const __mpq_struct* b) { return mpq_equal(a.re, b) && mpq_sgn(a.im) == 0; }
inline bool cmpeq(const __mpq_struct* a, const t_zratmp& b) { return cmpeq(b, a); }
inline bool cmpeq(const t_zratmp& a, const __mpz_struct* b) { return cmpeq(a.re, b) && mpq_sgn(a.im) == 0; }
inline bool cmpeq(const __mpz_struct* a, const t_zratmp& b) { return cmpeq(b, a); }
inline bool cmpeq(const __mpq_struct* a, const t_zintmp& b) { return cmpeq(a, b.re) && mpz_sgn(b.im) == 0; }
inline bool cmpeq(const t_zintmp& a, const __mpq_struct* b) { return cmpeq(b, a); }
// The real part uses the exact integer comparison with its NaN test; the sign of the imaginary
// part is enough to rule out a true complex value.
inline bool cmpeq(const t_zintmp& a, double b) { return cmpeq(a.re, b) && mpz_sgn(a.im) == 0; }
inline bool cmpeq(double a, const t_zintmp& b) { return cmpeq(b, a); }
// Unlike the Gaussian integer case, the real part is truncated to a double before the test, so a
// value that is merely close to b can be equal to it.
inline bool cmpeq(const t_zratmp& a, double b) { return mpq_sgn(a.im) == 0 && mpq_get_d(a.re) == b; }
inline bool cmpeq(double a, const t_zratmp& b) { return cmpeq(b, a); }
// An imaginary -0.0 passes as zero and a NaN does not. The real part is still compared exactly.
inline bool cmpeq(const __mpz_struct* a, const complexe& b) { return cmpeq(a, b.re) && b.im == 0.0; }
inline bool cmpeq(const complexe& a, const __mpz_struct* b) { return cmpeq(b, a); }
inline bool cmpeq(const __mpq_struct* a, const complexe& b) { return mpq_get_d(a) == b.re && b.im == 0.0; }
inline bool cmpeq(const complexe& a, const __mpq_struct* b) { return cmpeq(b, a); }
// Both parts are compared as exact integers against doubles, so a NaN in either part of a makes
// the result false.
inline bool cmpeq(const complexe& a, const t_zintmp& b) { return cmpeq(b.re, a.re) && cmpeq(b.im, a.im); }
inline bool cmpeq(const t_zintmp& a, const complexe& b) { return cmpeq(b, a); }
inline bool cmpeq(const complexe& a, const t_zratmp& b) { return mpq_get_d(b.re) == a.re && mpq_get_d(b.im) == a.im; }
inline bool cmpeq(const t_zratmp& a, const complexe& b) { return cmpeq(b, a); }

// ---- order: exact for GMP, through doubles for rationals against doubles ----
#define ZLK_MP_ORDER(A, B, ORD)                                                   \
  inline bool cmpgt(A a, B b) { const int s = ORD; return s != 2 && s > 0; }    \
  inline bool cmpge(A a, B b) { const int s = ORD; return s != 2 && s >= 0; }   \
  inline bool cmplt(A a, B b) { const int s = ORD; return s < 0; }              \
  inline bool cmple(A a, B b) { const int s = ORD; return s <= 0; }
namespace mp_cmp_detail {
// -1, 0, 1, or 2 when a NaN makes the pair unordered
inline int order(double a, double b) { return a < b ? -1 : a > b ? 1 : a == b ? 0 : 2; }
// The library result carries only a sign, so it is folded to -1, 0 or 1, which leaves 2 free to
// mean unordered. The second conditional yields s > 0 as an int, 1 or 0.
inline int order(const __mpz_struct* a, double b) {
  if (b != b) return 2;
  const int s = mpz_cmp_d(a, b);
  return s < 0 ? -1 : s > 0;
}
// The operands are swapped, so the sign has to be turned back: for a = 2.5 and b = 3 the inner
// call gives 1 and this one -1. The unordered code is passed on unchanged, since -2 would be read
// as less.
inline int order(double a, const __mpz_struct* b) {
  const int s = order(b, a);
  return s == 2 ? 2 : -s;
}
}  // namespace mp_cmp_detail
ZLK_MP_ORDER(const __mpz_struct*, const __mpz_struct*, mpz_cmp(a, b))
ZLK_MP_ORDER(const __mpq_struct*, const __mpq_struct*, mpq_cmp(a, b))
ZLK_MP_ORDER(const __mpz_struct*, double, mp_cmp_detail::order(a, b))
ZLK_MP_ORDER(double, const __mpz_struct*, mp_cmp_detail::order(a, b))
ZLK_MP_ORDER(const __mpq_struct*, double, mp_cmp_detail::order(mpq_get_d(a), b))
ZLK_MP_ORDER(double, const __mpq_struct*, mp_cmp_detail::order(a, mpq_get_d(b)))
#undef ZLK_MP_ORDER
inline bool cmpgt(const __mpfr_struct* a, const __mpfr_struct* b) { return mpfr_greater_p(a, b) != 0; }
// These MPFR predicates return 0 whenever a NaN takes part, so a pair with a NaN is neither less,
// equal nor greater and no guard is needed. Negating one of them is therefore not the same as
// asking for its opposite.
inline bool cmpge(const __mpfr_struct* a, const __mpfr_struct* b) { return mpfr_greaterequal_p(a, b) != 0; }
inline bool cmplt(const __mpfr_struct* a, const __mpfr_struct* b) { return mpfr_less_p(a, b) != 0; }
inline bool cmple(const __mpfr_struct* a, const __mpfr_struct* b) { return mpfr_lessequal_p(a, b) != 0; }

// ---- comparisons with 0, 1 and -1 (the mirrored cmp0.. forms ask the opposite) ----
#define ZLK_MP_SIGNTESTS(T, SGN, NAN)                                            \
  inline bool cmpeq0(T x) { return !(NAN) && SGN == 0; }                         \
  inline bool cmpgt0(T x) { return !(NAN) && SGN > 0; }                          \
  inline bool cmpge0(T x) { return !(NAN) && SGN >= 0; }                         \
  inline bool cmplt0(T x) { return !(NAN) && SGN < 0; }                          \
  inline bool cmple0(T x) { return !(NAN) && SGN <= 0; }                         \
  inline bool cmp0eq(T x) { return cmpeq0(x); }                                  \
  inline bool cmp0gt(T x) { return cmplt0(x); }                                  \
  inline bool cmp0ge(T x) { return cmple0(x); }                                  \
  inline bool cmp0lt(T x) { return cmpgt0(x); }                                  \
  inline bool cmp0le(T x) { return cmpge0(x); }
// The third argument is the NaN test. GMP values have none, so it is false; MPFR needs it because
// mpfr_sgn returns 0 for a NaN, and cmpeq0, cmpge0 and cmple0 would otherwise accept it. For x =
// -3, cmplt0 and cmp0gt are both true, the latter asking whether 0 > x. An MPFR -0 counts as zero.
ZLK_MP_SIGNTESTS(const __mpz_struct*, mpz_sgn(x), false)
ZLK_MP_SIGNTESTS(const __mpq_struct*, mpq_sgn(x), false)
ZLK_MP_SIGNTESTS(const __mpfr_struct*, mpfr_sgn(x), mpfr_nan_p(x))
#undef ZLK_MP_SIGNTESTS
inline bool cmpeq1(const __mpz_struct* x) { return mpz_cmp_ui(x, 1) == 0; }
// Testing numerator against denominator also accepts an unreduced one such as 3/3, so this test
// does not depend on lowest terms.
inline bool cmpeq1(const __mpq_struct* x) { return mpz_cmp(mpq_numref(x), mpq_denref(x)) == 0; }
// The comparison is with 1 times 2^0, exact at any precision of x. The NaN guard is needed because
// mpfr_cmp_si_2exp returns 0 for a NaN.
inline bool cmpeq1(const __mpfr_struct* x) { return !mpfr_nan_p(x) && mpfr_cmp_si_2exp(x, 1, 0) == 0; }
inline bool cmpeq1(double x) { return x == 1.0; }
inline bool cmpeqneg1(const __mpz_struct* x) { return mpz_cmp_si(x, -1) == 0; }
inline bool cmpeqneg1(const __mpq_struct* x) { return mpq_cmp_si(x, -1, 1) == 0; }
inline bool cmpeqneg1(const __mpfr_struct* x) { return !mpfr_nan_p(x) && mpfr_cmp_si_2exp(x, -1, 0) == 0; }
inline bool cmpeqneg1(double x) { return x == -1.0; }

// ---- signs and finiteness ----
inline int sign(const __mpz_struct* x) { return mpz_sgn(x); }
inline int sign(const __mpq_struct* x) { return mpq_sgn(x); }
// 0 for a zero, else +1 or -1 by the sign (a NaN gives -1)
inline void sign(__mpfr_struct* r, const __mpfr_struct* x) {
  // The zero test has to come first, because a zero would otherwise fall through to -1. A NaN
  // takes that last branch, as mpfr_sgn gives 0 for it. A -0 is written as +0. x is examined
  // before r is written, so r and x may be the same variable.
  mpfr_set_si(r, mpfr_zero_p(x) ? 0 : mpfr_sgn(x) > 0 ? 1 : -1, MPFR_RNDN);
}
// True for finite values, zeros included; false for a NaN and for both infinities.
inline bool number_p(const __mpfr_struct* x) { return mpfr_number_p(x) != 0; }
