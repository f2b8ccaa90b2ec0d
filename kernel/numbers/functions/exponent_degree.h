// The degree d*E that a real power gives a monomial of degree d, and whether
// E is a natural number. An exact exponent (GMP integer or rational) is
// tested exactly: 49 * (1/49) is 1, while the double product is not. A
// floating exponent is tested on its double value, which is what a user wrote.
#pragma once
#include <gmp.h>
#include <mpfr.h>
#include <cmath>
#include <cstdint>
#include "numbers/common/numlife.h"

// An interval exponent: a single point is that number; a wider interval is
// never natural and gives no single degree d*E unless d is 0.
// v = d*E as an exact 32-bit integer, or false.
inline bool exponent_times(int d, double e, int& v) {
  const double p = (double)d * e;
  if (!(p >= INT32_MIN && p <= INT32_MAX)) return false;
  v = (int)p;
  return (double)v == p;
}
inline bool exponent_times(int d, const __mpq_struct* e, int& v) {
  mpz_t p;
  mpz_init(p);
  mpz_mul_si(p, mpq_numref(e), d);
  const bool ok = mpz_divisible_p(p, mpq_denref(e)) != 0;
  if (ok) mpz_divexact(p, p, mpq_denref(e));
  const bool fits = ok && mpz_fits_sint_p(p);
  if (fits) v = (int)mpz_get_si(p);
  mpz_clear(p);
  return fits;
}
inline bool exponent_times(int d, const __mpz_struct* e, int& v) {
  mpz_t p;
  mpz_init(p);
  mpz_mul_si(p, e, d);
  const bool fits = mpz_fits_sint_p(p) != 0;
  if (fits) v = (int)mpz_get_si(p);
  mpz_clear(p);
  return fits;
}
inline bool exponent_times(int d, const __mpfr_struct* e, int& v) {
  return exponent_times(d, mpfr_get_d(e, MPFR_RNDN), v);
}

inline bool exponent_isnatural(double e) { return e >= 0 && std::isfinite(e) && e == std::trunc(e); }
inline bool exponent_isnatural(const __mpz_struct* e) { return mpz_sgn(e) >= 0; }
inline bool exponent_isnatural(const __mpq_struct* e) {
  return mpq_sgn(e) >= 0 && mpz_cmp_ui(mpq_denref(e), 1) == 0;
}
inline bool exponent_isnatural(const __mpfr_struct* e) { return exponent_isnatural(mpfr_get_d(e, MPFR_RNDN)); }
inline bool exponent_times(int d, const t_dbiasinterval& e, int& v) {
  if (e.inf == e.sup) return exponent_times(d, e.inf, v);
  if (d) return false;
  v = 0;
  return true;
}
inline bool exponent_isnatural(const t_dbiasinterval& e) { return e.inf == e.sup && exponent_isnatural(e.inf); }
