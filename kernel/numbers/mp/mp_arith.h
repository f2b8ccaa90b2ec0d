// Typed arithmetic of the multiprecision value types: add, sub, mul, div,
// divexact, neg, zlk_abs, conj, norm2. The destination comes first and may be
// an operand. Mixed operands are converted to the destination's type (a double
// destination with a GMP operand computes in double); an int operand goes to
// the libraries' signed-integer forms or becomes a temporary rational. Exact
// kinds are never given a zero divisor by their callers.
#pragma once
#include <concepts>
#include <cstdint>
#include <type_traits>
#include <gmp.h>
#include <mpc.h>
#include <mpfr.h>
#include "coef/coef_numtypes.h"
#include "numbers/machine/compl.h"
#include "numbers/mp/mp_convert.h"
#include "numbers/common/numlife.h"

// ---- GMP integers ----
inline void add(__mpz_struct* r, const __mpz_struct* a, const __mpz_struct* b) { mpz_add(r, a, b); }
// k >= 1 added, else -k subtracted as an unsigned 32-bit value (so -2^31 is exact)
inline void add(__mpz_struct* r, const __mpz_struct* a, int32_t k) {
  // The subtraction is done in unsigned arithmetic, which wraps modulo 2^32: k = -5 converts to
  // 4294967291, and 0 minus that wraps to 5. Negating k as a signed int would overflow at -2^31. k
  // = 0 takes the second branch and subtracts 0, which leaves a copy of a in r.
  if (k >= 1)
    mpz_add_ui(r, a, (uint32_t)k);
  else
    mpz_sub_ui(r, a, (uint32_t)0 - (uint32_t)k);
}
inline void sub(__mpz_struct* r, const __mpz_struct* a, const __mpz_struct* b) { mpz_sub(r, a, b); }
inline void mul(__mpz_struct* r, const __mpz_struct* a, const __mpz_struct* b) { mpz_mul(r, a, b); }
inline void mul(__mpz_struct* r, const __mpz_struct* a, int32_t k) { mpz_mul_si(r, a, k); }
// Correct only when b divides a; for a nonzero remainder mpz_divexact does not return a truncated
// quotient but an unusable value.
inline void divexact(__mpz_struct* r, const __mpz_struct* a, const __mpz_struct* b) { mpz_divexact(r, a, b); }
inline void neg(__mpz_struct* r, const __mpz_struct* a) { mpz_neg(r, a); }
inline void zlk_abs(__mpz_struct* r, const __mpz_struct* a) { mpz_abs(r, a); }
// A real value is its own conjugate, so conj is a plain copy here and in the rational and MPFR
// forms below. Callers can thus write the same call for real and complex kinds.
inline void conj(__mpz_struct* r, const __mpz_struct* a) { mpz_set(r, a); }

// ---- GMP rationals (an integer or int operand through a temporary rational) ----
inline void add(__mpq_struct* r, const __mpq_struct* a, const __mpq_struct* b) { mpq_add(r, a, b); }
// The mpq functions expect operands in lowest terms with a positive denominator and deliver
// results in the same form, so no canonicalization step follows any of these calls.
inline void sub(__mpq_struct* r, const __mpq_struct* a, const __mpq_struct* b) { mpq_sub(r, a, b); }
inline void mul(__mpq_struct* r, const __mpq_struct* a, const __mpq_struct* b) { mpq_mul(r, a, b); }
inline void div(__mpq_struct* r, const __mpq_struct* a, const __mpq_struct* b) { mpq_div(r, a, b); }
// A quotient of rationals is itself a rational, so the ordinary division is already exact and b
// need not divide a in any integer sense; b must only be nonzero.
inline void divexact(__mpq_struct* r, const __mpq_struct* a, const __mpq_struct* b) { mpq_div(r, a, b); }
void add(__mpq_struct* r, const __mpq_struct* a, const __mpz_struct* b);
void add(__mpq_struct* r, const __mpz_struct* a, const __mpq_struct* b);
void sub(__mpq_struct* r, const __mpq_struct* a, const __mpz_struct* b);
void sub(__mpq_struct* r, const __mpz_struct* a, const __mpq_struct* b);
void mul(__mpq_struct* r, const __mpq_struct* a, const __mpz_struct* b);
void mul(__mpq_struct* r, const __mpz_struct* a, const __mpq_struct* b);
void mul(__mpq_struct* r, const __mpq_struct* a, int k);
void div(__mpq_struct* r, const __mpq_struct* a, const __mpz_struct* b);
void div(__mpq_struct* r, const __mpz_struct* a, const __mpq_struct* b);
void div(__mpq_struct* r, const __mpq_struct* a, int k);
void div(__mpq_struct* r, int k, const __mpq_struct* b);
// Two integer operands with a rational destination: the quotient is kept as a fraction, not
// truncated.
void div(__mpq_struct* r, const __mpz_struct* a, int k);
inline void neg(__mpq_struct* r, const __mpq_struct* a) { mpq_neg(r, a); }
inline void zlk_abs(__mpq_struct* r, const __mpq_struct* a) { mpq_abs(r, a); }
inline void conj(__mpq_struct* r, const __mpq_struct* a) { mpq_set(r, a); }

// ---- MPFR ----
inline void add(__mpfr_struct* r, const __mpfr_struct* a, const __mpfr_struct* b) { mpfr_add(r, a, b, MPFR_RNDN); }
// k enters as an exact integer, so the sum is rounded once, to the precision of r. The operands
// may have other precisions; in the MPFR calls here the destination alone decides how many bits
// are kept.
inline void add(__mpfr_struct* r, const __mpfr_struct* a, int k) { mpfr_add_si(r, a, k, MPFR_RNDN); }
inline void sub(__mpfr_struct* r, const __mpfr_struct* a, const __mpfr_struct* b) { mpfr_sub(r, a, b, MPFR_RNDN); }
inline void mul(__mpfr_struct* r, const __mpfr_struct* a, const __mpfr_struct* b) { mpfr_mul(r, a, b, MPFR_RNDN); }
inline void mul(__mpfr_struct* r, const __mpfr_struct* a, int k) { mpfr_mul_si(r, a, k, MPFR_RNDN); }
inline void div(__mpfr_struct* r, const __mpfr_struct* a, const __mpfr_struct* b) { mpfr_div(r, a, b, MPFR_RNDN); }
inline void div(__mpfr_struct* r, const __mpfr_struct* a, int k) { mpfr_div_si(r, a, k, MPFR_RNDN); }
// Floating-point values have no exact division of their own, so this is the usual quotient rounded
// to nearest: 1 / 3 is accepted and gives an approximation.
inline void divexact(__mpfr_struct* r, const __mpfr_struct* a, const __mpfr_struct* b) { div(r, a, b); }
inline void neg(__mpfr_struct* r, const __mpfr_struct* a) { mpfr_neg(r, a, MPFR_RNDN); }
inline void zlk_abs(__mpfr_struct* r, const __mpfr_struct* a) { mpfr_abs(r, a, MPFR_RNDN); }
// The copy rounds when r has fewer bits than a, so r equals a only if the precision of r can hold
// it.
inline void conj(__mpfr_struct* r, const __mpfr_struct* a) { mpfr_set(r, a, MPFR_RNDN); }

// ---- MPC ----
inline void add(__mpc_struct* r, const __mpc_struct* a, const __mpc_struct* b) { mpc_add(r, a, b, MPC_RNDNN); }
// A real operand touches only the real part of the sum; the imaginary part of a is carried over,
// rounded to the precision of r.
inline void add(__mpc_struct* r, const __mpc_struct* a, const __mpfr_struct* b) { mpc_add_fr(r, a, b, MPC_RNDNN); }
// Addition commutes, so the operands are swapped to fit mpc_add_fr, which takes the complex one
// first. The product with a real first operand does the same; subtraction and division cannot, and
// use mpc_fr_sub and mpc_fr_div.
inline void add(__mpc_struct* r, const __mpfr_struct* a, const __mpc_struct* b) { mpc_add_fr(r, b, a, MPC_RNDNN); }
inline void sub(__mpc_struct* r, const __mpc_struct* a, const __mpc_struct* b) { mpc_sub(r, a, b, MPC_RNDNN); }
inline void sub(__mpc_struct* r, const __mpc_struct* a, const __mpfr_struct* b) { mpc_sub_fr(r, a, b, MPC_RNDNN); }
inline void sub(__mpc_struct* r, const __mpfr_struct* a, const __mpc_struct* b) { mpc_fr_sub(r, a, b, MPC_RNDNN); }
inline void mul(__mpc_struct* r, const __mpc_struct* a, const __mpc_struct* b) { mpc_mul(r, a, b, MPC_RNDNN); }
inline void mul(__mpc_struct* r, const __mpc_struct* a, const __mpfr_struct* b) { mpc_mul_fr(r, a, b, MPC_RNDNN); }
inline void mul(__mpc_struct* r, const __mpfr_struct* a, const __mpc_struct* b) { mpc_mul_fr(r, b, a, MPC_RNDNN); }
inline void mul(__mpc_struct* r, const __mpc_struct* a, int k) { mpc_mul_si(r, a, k, MPC_RNDNN); }
inline void div(__mpc_struct* r, const __mpc_struct* a, const __mpc_struct* b) { mpc_div(r, a, b, MPC_RNDNN); }
inline void div(__mpc_struct* r, const __mpc_struct* a, const __mpfr_struct* b) { mpc_div_fr(r, a, b, MPC_RNDNN); }
inline void div(__mpc_struct* r, const __mpfr_struct* a, const __mpc_struct* b) { mpc_fr_div(r, a, b, MPC_RNDNN); }
void div(__mpc_struct* r, const __mpc_struct* a, int k);
void div(__mpc_struct* r, const __mpfr_struct* a, int k);
void div(__mpc_struct* r, int k, const __mpc_struct* b);
// As for MPFR, this is a rounded quotient and does not require b to divide a.
inline void divexact(__mpc_struct* r, const __mpc_struct* a, const __mpc_struct* b) { div(r, a, b); }
inline void neg(__mpc_struct* r, const __mpc_struct* a) { mpc_neg(r, a, MPC_RNDNN); }
inline void conj(__mpc_struct* r, const __mpc_struct* a) { mpc_conj(r, a, MPC_RNDNN); }
// The modulus of a complex value is real, so the destination is an MPFR number. The same holds for
// norm2 below, which gives the squared modulus and so avoids the square root.
inline void zlk_abs(__mpfr_struct* r, const __mpc_struct* a) { mpc_abs(r, a, MPFR_RNDN); }
inline void norm2(__mpfr_struct* r, const __mpc_struct* a) { mpc_norm(r, a, MPFR_RNDN); }
// (x, +0) negated into a complex destination
inline void neg(__mpc_struct* r, const __mpfr_struct* a) {
  // Only the real part is negated after the copy, so the imaginary part stays +0. Applying mpc_neg
  // to the whole value would turn it into -0, which can select the other side of a branch cut in
  // later functions.
  assign(r, a);
  mpfr_neg(mpc_realref(r), mpc_realref(r), MPFR_RNDN);
}

// ---- Gaussian integers: four real products, the destination may be an operand ----
inline void add(t_zintmp& r, const t_zintmp& a, const t_zintmp& b) {
  // The real and imaginary parts do not mix in a sum or difference, so each can be written in
  // place even when r is a or b. The full product lacks this property and needs temporaries.
  mpz_add(r.re, a.re, b.re);
  mpz_add(r.im, a.im, b.im);
}
inline void sub(t_zintmp& r, const t_zintmp& a, const t_zintmp& b) {
  mpz_sub(r.re, a.re, b.re);
  mpz_sub(r.im, a.im, b.im);
}
inline void add(t_zintmp& r, const t_zintmp& a, const __mpz_struct* z) {
  mpz_add(r.re, a.re, z);
  // A real addend leaves the imaginary part alone, but it must still be copied because r may be a
  // different object from a.
  mpz_set(r.im, a.im);
}
inline void add(t_zintmp& r, const __mpz_struct* z, const t_zintmp& a) { add(r, a, z); }
void mul(t_zintmp& r, const t_zintmp& a, const t_zintmp& b);
// Scales both parts with two products instead of the four of a full Gaussian product. r may be a,
// but z is read again after r.re has been written, so z must not be r.re itself.
inline void mul(t_zintmp& r, const t_zintmp& a, const __mpz_struct* z) {
  mpz_mul(r.re, z, a.re);
  mpz_mul(r.im, z, a.im);
}
inline void mul(t_zintmp& r, const __mpz_struct* z, const t_zintmp& a) { mul(r, a, z); }
// The signed multiplier goes straight to GMP, so a negative k needs no separate case and no
// temporary integer.
inline void mul(t_zintmp& r, const t_zintmp& a, const int& k) {
  mpz_mul_si(r.re, a.re, k);
  mpz_mul_si(r.im, a.im, k);
}
// a / b when b divides a: a * conj(b), each part divided exactly by |b|^2
void divexact(t_zintmp& r, const t_zintmp& a, const t_zintmp& b);
inline void neg(t_zintmp& r, const t_zintmp& a) {
  mpz_neg(r.re, a.re);
  mpz_neg(r.im, a.im);
}
inline void conj(t_zintmp& r, const t_zintmp& a) {
  mpz_set(r.re, a.re);
  // The sign change is applied to the imaginary part alone; in place, with r the same as a, the
  // copy of the real part changes nothing.
  mpz_neg(r.im, a.im);
}
// Squares the real part, then accumulates the imaginary square in r without a temporary: 3+4i
// gives 9, then 25. r may be a.re, which is no longer needed once r is written, but not a.im,
// which is read afterwards.
inline void norm2(__mpz_struct* r, const t_zintmp& a) {
  mpz_mul(r, a.re, a.re);
  mpz_addmul(r, a.im, a.im);
}

// ---- complex GMP rationals ----
inline void add(t_zratmp& r, const t_zratmp& a, const t_zratmp& b) {
  mpq_add(r.re, a.re, b.re);
  mpq_add(r.im, a.im, b.im);
}
inline void sub(t_zratmp& r, const t_zratmp& a, const t_zratmp& b) {
  mpq_sub(r.re, a.re, b.re);
  mpq_sub(r.im, a.im, b.im);
}
// Only the real part takes part in the sum; the imaginary part is copied so that r is complete
// even when it is not a.
inline void add(t_zratmp& r, const t_zratmp& a, const __mpq_struct* q) {
  mpq_add(r.re, a.re, q);
  mpq_set(r.im, a.im);
}
inline void add(t_zratmp& r, const __mpq_struct* q, const t_zratmp& a) { add(r, a, q); }
inline void sub(t_zratmp& r, const t_zratmp& a, const __mpq_struct* q) {
  mpq_sub(r.re, a.re, q);
  mpq_set(r.im, a.im);
}
// Subtracting a complex value from a real one flips the sign of the imaginary part: 1 - (1/2 + 3i)
// gives 1/2 - 3i. The form above, with the real value on the right, copies that part unchanged.
inline void sub(t_zratmp& r, const __mpq_struct* q, const t_zratmp& a) {
  mpq_sub(r.re, q, a.re);
  mpq_neg(r.im, a.im);
}
// q is used for both parts, the second time after r.re has been written, so it must not be r.re.
// The division by q below has the same condition.
inline void mul(t_zratmp& r, const t_zratmp& a, const __mpq_struct* q) {
  mpq_mul(r.re, a.re, q);
  mpq_mul(r.im, a.im, q);
}
inline void mul(t_zratmp& r, const __mpq_struct* q, const t_zratmp& a) { mul(r, a, q); }
inline void div(t_zratmp& r, const t_zratmp& a, const __mpq_struct* q) {
  mpq_div(r.re, a.re, q);
  mpq_div(r.im, a.im, q);
}
void add(t_zratmp& r, const t_zratmp& a, const __mpz_struct* z);
void add(t_zratmp& r, const __mpz_struct* z, const t_zratmp& a);
void add(t_zratmp& r, const t_zratmp& a, const t_zintmp& u);
void add(t_zratmp& r, const t_zintmp& u, const t_zratmp& a);
void mul(t_zratmp& r, const t_zratmp& a, const t_zratmp& b);
void mul(t_zratmp& r, const t_zratmp& a, const __mpz_struct* z);
void mul(t_zratmp& r, const __mpz_struct* z, const t_zratmp& a);
void mul(t_zratmp& r, const t_zratmp& a, const t_zintmp& u);
void mul(t_zratmp& r, const t_zintmp& u, const t_zratmp& a);
void mul(t_zratmp& r, const t_zratmp& a, int k);
// a * conj(b) / |b|^2
void div(t_zratmp& r, const t_zratmp& a, const t_zratmp& b);
void div(t_zratmp& r, const t_zratmp& a, const t_zintmp& u);
void div(t_zratmp& r, const __mpq_struct* q, const t_zratmp& b);
void div(t_zratmp& r, const t_zratmp& a, int k);
// the remaining mixed forms: the operands as complex rationals first
void add(t_zratmp& r, const __mpq_struct* q, const t_zintmp& u);
void add(t_zratmp& r, const t_zintmp& u, const __mpq_struct* q);
void sub(t_zratmp& r, const t_zratmp& a, const __mpz_struct* z);
void sub(t_zratmp& r, const __mpz_struct* z, const t_zratmp& a);
void sub(t_zratmp& r, const t_zratmp& a, const t_zintmp& u);
void sub(t_zratmp& r, const t_zintmp& u, const t_zratmp& a);
void sub(t_zratmp& r, const __mpq_struct* q, const t_zintmp& u);
void sub(t_zratmp& r, const t_zintmp& u, const __mpq_struct* q);
void mul(t_zratmp& r, const __mpq_struct* q, const t_zintmp& u);
void mul(t_zratmp& r, const t_zintmp& u, const __mpq_struct* q);
void div(t_zratmp& r, const t_zratmp& a, const __mpz_struct* z);
void div(t_zratmp& r, const __mpz_struct* z, const t_zratmp& b);
void div(t_zratmp& r, const t_zintmp& u, const t_zratmp& b);
void div(t_zratmp& r, const __mpq_struct* q, const t_zintmp& u);
void div(t_zratmp& r, const t_zintmp& u, const __mpq_struct* q);
void div(t_zratmp& r, int k, const t_zratmp& b);
void div(t_zratmp& r, const t_zintmp& u, int k);
// Complex rationals also form a field: every quotient by a nonzero b is exact, so no divisibility
// condition applies.
inline void divexact(t_zratmp& r, const t_zratmp& a, const t_zratmp& b) { div(r, a, b); }
inline void neg(t_zratmp& r, const t_zratmp& a) {
  mpq_neg(r.re, a.re);
  mpq_neg(r.im, a.im);
}
inline void conj(t_zratmp& r, const t_zratmp& a) {
  mpq_set(r.re, a.re);
  mpq_neg(r.im, a.im);
}
// The result is a single rational, the sum of the two squares: 3/5 + 4i/5 gives 9/25 + 16/25 = 1.
void norm2(__mpq_struct* r, const t_zratmp& a);

// ---- machine destinations with a multiprecision operand: computed in the destination's type ----
inline void add(double& r, const double& x, const __mpz_struct* y) { r = x + mpz_get_d(y); }
// mpz_get_d truncates toward zero, and the sum is then rounded again in double, so r can differ
// from the correctly rounded exact sum. An integer beyond 53 bits may lose its low bits before the
// addition.
inline void add(double& r, const __mpz_struct* x, const double& y) { r = mpz_get_d(x) + y; }
// mpq_get_d truncates toward zero as well, so 2/3 enters as the double just below it.
inline void add(double& r, const double& x, const __mpq_struct* y) { r = x + mpq_get_d(y); }
inline void add(double& r, const __mpq_struct* x, const double& y) { r = mpq_get_d(x) + y; }
// Unlike the GMP conversions, this one rounds to nearest, as requested by the rounding argument.
inline void add(double& r, const double& x, const __mpfr_struct* y) { r = x + mpfr_get_d(y, MPFR_RNDN); }
inline void mul(double& r, const double& x, const __mpz_struct* y) { r = x * mpz_get_d(y); }
inline void mul(double& r, const __mpz_struct* x, const double& y) { r = mpz_get_d(x) * y; }
inline void mul(double& r, const double& x, const __mpq_struct* y) { r = x * mpq_get_d(y); }
inline void mul(double& r, const __mpq_struct* x, const double& y) { r = mpq_get_d(x) * y; }
// The division is done in double, so a zero y does not reach GMP's own division; with IEEE
// arithmetic the result is an infinity, or NaN when x is zero too.
inline void div(double& r, const double& x, const __mpz_struct* y) { r = x / mpz_get_d(y); }
inline void div(double& r, const __mpz_struct* x, const double& y) { r = mpz_get_d(x) / y; }
inline void div(double& r, const double& x, const __mpq_struct* y) { r = x / mpq_get_d(y); }
inline void div(double& r, const __mpq_struct* x, const double& y) { r = mpq_get_d(x) / y; }
namespace mp_arith_detail {
// Holds for the types that zd can turn into a complex double: the two machine types directly, and
// any other for which a call convert(complexe&, x) compiles. It keeps the templates below out of
// overload resolution for other types.
template <class X>
concept tozdbl = std::same_as<X, double> || std::same_as<X, complexe> ||
                 requires(complexe& c, const X& x) { convert(c, x); };
// Reads an operand as a complex double by value. The two plain overloads that follow are preferred
// over this template for double and complexe, so those types need no convert: a double x becomes
// (x, +0) and a complexe is returned as it is.
template <class X>
inline complexe zd(const X& x) {
  complexe c;
  convert(c, x);
  return c;
}
inline complexe zd(const double& x) { return complexe{x, 0.0}; }
inline complexe zd(const complexe& x) { return x; }
// std::decay_t is needed because the operators take const X&: an mpz_t variable is then deduced as
// an array of one struct, which decays to the pointer type tested here. The two complex GMP
// structs are matched by their own types.
template <class X>
concept mpval = std::same_as<std::decay_t<X>, __mpz_struct*> || std::same_as<std::decay_t<X>, const __mpz_struct*> ||
                std::same_as<std::decay_t<X>, __mpq_struct*> || std::same_as<std::decay_t<X>, const __mpq_struct*> ||
                std::same_as<std::decay_t<X>, __mpfr_struct*> || std::same_as<std::decay_t<X>, const __mpfr_struct*> ||
                std::same_as<std::decay_t<X>, __mpc_struct*> || std::same_as<std::decay_t<X>, const __mpc_struct*> ||
                std::same_as<X, t_zintmp> || std::same_as<X, t_zratmp>;
template <class X>
concept machine = std::same_as<X, complexe> || std::same_as<X, double>;
// one multiprecision operand with a double or complex double, or two multiprecision ones
template <class X, class Y>
concept mixed = (mpval<X> && (machine<Y> || mpval<Y>)) || (machine<X> && mpval<Y>);
}  // namespace mp_arith_detail
// A complex double destination with a GMP, MPFR or MPC operand: the operand as
// a complex double, then the complex double operation.
template <class X, class Y>
  requires mp_arith_detail::mixed<X, Y> && mp_arith_detail::tozdbl<X> && mp_arith_detail::tozdbl<Y>
inline void add(complexe& r, const X& x, const Y& y) {
  // Both operands are converted before r is assigned, so r may also be one of them. A real operand
  // takes part with imaginary part zero.
  r = i_compl_add(mp_arith_detail::zd(x), mp_arith_detail::zd(y));
}
template <class X, class Y>
  requires mp_arith_detail::mixed<X, Y> && mp_arith_detail::tozdbl<X> && mp_arith_detail::tozdbl<Y>
inline void mul(complexe& r, const X& x, const Y& y) {
  r = i_compl_mul(mp_arith_detail::zd(x), mp_arith_detail::zd(y));
}
template <class X, class Y>
  requires mp_arith_detail::mixed<X, Y> && mp_arith_detail::tozdbl<X> && mp_arith_detail::tozdbl<Y>
inline void div(complexe& r, const X& x, const Y& y) {
  // Operand order matters here: x is the dividend whichever of the two is the multiprecision one.
  r = i_compl_div(mp_arith_detail::zd(x), mp_arith_detail::zd(y));
}
// A double factor scales both parts of a Gaussian integer read as a complex double.
inline void mul(complexe& r, const double& x, const t_zintmp& y) {
  // Being an ordinary function, this is chosen over the mul template, which would also accept the
  // pair. Scaling the parts directly avoids the cross terms of a full complex product with (x, 0),
  // where 0 times an infinite part would give NaN.
  const complexe c = mp_arith_detail::zd(y);
  r = complexe{x * c.re, x * c.im};
}
inline void mul(complexe& r, const t_zintmp& x, const double& y) {
  const complexe c = mp_arith_detail::zd(x);
  r = complexe{c.re * y, c.im * y};
}
// A GMP rational read as a double scales both parts of a complex double.
inline void mul(complexe& r, const complexe& x, const __mpq_struct* y) {
  // The rational is converted once, truncated toward zero, and that same double scales both parts,
  // so their ratio is kept up to rounding.
  const double q = mpq_get_d(y);
  r = complexe{x.re * q, x.im * q};
}
inline void mul(complexe& r, const __mpq_struct* x, const complexe& y) { mul(r, y, x); }
// The real part of a Gaussian integer as a double, truncated toward zero.
inline void real(double& r, const t_zintmp& z) { r = mpz_get_d(z.re); }
// The squares can overflow although the modulus itself fits in a double: a part of 1e200 squares
// to infinity.
inline void norm2(double& r, const complexe& z) { r = z.re * z.re + z.im * z.im; }
// The modulus comes from i_compl_module, not from a square root of norm2 above.
inline void zlk_abs(double& r, const complexe& z) { r = i_compl_module(z); }
