// Typed powers and roots of the multiprecision value types: zlk_pow_ui
// (unsigned exponent, also in place), pow_si (signed exponent), zlk_pow (an
// exponent of another number type), rootn (integer root) and the squaring
// template pow_ui_generic that the exact complex types share.
#pragma once
#include <gmp.h>
#include <mpc.h>
#include <mpfr.h>
#include "coef/coef_numtypes.h"
#include "numbers/mp/intfpmp_ops.h"
#include "numbers/mp/mp_arith.h"
#include "numbers/common/numlife.h"

// dst = base^n by repeated squaring with T's own product; dst must not be base.
template <class T>
void pow_ui_generic(T& dst, const T& base, unsigned long n) {
  assign(dst, 1);
  if (n == 0) return;
  T b;
  copy(b, base);
  try {
    for (;;) {
      if (n & 1) mul(dst, dst, b);
      n >>= 1;
      if (!n) break;
      mul(b, b, b);
    }
  } catch (...) {
    clear(b);  // memory refused (error 436)
    throw;
  }
  clear(b);
}
// in place, through a temporary (which a refusal frees, x left as it was)
template <class T>
void pow_ui_generic(T& x, unsigned long n) {
  T t;
  allocate(t);
  try {
    pow_ui_generic(t, x, n);
  } catch (...) {
    clear(t);
    throw;
  }
  clear(x);
  move(x, t);
}

inline void zlk_pow_ui(__mpz_struct* r, const __mpz_struct* x, unsigned n) { mpz_pow_ui(r, x, n); }
inline void zlk_pow_ui(__mpz_struct* x, unsigned n) { mpz_pow_ui(x, x, n); }
// numerator and denominator raised separately (n read as unsigned)
inline void zlk_pow_ui(__mpq_struct* r, const __mpq_struct* x, int n) {
  mpz_pow_ui(mpq_numref(r), mpq_numref(x), (unsigned)n);
  mpz_pow_ui(mpq_denref(r), mpq_denref(x), (unsigned)n);
}
inline void zlk_pow_ui(__mpq_struct* x, int n) { zlk_pow_ui(x, x, n); }
inline void zlk_pow_ui(__mpfr_struct* r, const __mpfr_struct* x, unsigned n) { mpfr_pow_ui(r, x, n, MPFR_RNDN); }
inline void zlk_pow_ui(__mpfr_struct* x, unsigned n) { mpfr_pow_ui(x, x, n, MPFR_RNDN); }
inline void zlk_pow_ui(__mpc_struct* r, const __mpc_struct* x, int n) { mpc_pow_ui(r, x, (unsigned)n, MPC_RNDNN); }
inline void zlk_pow_ui(__mpc_struct* x, int n) { mpc_pow_ui(x, x, (unsigned)n, MPC_RNDNN); }
inline void zlk_pow_ui(t_zintmp& x, unsigned n) { pow_ui_generic(x, n); }
inline void zlk_pow_ui(t_zratmp& x, unsigned n) { pow_ui_generic(x, n); }
// [1, 1] for n = 0; else |x|^2 enclosed, times x for an odd n, then times the
// square until the power is reached
void zlk_pow_ui(t_intfpmp& r, t_intfpmp x, unsigned n);

inline void pow_si(double& r, const double& x, int n) { r = std::pow(x, (double)n); }
inline void pow_si(complexe& r, const double& x, int n) { r = complexe{std::pow(x, (double)n), 0.0}; }
inline void pow_si(complexe& r, const complexe& x, int n) { r = i_compl_pow2d(x.re, x.im, n); }
inline void pow_si(__mpfr_struct* r, const __mpfr_struct* x, int n) { mpfr_pow_si(r, x, n, MPFR_RNDN); }
inline void pow_si(__mpc_struct* r, const __mpc_struct* x, int n) { mpc_pow_si(r, x, n, MPC_RNDNN); }
inline void pow_si(__mpc_struct* r, const __mpfr_struct* x, int n) {
  mpc_set_ui_ui(r, 0, 0, MPC_RNDNN);
  mpfr_pow_si(mpc_realref(r), x, n, MPFR_RNDN);
}
// A negative n raises the reciprocal, the sign kept on the numerator. A zero
// base with a negative n is division by zero: run-time error 302, r unchanged.
void pow_si(__mpq_struct* r, const __mpq_struct* x, int n);
// 1 for n = 0, the exact power, or that of the inverse for a negative n; zero
// to a negative power is run-time error 302, r unchanged. r may be x.
void zlk_pow_si(t_zratmp& r, const t_zratmp& x, int n);

inline void zlk_pow(__mpfr_struct* r, const __mpfr_struct* x, const __mpfr_struct* e) { mpfr_pow(r, x, e, MPFR_RNDN); }
inline void zlk_pow(__mpc_struct* r, const __mpc_struct* x, const __mpfr_struct* e) { mpc_pow_fr(r, x, e, MPC_RNDNN); }
inline void zlk_pow(__mpc_struct* r, const __mpc_struct* x, const __mpc_struct* e) { mpc_pow(r, x, e, MPC_RNDNN); }
inline void zlk_pow(double& r, const double& x, const double& e) { r = std::pow(x, e); }
inline void zlk_pow(double& r, const double& x, const __mpz_struct* e) { r = std::pow(x, mpz_get_d(e)); }
inline void zlk_pow(double& r, const __mpq_struct* x, const __mpq_struct* e) { r = std::pow(mpq_get_d(x), mpq_get_d(e)); }
inline void zlk_pow(double& r, const __mpz_struct* x, const __mpq_struct* e) { r = std::pow(mpz_get_d(x), mpq_get_d(e)); }
inline void zlk_pow(complexe& r, const complexe& x, const double& e) { r = i_compl_powreel(x, e); }
inline void zlk_pow(complexe& r, const complexe& x, const __mpz_struct* e) { r = i_compl_powreel(x, mpz_get_d(e)); }
inline void zlk_pow(complexe& r, const complexe& x, const __mpq_struct* e) { r = i_compl_powreel(x, mpq_get_d(e)); }
// The exact powers return false after a run-time error (r unchanged): an
// exponent too large for memory (707), a zero base with a negative exponent
// (302), and with a rational exponent a root that is not an exact rational (711).
bool zlk_pow(__mpq_struct* r, const __mpq_struct* x, const __mpz_struct* e);
// x^(p/q) when it is an exact rational: the q-th roots of x's numerator and
// denominator, then the p-th power. 1 with r set; 0 when the root is not an
// exact rational (or not real), r unchanged; -1 after run-time error 707 or 302.
int ratmp_rootpow(__mpq_struct* r, const __mpq_struct* x, const __mpq_struct* e);
bool zlk_pow(__mpq_struct* r, const __mpz_struct* x, const __mpz_struct* e);
bool zlk_pow(__mpq_struct* r, const __mpq_struct* x, const __mpq_struct* e);
bool zlk_pow(__mpq_struct* r, const __mpz_struct* x, const __mpq_struct* e);
bool zlk_pow(t_zratmp& r, const t_zratmp& x, const __mpz_struct* e);
bool zlk_pow(t_zratmp& r, const t_zintmp& x, const __mpz_struct* e);

// the integer part of the real n-th root (n read as unsigned)
inline void rootn(__mpz_struct* r, const __mpz_struct* x, int n) { mpz_root(r, x, (unsigned long)(unsigned)n); }
// each bound's root rounded outward (an even root of a negative bound is NaN)
inline void rootn(t_intfpmp& r, const t_intfpmp& x, int n) {
  mpfr_rootn_ui(r.inf, x.inf, (unsigned long)(unsigned)n, MPFR_RNDD);
  mpfr_rootn_ui(r.sup, x.sup, (unsigned long)(unsigned)n, MPFR_RNDU);
}
