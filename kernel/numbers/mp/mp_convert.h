// Typed assignment and conversion of the multiprecision value types (GMP
// integers and rationals, MPFR, MPC, Gaussian integers, complex rationals, the
// MPFR interval), as the number templates call them: the destination first, a
// live destination keeps its storage and precision, MPFR and MPC round to
// nearest, GMP values are exact, GMP to double truncates. `assign` and `convert`
// are one contract under two names; where both exist they agree.
#pragma once
#include <climits>
#include <cstdint>
#include <gmp.h>
#include <mpc.h>
#include <mpfr.h>
#include "coef/coef_numtypes.h"
#include "numbers/mp/intmpcoef.h"
#include "numbers/common/numlife.h"
#include "numbers/common/ratovf.h"

// Copies values between numeric types, with the overload picked from the static types of
// destination and source and the work done by the matching GMP, MPFR or MPC setter. Complex values
// and intervals are handled part by part. The move forms build on this: they convert or assign
// first and then release the source, and those that fill a complex rational also allocate it
// beforehand. Casts of 64-bit machine integers to long lose nothing as long as this assertion
// holds.
static_assert(sizeof(long) == 8, "64-bit values go through the library's long forms");

// ---- GMP integers and rationals ----
inline void assign(__mpz_struct* r, const __mpz_struct* x) { mpz_set(r, x); }
inline void assign(__mpz_struct* r, int v) { mpz_set_si(r, v); }
inline void assign(__mpz_struct* r, unsigned v) { mpz_set_ui(r, v); }
// int64_t is the platform's long: the 64-bit member
inline void assign(__mpz_struct* r, long v) { assign(r, (long long)v); }
inline void assign(__mpq_struct* r, const __mpz_struct* x) { mpq_set_z(r, x); }
inline void assign(__mpq_struct* r, const __mpq_struct* x) { mpq_set(r, x); }
inline void assign(__mpq_struct* r, int v) { mpq_set_si(r, v, 1); }
// The 64-bit terms stored as they are, not canonicalised.
inline void convert(__mpq_struct* r, const rationnel& x) {
  // A 6/4 stays 6/4. GMP's rational functions expect lowest terms and a positive denominator, so x
  // must already have that form or r must be canonicalised before it is used with them.
  mpz_set_si(mpq_numref(r), (long)x.num);
  mpz_set_si(mpq_denref(r), (long)x.den);
}
inline void assign_num(__mpz_struct* r, const __mpq_struct* q) { mpz_set(r, mpq_numref(q)); }
// Only the numerator changes and the old denominator stays. When a rational is built with this and
// assign_den, it may be out of lowest terms until it is canonicalised.
inline void assign_num(__mpq_struct* q, const __mpz_struct* n) { mpz_set(mpq_numref(q), n); }
inline void assign_den(__mpq_struct* q, const __mpz_struct* d) { mpz_set(mpq_denref(q), d); }
// The denominators are dropped without forming a common one: 3/2 + 5/4 i gives 3 + 5i.
inline void assign_num(t_zintmp& r, const t_zratmp& q) {
  mpz_set(r.re, mpq_numref(q.re));
  mpz_set(r.im, mpq_numref(q.im));
}

// ---- MPFR ----
inline void assign(__mpfr_struct* r, const __mpfr_struct* x) { mpfr_set(r, x, MPFR_RNDN); }
inline void assign(__mpfr_struct* r, const __mpz_struct* x) { mpfr_set_z(r, x, MPFR_RNDN); }
inline void assign(__mpfr_struct* r, double x) { mpfr_set_d(r, x, MPFR_RNDN); }
// Widening a float to double is exact, so the single rounding is the one to the destination's
// precision.
inline void assign(__mpfr_struct* r, float x) { mpfr_set_d(r, x, MPFR_RNDN); }
inline void assign(__mpfr_struct* r, long double x) { mpfr_set_ld(r, x, MPFR_RNDN); }
inline void assign(__mpfr_struct* r, int v) { mpfr_set_si(r, v, MPFR_RNDN); }
inline void assign(__mpfr_struct* r, short v) { mpfr_set_si(r, v, MPFR_RNDN); }
inline void assign(__mpfr_struct* r, unsigned v) { mpfr_set_ui(r, v, MPFR_RNDN); }
inline void assign(__mpfr_struct* r, unsigned short v) { mpfr_set_ui(r, v, MPFR_RNDN); }
// the whole 64-bit value, rounded once to the destination's precision
inline void assign(__mpfr_struct* r, long long v) { mpfr_set_si(r, (long)v, MPFR_RNDN); }
inline void assign(__mpfr_struct* r, unsigned long long v) { mpfr_set_ui(r, (unsigned long)v, MPFR_RNDN); }
inline void assign(__mpfr_struct* r, long v) { mpfr_set_si(r, v, MPFR_RNDN); }
inline void convert(__mpfr_struct* r, const __mpz_struct* x) { mpfr_set_z(r, x, MPFR_RNDN); }
// The exact quotient is rounded once, whereas the form for a machine rational rounds its terms
// before dividing.
inline void convert(__mpfr_struct* r, const __mpq_struct* x) { mpfr_set_q(r, x, MPFR_RNDN); }
inline void convert(__mpfr_struct* r, const __mpfr_struct* x) { mpfr_set(r, x, MPFR_RNDN); }
inline void convert(__mpfr_struct* r, double x) { mpfr_set_d(r, x, MPFR_RNDN); }
// numerator over denominator, each first rounded to the context precision
void convert(__mpfr_struct* r, const rationnel& x);

// MPFR into the machine integers: nearest, saturating at the destination's
// bounds (short and unsigned short keep the low 16 bits of the 32-bit value);
// a NaN gives 0.
namespace mp_convert_detail {
// Ties go to the even integer, so 2.5 gives 2 and 3.5 gives 4.
inline long long nearest_ll(const __mpfr_struct* x) { return mpfr_get_si(x, MPFR_RNDN); }
inline int32_t nearest_i32(const __mpfr_struct* x) {
  // The bounds are tested while the value is still a 64-bit long, since narrowing first would
  // wrap: 3000000000 gives 2147483647, not a negative number.
  const long v = mpfr_get_si(x, MPFR_RNDN);
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32_t)v;
}
inline uint32_t nearest_u32(const __mpfr_struct* x) {
  // mpfr_get_ui already gives 0 for negative values, so -5 becomes 0 and only the upper bound is
  // left to test.
  const unsigned long v = mpfr_get_ui(x, MPFR_RNDN);
  return v > UINT32_MAX ? UINT32_MAX : (uint32_t)v;
}
}  // namespace mp_convert_detail
inline void assign(long long& r, const __mpfr_struct* x) { r = mp_convert_detail::nearest_ll(x); }
inline void assign(unsigned long long& r, const __mpfr_struct* x) { r = mpfr_get_ui(x, MPFR_RNDN); }
inline void assign(int& r, const __mpfr_struct* x) { r = mp_convert_detail::nearest_i32(x); }
// 40000 fits in 32 bits and wraps to -25536. A value above the 32-bit range is first held at
// 2147483647, whose low 16 bits read as -1.
inline void assign(short& r, const __mpfr_struct* x) { r = (short)mp_convert_detail::nearest_i32(x); }
inline void assign(unsigned& r, const __mpfr_struct* x) { r = mp_convert_detail::nearest_u32(x); }
// 70000 becomes 4464, its remainder modulo 65536; a negative value gives 0 and one beyond 32 bits
// gives 65535.
inline void assign(unsigned short& r, const __mpfr_struct* x) {
  r = (unsigned short)mp_convert_detail::nearest_u32(x);
}
inline void assign(long double& r, const __mpfr_struct* x) { r = mpfr_get_ld(x, MPFR_RNDN); }
inline void assign(float& r, const __mpfr_struct* x) { r = (float)mpfr_get_d(x, MPFR_RNDN); }

// ---- into double and complex double ----
inline void assign(double& r, const __mpz_struct* x) { r = mpz_get_d(x); }
inline void assign(double& r, const __mpq_struct* x) { r = mpq_get_d(x); }
inline void assign(double& r, const __mpfr_struct* x) { r = mpfr_get_d(x, MPFR_RNDN); }
inline void convert(double& r, const __mpz_struct* x) { r = mpz_get_d(x); }
inline void convert(double& r, const __mpq_struct* x) { r = mpq_get_d(x); }
inline void convert(double& r, const __mpfr_struct* x) { r = mpfr_get_d(x, MPFR_RNDN); }
// The interval is reduced to its midpoint, computed in double after each bound has been rounded to
// nearest: [1, 2] gives 1.5.
inline void convert(double& r, const t_intfpmp& x) {
  r = (mpfr_get_d(x.inf, MPFR_RNDN) + mpfr_get_d(x.sup, MPFR_RNDN)) / 2;
}
inline void convert(complexe& r, const __mpz_struct* x) { r = complexe{mpz_get_d(x), 0.0}; }
inline void convert(complexe& r, const __mpq_struct* x) { r = complexe{mpq_get_d(x), 0.0}; }
inline void convert(complexe& r, const __mpfr_struct* x) { r = complexe{mpfr_get_d(x, MPFR_RNDN), 0.0}; }
inline void convert(complexe& r, const __mpc_struct* z) {
  r = complexe{mpfr_get_d(mpc_realref(z), MPFR_RNDN), mpfr_get_d(mpc_imagref(z), MPFR_RNDN)};
}
inline void convert(complexe& r, const t_zintmp& z) { r = complexe{mpz_get_d(z.re), mpz_get_d(z.im)}; }
inline void convert(complexe& r, const t_zratmp& z) { r = complexe{mpq_get_d(z.re), mpq_get_d(z.im)}; }
inline void convert(zquad& r, const __mpc_struct* z) {
  r = zquad{mpfr_get_d(mpc_realref(z), MPFR_RNDN), mpfr_get_d(mpc_imagref(z), MPFR_RNDN)};
}
// The constraint lets this overload take part only for source types that have a convert into
// complexe. Other types are left to the remaining assign overloads instead of failing inside the
// body.
template <class X>
  requires requires(complexe& c, const X& x) { convert(c, x); }
inline void assign(complexe& r, const X& x) {
  convert(r, x);
}

// ---- MPC ----
inline void assign(__mpc_struct* r, const __mpc_struct* x) { mpc_set(r, x, MPC_RNDNN); }
inline void assign(__mpc_struct* r, const __mpz_struct* re, const __mpz_struct* im) {
  mpc_set_z_z(r, re, im, MPC_RNDNN);
}
inline void assign(__mpc_struct* r, int v) { mpc_set_si_si(r, v, 0, MPC_RNDNN); }
inline void assign(__mpc_struct* r, int re, int im) { mpc_set_si_si(r, re, im, MPC_RNDNN); }
// (x, +0) whatever the destination held
inline void assign(__mpc_struct* r, const __mpfr_struct* x) {
  // Both parts are set to +0 before x is read, so x must not be a part of r: passing the real part
  // of r itself would store 0.
  mpc_set_ui(r, 0, MPC_RNDNN);
  mpfr_set(mpc_realref(r), x, MPFR_RNDN);
}
inline void assign(__mpc_struct* r, const __mpfr_struct* re, const __mpfr_struct* im) {
  // As above, re and im must not refer to the parts of r, because they are read after r has been
  // zeroed.
  mpc_set_ui(r, 0, MPC_RNDNN);
  mpfr_set(mpc_realref(r), re, MPFR_RNDN);
  mpfr_set(mpc_imagref(r), im, MPFR_RNDN);
}
inline void assign(__mpc_struct* r, const complexe& z) {
  // Each part is rounded to its own precision, and both doubles are stored exactly once that
  // precision is at least 53 bits.
  mpfr_set_d(mpc_realref(r), z.re, MPFR_RNDN);
  mpfr_set_d(mpc_imagref(r), z.im, MPFR_RNDN);
}
inline void convert(__mpc_struct* r, const __mpc_struct* x) { mpc_set(r, x, MPC_RNDNN); }
inline void convert(__mpc_struct* r, const __mpfr_struct* x) { assign(r, x); }
inline void convert(__mpc_struct* r, const t_zintmp& z) {
  mpfr_set_z(mpc_realref(r), z.re, MPFR_RNDN);
  mpfr_set_z(mpc_imagref(r), z.im, MPFR_RNDN);
}
inline void convert(__mpc_struct* r, const t_zratmp& z) {
  mpfr_set_q(mpc_realref(r), z.re, MPFR_RNDN);
  mpfr_set_q(mpc_imagref(r), z.im, MPFR_RNDN);
}
// Both parts first at the context precision, then into the destination.
void convert(__mpc_struct* r, const zquad& z);
void convert(__mpc_struct* r, const zrat& z);

// ---- Gaussian integers and complex rationals ----
inline void assign(t_zintmp& r, const t_zintmp& x) {
  mpz_set(r.re, x.re);
  mpz_set(r.im, x.im);
}
inline void assign(t_zintmp& r, const __mpz_struct* re, const __mpz_struct* im) {
  mpz_set(r.re, re);
  mpz_set(r.im, im);
}
inline void assign(t_zintmp& r, const __mpz_struct* x) {
  mpz_set(r.re, x);
  // A live destination still holds its old imaginary part, so it has to be zeroed explicitly.
  mpz_set_ui(r.im, 0);
}
inline void assign(t_zintmp& r, int v) {
  mpz_set_si(r.re, v);
  mpz_set_ui(r.im, 0);
}
inline void assign(t_zratmp& r, const t_zratmp& x) {
  mpq_set(r.re, x.re);
  mpq_set(r.im, x.im);
}
inline void assign(t_zratmp& r, const t_zintmp& x) {
  mpq_set_z(r.re, x.re);
  mpq_set_z(r.im, x.im);
}
inline void assign(t_zratmp& r, const __mpq_struct* x) {
  mpq_set(r.re, x);
  // Zero is stored as 0/1, its form in lowest terms. mpq_equal compares denominators too, so
  // another denominator would make this zero differ from other zeros.
  mpq_set_ui(r.im, 0, 1);
}
inline void assign(t_zratmp& r, const __mpz_struct* x) {
  mpq_set_z(r.re, x);
  mpq_set_ui(r.im, 0, 1);
}
inline void assign(t_zratmp& r, int v) {
  mpq_set_si(r.re, v, 1);
  mpq_set_ui(r.im, 0, 1);
}
inline void assign(t_zratmp& r, int re, int im) {
  mpq_set_si(r.re, re, 1);
  mpq_set_si(r.im, im, 1);
}

// ---- the MPFR interval: lower bound rounded down, upper bound up ----
inline void assign(t_intfpmp& r, const t_intfpmp& x) {
  // Rounding outward keeps the source interval inside the destination when r has less precision:
  // with 2-bit bounds, [5, 5] becomes [4, 6]. Rounding both to nearest could lose the value.
  mpfr_set(r.inf, x.inf, MPFR_RNDD);
  mpfr_set(r.sup, x.sup, MPFR_RNDU);
}
inline void assign(t_intfpmp& r, int v) {
  // An integer that needs more bits than the bounds hold becomes an interval around it; otherwise
  // both bounds equal v.
  mpfr_set_si(r.inf, v, MPFR_RNDD);
  mpfr_set_si(r.sup, v, MPFR_RNDU);
}

// ---- real and imaginary parts, argument ----
inline void real(__mpfr_struct* r, const __mpc_struct* z) { mpfr_set(r, mpc_realref(z), MPFR_RNDN); }
inline void imag(__mpfr_struct* r, const __mpc_struct* z) { mpfr_set(r, mpc_imagref(z), MPFR_RNDN); }
// The angle is taken from both parts, so on the negative real axis the sign of a zero imaginary
// part decides between pi and -pi.
inline void arg(__mpfr_struct* r, const __mpc_struct* z) { mpc_arg(r, z, MPFR_RNDN); }
inline void real(__mpfr_struct* r, const __mpfr_struct* x) { mpfr_set(r, x, MPFR_RNDN); }
inline void imag(__mpfr_struct* r, const __mpfr_struct*) { mpfr_set_si(r, 0, MPFR_RNDN); }
// atan2(+0, x): pi for a negative x and for -0, +0 otherwise
inline void arg(__mpfr_struct* r, const __mpfr_struct* x) {
  mpfr_t zero;
  // Zero is exact at any precision, so the precision chosen here does not affect the result; the
  // rounding is done once, by mpfr_atan2 into r.
  mpfr_init2(zero, mpfr_get_prec(r));
  // The positive sign matters: with -0 the result for a negative x would be -pi.
  mpfr_set_zero(zero, 1);
  mpfr_atan2(r, zero, x, MPFR_RNDN);
  mpfr_clear(zero);
}
inline void real(__mpq_struct* r, const t_zratmp& z) { mpq_set(r, z.re); }
inline void imag(__mpq_struct* r, const t_zratmp& z) { mpq_set(r, z.im); }
inline void real(__mpz_struct* r, const t_zintmp& z) { mpz_set(r, z.re); }
inline void imag(__mpz_struct* r, const t_zintmp& z) { mpz_set(r, z.im); }

// ---- converting hand-overs: convert, then release the source (keep copies) ----
#define ZLK_MP_MOVE(D, S)                                                       \
  inline void move(D& d, S s) {                                                 \
    convert(d, s);                                                              \
    clear(s);                                                                   \
  }                                                                             \
  inline void move_or_copy(D& d, S s, bool keep) {                              \
    convert(d, s);                                                              \
    if (!keep) clear(s);                                                        \
  }
// The conversion must precede clear, because it reads the storage that clear releases. After move,
// or move_or_copy with keep false, the caller must not use the source again; with keep true the
// source stays live and the caller still has to release it.
ZLK_MP_MOVE(complexe, __mpz_struct*)
ZLK_MP_MOVE(complexe, __mpq_struct*)
ZLK_MP_MOVE(double, __mpz_struct*)
ZLK_MP_MOVE(double, __mpq_struct*)
#undef ZLK_MP_MOVE
inline void move(complexe& d, t_zintmp& s) {
  convert(d, s);
  clear(s);
}
inline void move(complexe& d, t_zratmp& s) {
  convert(d, s);
  clear(s);
}
inline void move_or_copy(complexe& d, t_zintmp& s, bool keep) {
  convert(d, s);
  if (!keep) clear(s);
}
inline void move_or_copy(complexe& d, t_zratmp& s, bool keep) {
  convert(d, s);
  if (!keep) clear(s);
}
// a raw destination made live as (q, 0)
inline void move(t_zratmp& d, __mpq_struct* q) {
  // assign writes into rationals that are already initialised, so allocate has to run first. q is
  // cleared last, since assign still reads it.
  allocate(d);
  assign(d, q);
  clear(q);
}
inline void move_or_copy(t_zratmp& d, __mpq_struct* q, bool keep) {
  allocate(d);
  assign(d, q);
  // With keep true, q remains the caller's to clear; d is live in either case.
  if (!keep) clear(q);
}
