// A number of a polynomial cell times or divided by a machine integer, in
// place: the degree factors of derivation, integration and the exponential.
// Division is offered only where it stays in the number's own type.
#pragma once
#include <cstdlib>
#include <gmp.h>
#include <mpc.h>
#include <mpfr.h>
#include "coef/coef_numtypes.h"
#include "numbers/intlib/intlib.h"

inline void polr_mulint(double& r, long k) { r *= (double)k; }
inline void polr_divint(double& r, long k) { r /= (double)k; }
inline void polr_mulint(complexe& r, long k) { r = complexe{r.re * (double)k, r.im * (double)k}; }
inline void polr_divint(complexe& r, long k) { r = complexe{r.re / (double)k, r.im / (double)k}; }
inline void polr_mulint(zquad& r, long k) { r = zquad{r.re * (double)k, r.im * (double)k}; }
inline void polr_divint(zquad& r, long k) { r = zquad{r.re / (double)k, r.im / (double)k}; }
inline void polr_mulint(__mpq_struct* r, long k) {
  mpz_mul_si(mpq_numref(r), mpq_numref(r), k);
  mpq_canonicalize(r);
}
inline void polr_divint(__mpq_struct* r, long k) {
  mpz_mul_si(mpq_denref(r), mpq_denref(r), k);
  if (k < 0) {
    mpz_neg(mpq_denref(r), mpq_denref(r));
    mpz_neg(mpq_numref(r), mpq_numref(r));
  }
  mpq_canonicalize(r);
}
inline void polr_mulint(t_zratmp& r, long k) { polr_mulint(r.re, k), polr_mulint(r.im, k); }
inline void polr_divint(t_zratmp& r, long k) { polr_divint(r.re, k), polr_divint(r.im, k); }
inline void polr_mulint(__mpfr_struct* r, long k) { mpfr_mul_si(r, r, k, MPFR_RNDN); }
inline void polr_divint(__mpfr_struct* r, long k) { mpfr_div_si(r, r, k, MPFR_RNDN); }
inline void polr_mulint(__mpc_struct* r, long k) { mpc_mul_si(r, r, k, MPC_RNDNN); }
inline void polr_divint(__mpc_struct* r, long k) {
  mpc_div_ui(r, r, (unsigned long)std::labs(k), MPC_RNDNN);
  if (k < 0) mpc_neg(r, r, MPC_RNDNN);
}
inline void polr_mulint(__mpz_struct* r, long k) { mpz_mul_si(r, r, k); }
inline void polr_mulint(t_zintmp& r, long k) { mpz_mul_si(r.re, r.re, k), mpz_mul_si(r.im, r.im, k); }
// A 32-bit integer is exact in a double: the interval times a point, outward.
inline void polr_mulint(t_dbiasinterval& r, long k) {
  const double d = (double)k;
  const t_dbiasinterval x = r;
  dBiasMulRI(&r, &d, &x);
}
inline void polr_divint(t_dbiasinterval& r, long k) {
  const double d = (double)k;
  const t_dbiasinterval x = r;
  dBiasDivIR(&r, &x, &d);
}
