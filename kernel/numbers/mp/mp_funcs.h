// Typed elementary functions of the MPFR and MPC value types and the rounding
// functions nint (nearest integer) and pent (integer part, toward minus
// infinity) of the double, MPFR and double interval types.
#pragma once
#include <cmath>
#include <gmp.h>
#include <mpc.h>
#include <mpfr.h>
#include "coef/coef_numtypes.h"
#include "numbers/intlib/bias.h"

#define ZLK_MP_FUNC(NAME, F, G)                                                                       \
  inline void NAME(__mpfr_struct* r, const __mpfr_struct* x) { F(r, x, MPFR_RNDN); }                \
  inline void NAME(__mpc_struct* r, const __mpc_struct* x) { G(r, x, MPC_RNDNN); }
ZLK_MP_FUNC(zlk_cos, mpfr_cos, mpc_cos)
ZLK_MP_FUNC(zlk_sin, mpfr_sin, mpc_sin)
ZLK_MP_FUNC(zlk_tan, mpfr_tan, mpc_tan)
ZLK_MP_FUNC(zlk_acos, mpfr_acos, mpc_acos)
ZLK_MP_FUNC(zlk_asin, mpfr_asin, mpc_asin)
ZLK_MP_FUNC(zlk_atan, mpfr_atan, mpc_atan)
ZLK_MP_FUNC(zlk_cosh, mpfr_cosh, mpc_cosh)
ZLK_MP_FUNC(zlk_sinh, mpfr_sinh, mpc_sinh)
ZLK_MP_FUNC(zlk_tanh, mpfr_tanh, mpc_tanh)
ZLK_MP_FUNC(zlk_acosh, mpfr_acosh, mpc_acosh)
ZLK_MP_FUNC(zlk_asinh, mpfr_asinh, mpc_asinh)
ZLK_MP_FUNC(zlk_atanh, mpfr_atanh, mpc_atanh)
ZLK_MP_FUNC(zlk_exp, mpfr_exp, mpc_exp)
ZLK_MP_FUNC(zlk_log, mpfr_log, mpc_log)
ZLK_MP_FUNC(zlk_log10, mpfr_log10, mpc_log10)
ZLK_MP_FUNC(zlk_sqrt, mpfr_sqrt, mpc_sqrt)
#undef ZLK_MP_FUNC
inline void zlk_erf(__mpfr_struct* r, const __mpfr_struct* x) { mpfr_erf(r, x, MPFR_RNDN); }
inline void zlk_erfc(__mpfr_struct* r, const __mpfr_struct* x) { mpfr_erfc(r, x, MPFR_RNDN); }
inline void zlk_atan2(__mpfr_struct* r, const __mpfr_struct* y, const __mpfr_struct* x) {
  mpfr_atan2(r, y, x, MPFR_RNDN);
}
// the integer part of the square root of a non-negative integer
inline void zlk_sqrt(__mpz_struct* r, const __mpz_struct* x) { mpz_sqrt(r, x); }

// nearest: ties to even for doubles, away from zero for MPFR
inline void nint(double& r, const double& x) { r = std::rint(x); }
inline void nint(__mpfr_struct* r, const __mpfr_struct* x) { mpfr_rint(r, x, MPFR_RNDNA); }
inline void nint(t_dbiasinterval& r, const t_dbiasinterval& x) { dBiasRint(&r, &x); }
inline void pent(double& r, const double& x) { r = std::floor(x); }
inline void pent(__mpfr_struct* r, const __mpfr_struct* x) { mpfr_rint(r, x, MPFR_RNDD); }
inline void pent(t_dbiasinterval& r, const t_dbiasinterval& x) { dBiasInt(&r, &x); }
