// Element operations of the multiprecision floating kinds (MPFR reals and MPC
// complexes) for the typed vectors, and the life cycle every element type has:
// the machine and interval elements are plain values, an MPFR or MPC element
// owns its limbs, so it is made (at the context precision, zero), set through
// the library and released. Results round to nearest into the precision the
// destination already has.
#pragma once
#include <cstdint>
#include <mpc.h>
#include <mpfr.h>
#include "numbers/mp_arith.h"
#include "numbers/mp_cmp.h"
#include "numbers/mp_funcs.h"
#include "numbers/mp_pow.h"
#include "numbers/numlife.h"

namespace vnelt {

// Whether an element owns storage that a byte copy must not duplicate.
template <class D>
inline constexpr bool live = false;
template <>
inline constexpr bool live<__mpfr_struct> = true;
template <>
inline constexpr bool live<__mpc_struct> = true;

// ---- life: make (zero at the context precision), release, copy, zero ----
template <class D>
inline void init(D&) {}
inline void init(__mpfr_struct& x) {
  mpfr_init2(&x, zlk_numprec());
  mpfr_set_zero(&x, 1);
}
inline void init(__mpc_struct& x) { ::allocate(&x); }
template <class D>
inline void clear(D&) {}
inline void clear(__mpfr_struct& x) { mpfr_clear(&x); }
inline void clear(__mpc_struct& x) { mpc_clear(&x); }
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
template <class D>
inline void setzero(D& r) {
  r = D{};
}
inline void setzero(__mpfr_struct& r) { mpfr_set_zero(&r, 1); }
inline void setzero(__mpc_struct& r) { mpc_set_ui(&r, 0, MPC_RNDNN); }

// One element on the stack for the length of a scope, zero.
template <class D>
struct scratch {
  D v;
  scratch() {
    init(v);
    setzero(v);
  }
  ~scratch() { clear(v); }
  scratch(const scratch&) = delete;
  scratch& operator=(const scratch&) = delete;
};

// ---- tests and order ----
inline bool iszero(const __mpfr_struct& x) { return mpfr_zero_p(&x) != 0; }
inline bool iszero(const __mpc_struct& x) { return ::zlk_iszero(&x); }
inline bool cmpeq(const __mpfr_struct& a, const __mpfr_struct& b) { return ::cmpeq(&a, &b); }
inline bool cmpeq(const __mpc_struct& a, const __mpc_struct& b) { return ::cmpeq(&a, &b); }
inline bool cmpgt(const __mpfr_struct& a, const __mpfr_struct& b) { return ::cmpgt(&a, &b); }
inline bool cmplt(const __mpfr_struct& a, const __mpfr_struct& b) { return ::cmplt(&a, &b); }
inline bool cmple(const __mpfr_struct& a, const __mpfr_struct& b) { return ::cmple(&a, &b); }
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
inline void setint(__mpfr_struct& r, int v) { mpfr_set_si(&r, v, MPFR_RNDN); }
inline void setint(__mpc_struct& r, int v) { mpc_set_si(&r, v, MPC_RNDNN); }

// ---- conversions between the two kinds ----
inline void convert(__mpfr_struct& r, const __mpfr_struct& x) { assign(r, x); }
inline void convert(__mpc_struct& r, const __mpc_struct& x) { assign(r, x); }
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
