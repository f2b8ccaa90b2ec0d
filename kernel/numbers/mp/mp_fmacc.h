// Fused multiply-accumulate of the multiprecision value types: fminc (dest +=
// a*b) and fmsub (dest -= a*b), and facll (n!) into an MPFR destination. The
// destination must not be an operand; MPFR and MPC round to nearest at the
// destination's precision; the GMP integer members skip a zero factor.
#pragma once
#include <gmp.h>
#include <mpc.h>
#include <mpfr.h>
#include "coef/coef_numtypes.h"
#include "numbers/mp/mp_arith.h"
#include "numbers/common/numlife.h"

// one rounding: a*b + dest
inline void fminc(__mpfr_struct* d, const __mpfr_struct* a, const __mpfr_struct* b) { mpfr_fma(d, a, b, d, MPFR_RNDN); }
// a*b - dest with one rounding, then negated (exact)
inline void fmsub(__mpfr_struct* d, const __mpfr_struct* a, const __mpfr_struct* b) {
  mpfr_fms(d, a, b, d, MPFR_RNDN);
  mpfr_neg(d, d, MPFR_RNDN);
}
// re = a.re b.re - (a.im b.im - re), im = a.im b.re + (a.re b.im + im): four
// steps of one rounding each, no full complex product
inline void fminc(__mpc_struct* d, const __mpc_struct* a, const __mpc_struct* b) {
  mpfr_fms(mpc_realref(d), mpc_imagref(a), mpc_imagref(b), mpc_realref(d), MPFR_RNDN);
  mpfr_fms(mpc_realref(d), mpc_realref(a), mpc_realref(b), mpc_realref(d), MPFR_RNDN);
  mpfr_fma(mpc_imagref(d), mpc_realref(a), mpc_imagref(b), mpc_imagref(d), MPFR_RNDN);
  mpfr_fma(mpc_imagref(d), mpc_imagref(a), mpc_realref(b), mpc_imagref(d), MPFR_RNDN);
}
inline void fminc(__mpc_struct* d, const __mpc_struct* a, const __mpfr_struct* b) {
  mpfr_fma(mpc_realref(d), mpc_realref(a), b, mpc_realref(d), MPFR_RNDN);
  mpfr_fma(mpc_imagref(d), mpc_imagref(a), b, mpc_imagref(d), MPFR_RNDN);
}
inline void fminc(__mpc_struct* d, const __mpfr_struct* a, const __mpc_struct* b) { fminc(d, b, a); }
inline void fminc(__mpc_struct* d, const __mpfr_struct* a, const __mpfr_struct* b) {
  mpfr_fma(mpc_realref(d), a, b, mpc_realref(d), MPFR_RNDN);
}
void fmsub(__mpc_struct* d, const __mpc_struct* a, const __mpc_struct* b);

inline void fminc(__mpz_struct* d, const __mpz_struct* a, const __mpz_struct* b) {
  if (mpz_sgn(a) && mpz_sgn(b)) mpz_addmul(d, a, b);
}
inline void fmsub(__mpz_struct* d, const __mpz_struct* a, const __mpz_struct* b) {
  if (mpz_sgn(a) && mpz_sgn(b)) mpz_submul(d, a, b);
}
void fminc(__mpq_struct* d, const __mpq_struct* a, const __mpq_struct* b);
void fminc(__mpq_struct* d, const __mpz_struct* a, const __mpq_struct* b);
void fminc(__mpq_struct* d, const __mpq_struct* a, const __mpz_struct* b);
void fminc(__mpq_struct* d, const __mpz_struct* a, const __mpz_struct* b);
void fmsub(__mpq_struct* d, const __mpq_struct* a, const __mpq_struct* b);

inline void fminc(t_zintmp& d, const t_zintmp& a, const t_zintmp& b) {
  fminc(d.re, a.re, b.re);
  fmsub(d.re, a.im, b.im);
  fminc(d.im, a.re, b.im);
  fminc(d.im, b.re, a.im);
}
inline void fmsub(t_zintmp& d, const t_zintmp& a, const t_zintmp& b) {
  fmsub(d.re, a.re, b.re);
  fminc(d.re, a.im, b.im);
  fmsub(d.im, a.re, b.im);
  fmsub(d.im, b.re, a.im);
}
inline void fminc(t_zintmp& d, const __mpz_struct* a, const t_zintmp& b) {
  fminc(d.re, a, b.re);
  fminc(d.im, a, b.im);
}
inline void fminc(t_zintmp& d, const t_zintmp& a, const __mpz_struct* b) { fminc(d, b, a); }
inline void fminc(t_zintmp& d, const __mpz_struct* a, const __mpz_struct* b) { fminc(d.re, a, b); }
void fminc(t_zratmp& d, const t_zratmp& a, const t_zratmp& b);
void fmsub(t_zratmp& d, const t_zratmp& a, const t_zratmp& b);
void fminc(t_zratmp& d, const __mpq_struct* a, const t_zratmp& b);
void fminc(t_zratmp& d, const __mpz_struct* a, const t_zratmp& b);
void fminc(t_zratmp& d, const t_zintmp& a, const t_zratmp& b);
void fminc(t_zratmp& d, const t_zintmp& a, const t_zintmp& b);
inline void fminc(t_zratmp& d, const t_zratmp& a, const __mpq_struct* b) { fminc(d, b, a); }
inline void fminc(t_zratmp& d, const t_zratmp& a, const __mpz_struct* b) { fminc(d, b, a); }
inline void fminc(t_zratmp& d, const t_zratmp& a, const t_zintmp& b) { fminc(d, b, a); }
inline void fminc(t_zratmp& d, const __mpq_struct* a, const __mpq_struct* b) { fminc(d.re, a, b); }
void fminc(t_zratmp& d, const t_zintmp& a, const __mpq_struct* b);
void fminc(t_zratmp& d, const __mpz_struct* a, const __mpz_struct* b);
void fminc(t_zratmp& d, const __mpz_struct* a, const __mpq_struct* b);
void fminc(t_zratmp& d, const t_zintmp& a, const __mpz_struct* b);
inline void fminc(t_zratmp& d, const __mpq_struct* a, const t_zintmp& b) { fminc(d, b, a); }
inline void fminc(t_zratmp& d, const __mpq_struct* a, const __mpz_struct* b) { fminc(d, b, a); }
inline void fminc(t_zratmp& d, const __mpz_struct* a, const t_zintmp& b) { fminc(d, b, a); }

// machine destinations: the operand read as a double first
inline void fminc(double& d, const __mpz_struct* a, const double& b) { d = d + mpz_get_d(a) * b; }
inline void fminc(double& d, const double& a, const __mpz_struct* b) { d = d + a * mpz_get_d(b); }
inline void fminc(double& d, const __mpq_struct* a, const double& b) { d = d + mpq_get_d(a) * b; }
inline void fminc(double& d, const double& a, const __mpq_struct* b) { d = d + a * mpq_get_d(b); }
// two GMP operands into a double destination that an earlier pair made inexact
inline void fminc(double& d, const __mpq_struct* a, const __mpq_struct* b) { d = d + mpq_get_d(a) * mpq_get_d(b); }
inline void fminc(double& d, const __mpq_struct* a, const __mpz_struct* b) { d = d + mpq_get_d(a) * mpz_get_d(b); }
inline void fminc(double& d, const __mpz_struct* a, const __mpz_struct* b) { d = d + mpz_get_d(a) * mpz_get_d(b); }
// a complex double destination with a GMP operand: the operands as complex
// doubles, then the complex product and sum
template <class X, class Y>
  requires mp_arith_detail::mixed<X, Y> && mp_arith_detail::tozdbl<X> && mp_arith_detail::tozdbl<Y>
inline void fminc(complexe& d, const X& a, const Y& b) {
  d = i_compl_add(d, i_compl_mul(mp_arith_detail::zd(a), mp_arith_detail::zd(b)));
}
// A GMP rational read as a double (truncated) scales both parts of a complex
// double; with a double it adds to the real part only.
inline void fminc(complexe& d, const complexe& a, const __mpq_struct* b) {
  const double q = mpq_get_d(b);
  d = complexe{d.re + a.re * q, d.im + a.im * q};
}
inline void fminc(complexe& d, const double& a, const __mpq_struct* b) { d.re = d.re + a * mpq_get_d(b); }
inline void fmsub(double& d, const double& a, const double& b) { d = d - a * b; }
inline void fmsub(complexe& d, const complexe& a, const complexe& b) { d = i_compl_sub(d, i_compl_mul(a, b)); }

// n! by the running product in MPFR at the destination's precision; 1 for n < 2
void facll(__mpfr_struct* d, long long n);
