// The per-element steps the polynomial containers run on their numbers: a cell
// made live at 0, and the element copy of one number into a raw cell, of the
// same type or converted to another (the converting pairs of the containers).
// Making live, releasing, handing over and the zero test are the numbers' own
// allocate, clear, move and zlk_iszero (numbers/common/numlife.h).
#pragma once
#include <cstring>
#include <type_traits>
#include <gmp.h>
#include <mpc.h>
#include <mpfr.h>
#include "coef/coef_numtypes.h"
#include "coef/coefkind.h"
#include "coef/dbl_ops.h"
#include "numbers/mp/mp.h"
#include "numbers/common/common.h"
#include "numbers/machine/machine.h"
#include "numbers/complex/complex.h"

// The numbers that have a numeric polynomial kind, dense and sparse alike:
// X(class suffix, element type, number kind suffix), t_polrdS and t_polrsS of
// kinds BH_POLRDK and BH_POLRSK over numbers of kind BH_K.
// The table of kinds gives them: a number kind with rows POLRDK and POLRSK.
#define ZLK_POLR_NUMBERS(X) ZLK_COEF_POLRNUMBERS(X)

// Element types with storage of their own: zero bytes are their invalid state.
template <class T>
inline constexpr bool polr_ownsmem =
    std::is_same_v<T, __mpz_struct[1]> || std::is_same_v<T, __mpq_struct[1]> || std::is_same_v<T, __mpfr_struct[1]> ||
    std::is_same_v<T, __mpc_struct[1]> || std::is_same_v<T, t_zintmp> || std::is_same_v<T, t_zratmp> ||
    std::is_same_v<T, t_intfpmp>;

// A raw cell made live with the value 0 (MPFR and MPC at the calling thread's
// precision). Plain types are written whatever their bytes held.
template <class T>
inline void polr_zero(T& x) {
  if constexpr (!polr_ownsmem<T>) {
    std::memset(&x, 0, sizeof(T));
  } else {
    allocate(x);
    if constexpr (std::is_same_v<T, __mpfr_struct[1]>) mpfr_set_zero(x, 1);
    if constexpr (std::is_same_v<T, t_intfpmp>) {
      mpfr_set_zero(x.inf, 1);
      mpfr_set_zero(x.sup, 1);
    }
  }
}
// A raw cell made live, its value left to the caller (MPFR reads NaN).
template <class T>
inline void polr_allocate(T& x) {
  if constexpr (polr_ownsmem<T>) allocate(x);
  else std::memset(&x, 0, sizeof(T));
}

// ---- element copies into a raw cell: the destination is made live ----
// Same type: an exact duplicate; MPFR and MPC keep the source's precision.
inline void polr_copyelem(double& d, const double& s) { d = s; }
inline void polr_copyelem(complexe& d, const complexe& s) { d = s; }
inline void polr_copyelem(zquad& d, const zquad& s) { d = s; }
inline void polr_copyelem(t_dbiasinterval& d, const t_dbiasinterval& s) { d = s; }
inline void polr_copyelem(__mpz_struct* d, const __mpz_struct* s) { copy(d, s); }
inline void polr_copyelem(__mpq_struct* d, const __mpq_struct* s) { copy(d, s); }
inline void polr_copyelem(__mpfr_struct* d, const __mpfr_struct* s) { copy(d, s); }
inline void polr_copyelem(__mpc_struct* d, const __mpc_struct* s) { copy(d, s); }
inline void polr_copyelem(t_zintmp& d, const t_zintmp& s) { copy(d, s); }
inline void polr_copyelem(t_zratmp& d, const t_zratmp& s) { copy(d, s); }
inline void polr_copyelem(t_intfpmp& d, const t_intfpmp& s) { copy(d, s); }
// Complex to real: the real part.
inline void polr_copyelem(double& d, const complexe& s) { d = s.re; }
inline void polr_copyelem(double& d, const zquad& s) { d = s.re; }
inline void polr_copyelem(__mpz_struct* d, const t_zintmp& s) { mpz_init_set(d, s.re); }
inline void polr_copyelem(__mpq_struct* d, const t_zratmp& s) { copy(d, s.re); }
inline void polr_copyelem(__mpfr_struct* d, const __mpc_struct* s) { copy(d, mpc_realref(s)); }
// GMP to double truncates toward zero.
inline void polr_copyelem(double& d, const __mpz_struct* s) { d = mpz_get_d(s); }
inline void polr_copyelem(double& d, const __mpq_struct* s) { d = mpq_get_d(s); }
// Real to complex: the imaginary part 0.
inline void polr_copyelem(complexe& d, const double& s) { d = complexe{s, 0.0}; }
inline void polr_copyelem(zquad& d, const double& s) { d = zquad{s, 0.0}; }
inline void polr_copyelem(complexe& d, const __mpz_struct* s) { convert(d, s); }
inline void polr_copyelem(complexe& d, const __mpq_struct* s) { convert(d, s); }
inline void polr_copyelem(complexe& d, const t_zintmp& s) { convert(d, s); }
inline void polr_copyelem(complexe& d, const t_zratmp& s) { convert(d, s); }
inline void polr_copyelem(t_zintmp& d, const __mpz_struct* s) {
  mpz_init_set(d.re, s);
  mpz_init(d.im);
}
inline void polr_copyelem(__mpq_struct* d, const __mpz_struct* s) { zlk_mpq_initset(d, s); }
inline void polr_copyelem(t_zratmp& d, const __mpz_struct* s) {
  allocate(d);
  assign(d, s);
}
inline void polr_copyelem(t_zratmp& d, const __mpq_struct* s) {
  allocate(d);
  assign(d, s);
}
inline void polr_copyelem(t_zratmp& d, const t_zintmp& s) {
  allocate(d);
  assign(d, s);
}
// MPC from MPFR at the MPFR value's precision.
inline void polr_copyelem(__mpc_struct* d, const __mpfr_struct* s) {
  mpc_init2(d, mpfr_get_prec(s));
  assign(d, s);
}
// MPFR intervals: both bounds from the same value, rounded outward.
inline void polr_copyelem(t_intfpmp& d, const double& s) {
  allocate(d);
  mpfr_set_d(d.inf, s, MPFR_RNDD);
  mpfr_set_d(d.sup, s, MPFR_RNDU);
}
inline void polr_copyelem(t_intfpmp& d, const __mpfr_struct* s) {
  mpfr_init2(d.inf, mpfr_get_prec(s));
  mpfr_init2(d.sup, mpfr_get_prec(s));
  mpfr_set(d.inf, s, MPFR_RNDD);
  mpfr_set(d.sup, s, MPFR_RNDU);
}
inline void polr_copyelem(t_intfpmp& d, const t_dbiasinterval& s) {
  allocate(d);
  mpfr_set_d(d.inf, s.inf, MPFR_RNDD);
  mpfr_set_d(d.sup, s.sup, MPFR_RNDU);
}
