// Element operations of the multiprecision floating kinds (MPFR reals and MPC
// complexes) for the typed vectors, and the life cycle every element type has:
// the machine and interval elements are plain values, a GMP, MPFR or MPC
// element owns its limbs, so it is made (at the context precision, zero), set
// through the library and released. Floating results round to nearest into the
// precision the destination already has; exact ones are exact.
#pragma once
#include <cstdint>
#include <mpc.h>
#include <mpfr.h>
#include "numbers/mp/mp.h"
#include "numbers/common/common.h"

namespace vnelt {

// Whether an element owns storage that a byte copy must not duplicate.
template <class D>
inline constexpr bool live = false;
template <>
inline constexpr bool live<__mpfr_struct> = true;
template <>
inline constexpr bool live<__mpc_struct> = true;
template <>
inline constexpr bool live<__mpz_struct> = true;
template <>
inline constexpr bool live<__mpq_struct> = true;
template <>
inline constexpr bool live<t_zintmp> = true;
template <>
inline constexpr bool live<t_zratmp> = true;

// ---- life: make (zero at the context precision), release, copy, zero ----
template <class D>
inline void init(D&) {}
inline void init(__mpfr_struct& x) {
  mpfr_init2(&x, zlk_numprec());
  mpfr_set_zero(&x, 1);
}
inline void init(__mpc_struct& x) { ::allocate(&x); }
inline void init(__mpz_struct& x) { mpz_init(&x); }
inline void init(__mpq_struct& x) { mpq_init(&x); }
inline void init(t_zintmp& x) { ::allocate(x); }
inline void init(t_zratmp& x) { ::allocate(x); }
template <class D>
inline void clear(D&) {}
// released unless already marked released (numbers/common/numlife.h)
inline void clear(__mpfr_struct& x) { ::clear(&x); }
inline void clear(__mpc_struct& x) { ::clear(&x); }
inline void clear(__mpz_struct& x) { ::clear(&x); }
inline void clear(__mpq_struct& x) { ::clear(&x); }
inline void clear(t_zintmp& x) { ::clear(x); }
inline void clear(t_zratmp& x) { ::clear(x); }
template <class D>
inline void assign(D& r, const D& x) {
  r = x;
}
inline void assign(__mpfr_struct& r, const __mpfr_struct& x) {
  if (&r != &x) mpfr_set(&r, &x, MPFR_RNDN);
}
inline void assign(__mpc_struct& r, const __mpc_struct& x) {
  if (&r != &x) mpc_set(&r, &x, MPC_RNDNN);
}
inline void assign(__mpz_struct& r, const __mpz_struct& x) { mpz_set(&r, &x); }
inline void assign(__mpq_struct& r, const __mpq_struct& x) { mpq_set(&r, &x); }
inline void assign(t_zintmp& r, const t_zintmp& x) {
  mpz_set(r.re, x.re);
  mpz_set(r.im, x.im);
}
inline void assign(t_zratmp& r, const t_zratmp& x) {
  mpq_set(r.re, x.re);
  mpq_set(r.im, x.im);
}
template <class D>
inline void setzero(D& r) {
  r = D{};
}
inline void setzero(__mpfr_struct& r) { mpfr_set_zero(&r, 1); }
inline void setzero(__mpc_struct& r) { mpc_set_ui(&r, 0, MPC_RNDNN); }
inline void setzero(__mpz_struct& r) { mpz_set_ui(&r, 0); }
inline void setzero(__mpq_struct& r) { mpq_set_ui(&r, 0, 1); }
inline void setzero(t_zintmp& r) {
  mpz_set_ui(r.re, 0);
  mpz_set_ui(r.im, 0);
}
inline void setzero(t_zratmp& r) {
  mpq_set_ui(r.re, 0, 1);
  mpq_set_ui(r.im, 0, 1);
}

// One element on the stack for the length of a scope, zero.
template <class D>
struct scratch {
  D v;
  scratch() {
    vnelt::init(v);
    try {
      vnelt::setzero(v);
    } catch (...) {
      vnelt::clear(v);  // memory refused (error 436): the part set goes
      throw;
    }
  }
  ~scratch() { vnelt::clear(v); }
  scratch(const scratch&) = delete;
  scratch& operator=(const scratch&) = delete;
};

// ---- tests and order ----
inline bool iszero(const __mpfr_struct& x) { return mpfr_zero_p(&x) != 0; }
inline bool iszero(const __mpc_struct& x) { return ::zlk_iszero(&x); }
inline bool iszero(const __mpz_struct& x) { return mpz_sgn(&x) == 0; }
inline bool iszero(const __mpq_struct& x) { return mpq_sgn(&x) == 0; }
inline bool iszero(const t_zintmp& x) { return mpz_sgn(x.re) == 0 && mpz_sgn(x.im) == 0; }
inline bool iszero(const t_zratmp& x) { return mpq_sgn(x.re) == 0 && mpq_sgn(x.im) == 0; }
inline bool cmpeq(const __mpfr_struct& a, const __mpfr_struct& b) { return ::cmpeq(&a, &b); }
inline bool cmpeq(const __mpc_struct& a, const __mpc_struct& b) { return ::cmpeq(&a, &b); }
inline bool cmpgt(const __mpfr_struct& a, const __mpfr_struct& b) { return ::cmpgt(&a, &b); }
inline bool cmplt(const __mpfr_struct& a, const __mpfr_struct& b) { return ::cmplt(&a, &b); }
inline bool cmple(const __mpfr_struct& a, const __mpfr_struct& b) { return ::cmple(&a, &b); }
inline bool cmpge(const __mpfr_struct& a, const __mpfr_struct& b) { return ::cmpge(&a, &b); }
inline bool finite(const __mpfr_struct& x) { return mpfr_number_p(&x) != 0; }
// Multiprecision indices round to the nearest integer.
inline int64_t toindex(const __mpfr_struct& x) { return (int64_t)mpfr_get_sj(&x, MPFR_RNDN); }

// ---- arithmetic; the destination may be an operand ----
inline void add(__mpfr_struct& r, const __mpfr_struct& a, const __mpfr_struct& b) { ::add(&r, &a, &b); }
inline void sub(__mpfr_struct& r, const __mpfr_struct& a, const __mpfr_struct& b) { ::sub(&r, &a, &b); }
inline void mul(__mpfr_struct& r, const __mpfr_struct& a, const __mpfr_struct& b) { ::mul(&r, &a, &b); }
inline void neg(__mpfr_struct& r, const __mpfr_struct& a) { ::neg(&r, &a); }
inline void add(__mpc_struct& r, const __mpc_struct& a, const __mpc_struct& b) { ::add(&r, &a, &b); }
inline void add(__mpc_struct& r, const __mpc_struct& a, const __mpfr_struct& b) { ::add(&r, &a, &b); }
inline void sub(__mpc_struct& r, const __mpc_struct& a, const __mpc_struct& b) { ::sub(&r, &a, &b); }
inline void mul(__mpc_struct& r, const __mpc_struct& a, const __mpc_struct& b) { ::mul(&r, &a, &b); }
inline void neg(__mpc_struct& r, const __mpc_struct& a) { ::neg(&r, &a); }
inline void neg(__mpz_struct& r, const __mpz_struct& a) { mpz_neg(&r, &a); }
inline void neg(__mpq_struct& r, const __mpq_struct& a) { mpq_neg(&r, &a); }
using ::neg;
// Products and quotients by an MPFR real (the step of both kinds) and by a
// small integer, as the machine kinds have them.
inline void scale(__mpfr_struct& r, const __mpfr_struct& a, const __mpfr_struct& s) { ::mul(&r, &a, &s); }
inline void scale(__mpc_struct& r, const __mpc_struct& a, const __mpfr_struct& s) { ::mul(&r, &a, &s); }
inline void divint(__mpfr_struct& r, int d) { ::div(&r, &r, d); }
inline void divint(__mpc_struct& r, int d) { ::div(&r, &r, d); }
inline void steptoint(__mpfr_struct& h, int k) { mpfr_set_si(&h, k, MPFR_RNDN); }
inline void setint(__mpfr_struct& r, int v) { mpfr_set_si(&r, v, MPFR_RNDN); }
inline void setint(__mpc_struct& r, int v) { mpc_set_si(&r, v, MPC_RNDNN); }
inline void setint(__mpz_struct& r, int v) { mpz_set_si(&r, v); }
inline void setint(__mpq_struct& r, int v) { mpq_set_si(&r, v, 1); }
inline void setint(t_zintmp& r, int v) {
  mpz_set_si(r.re, v);
  mpz_set_ui(r.im, 0);
}
inline void setint(t_zratmp& r, int v) {
  mpq_set_si(r.re, v, 1);
  mpq_set_ui(r.im, 0, 1);
}

// ---- conversions between the two kinds ----
inline void convert(__mpfr_struct& r, const __mpfr_struct& x) { assign(r, x); }
inline void convert(__mpc_struct& r, const __mpc_struct& x) { assign(r, x); }
inline void convert(__mpq_struct& r, const __mpq_struct& x) { vnelt::assign(r, x); }
inline void convert(t_zratmp& r, const t_zratmp& x) { vnelt::assign(r, x); }
inline void convert(__mpc_struct& r, const __mpfr_struct& x) { mpc_set_fr(&r, &x, MPC_RNDNN); }
inline void convert(double& r, const __mpfr_struct& x) { r = mpfr_get_d(&x, MPFR_RNDN); }
inline void convert(__mpfr_struct& r, const double& x) { mpfr_set_d(&r, x, MPFR_RNDN); }
inline void convert(__mpc_struct& r, const double& x) { mpc_set_d(&r, x, MPC_RNDNN); }
inline void convert(__mpc_struct& r, const complexe& x) { mpc_set_d_d(&r, x.re, x.im, MPC_RNDNN); }
inline void convert(__mpc_struct& r, const zquad& x) { mpc_set_d_d(&r, x.re, x.im, MPC_RNDNN); }
inline void convert(complexe& r, const __mpc_struct& x) {
  r = {mpfr_get_d(mpc_realref(&x), MPFR_RNDN), mpfr_get_d(mpc_imagref(&x), MPFR_RNDN)};
}

// ---- the elementary functions ----
#define ZLK_VNELT_MP(F)                                                                 \
  inline void f_##F(__mpfr_struct& r, const __mpfr_struct& x) { ::zlk_##F(&r, &x); } \
  inline void f_##F(__mpc_struct& r, const __mpc_struct& x) { ::zlk_##F(&r, &x); }
ZLK_VNELT_MP(cos)
ZLK_VNELT_MP(sin)
ZLK_VNELT_MP(tan)
ZLK_VNELT_MP(acos)
ZLK_VNELT_MP(asin)
ZLK_VNELT_MP(atan)
ZLK_VNELT_MP(cosh)
ZLK_VNELT_MP(sinh)
ZLK_VNELT_MP(tanh)
ZLK_VNELT_MP(acosh)
ZLK_VNELT_MP(asinh)
ZLK_VNELT_MP(atanh)
ZLK_VNELT_MP(exp)
ZLK_VNELT_MP(log)
ZLK_VNELT_MP(log10)
ZLK_VNELT_MP(sqrt)
#undef ZLK_VNELT_MP
inline void f_conj(__mpfr_struct& r, const __mpfr_struct& x) { mpfr_set(&r, &x, MPFR_RNDN); }
inline void f_conj(__mpc_struct& r, const __mpc_struct& x) { mpc_conj(&r, &x, MPC_RNDNN); }
inline void f_abs(__mpfr_struct& r, const __mpfr_struct& x) { mpfr_abs(&r, &x, MPFR_RNDN); }
inline void f_arg(__mpfr_struct& r, const __mpfr_struct& x) {
  if (mpfr_nan_p(&x))
    mpfr_set_nan(&r);
  else if (mpfr_signbit(&x))
    mpfr_const_pi(&r, MPFR_RNDN);
  else
    mpfr_set_zero(&r, 1);
}
inline void f_erf(__mpfr_struct& r, const __mpfr_struct& x) { mpfr_erf(&r, &x, MPFR_RNDN); }
inline void f_erfc(__mpfr_struct& r, const __mpfr_struct& x) { mpfr_erfc(&r, &x, MPFR_RNDN); }
inline void f_nint(__mpfr_struct& r, const __mpfr_struct& x) { ::nint(&r, &x); }
inline void f_pent(__mpfr_struct& r, const __mpfr_struct& x) { ::pent(&r, &x); }
inline void f_sign(__mpfr_struct& r, const __mpfr_struct& x) {
  if (mpfr_nan_p(&x))
    mpfr_set_nan(&r);
  else
    ::sign(&r, &x);
}
// n! of the element truncated toward zero, through the gamma function so that
// a huge n overflows to +inf at once; NaN for a negative n or NaN.
void fac(__mpfr_struct& r, const __mpfr_struct& x);
inline void f_abs(__mpfr_struct& r, const __mpc_struct& x) { mpc_abs(&r, &x, MPFR_RNDN); }
inline void f_arg(__mpfr_struct& r, const __mpc_struct& x) { mpc_arg(&r, &x, MPFR_RNDN); }
inline void f_real(__mpfr_struct& r, const __mpc_struct& x) { mpfr_set(&r, mpc_realref(&x), MPFR_RNDN); }
inline void f_imag(__mpfr_struct& r, const __mpc_struct& x) { mpfr_set(&r, mpc_imagref(&x), MPFR_RNDN); }
inline void f_expi(__mpc_struct& r, const __mpfr_struct& x) {
  mpfr_sin_cos(mpc_imagref(&r), mpc_realref(&r), &x, MPFR_RNDN);
}
inline void f_expi(__mpc_struct& r, const __mpc_struct& x) {
  // exp(i (a + ib)) = exp(-b + ia)
  scratch<__mpc_struct> t;
  mpfr_neg(mpc_realref(&t.v), mpc_imagref(&x), MPFR_RNDN);
  mpfr_set(mpc_imagref(&t.v), mpc_realref(&x), MPFR_RNDN);
  mpc_exp(&r, &t.v, MPC_RNDNN);
}

}  // namespace vnelt
