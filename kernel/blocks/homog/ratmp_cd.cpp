/*
 * Puts fractions over a shared denominator and brings finished sums back: lcm_into gathers the
 * denominator, scale makes integer numerators over it, and add_over or add_exact divides each sum
 * into its result. The denominator must cover every element before scale runs.
 */
#include "blocks/homog/ratmp_cd.h"

namespace ratmp_cd {

void t_numerators::size(int n) {
  // The vector holds bare structs, so their limbs would leak if not cleared before the assign.
  for (__mpz_struct& z : num) mpz_clear(&z);
  num.assign((size_t)(n > 0 ? n : 0), __mpz_struct{});
  for (__mpz_struct& z : num) mpz_init(&z);
}

void lcm_into(mpz_t den, const __mpq_struct* v, int n) {
  for (int i = 0; i < n; ++i) {
    const __mpz_struct* d = mpq_denref(&v[i]);
    // most denominators are 1 or repeat the last one
    if (mpz_cmp_ui(d, 1) == 0 || mpz_divisible_p(den, d)) continue;
    mpz_lcm(den, den, d);
  }
}

void scale(__mpz_struct* out, const __mpq_struct* v, int n, const mpz_t den) {
  const bool one = mpz_cmp_ui(den, 1) == 0;
  mpz_t f;
  mpz_init(f);
  try {
    for (int i = 0; i < n; ++i) {
      const __mpz_struct* d = mpq_denref(&v[i]);
      if (one) {
        mpz_set(&out[i], mpq_numref(&v[i]));
      } else if (mpz_cmp(d, den) == 0) {
        mpz_set(&out[i], mpq_numref(&v[i]));
      } else {
        // Exact only because d divides den: 5/6 over 12 gives f = 2 and numerator 10.
        mpz_divexact(f, den, d);
        mpz_mul(&out[i], mpq_numref(&v[i]), f);
      }
    }
  } catch (...) {
    mpz_clear(f);  // memory refused (error 436)
    throw;
  }
  mpz_clear(f);
}

void scale(__mpz_struct* out, const __mpz_struct* v, int n, const mpz_t den) {
  for (int i = 0; i < n; ++i) mpz_mul(&out[i], &v[i], den);
}

void add_over(__mpq_struct* r, const __mpz_struct* s, const mpz_t den, mpq_t t) {
  if (mpz_sgn(s) == 0) return;
  if (mpz_cmp_ui(den, 1) == 0 && mpz_cmp_ui(mpq_denref(r), 1) == 0) {
    mpz_add(mpq_numref(r), mpq_numref(r), s);
    return;
  }
  mpz_set(mpq_numref(t), s);
  mpz_set(mpq_denref(t), den);
  // mpq_add needs reduced operands: 6 over 4 becomes 3/2 here.
  mpq_canonicalize(t);
  // A zero r just takes t's value, saving the addition.
  if (mpq_sgn(r) == 0) mpq_swap(r, t);
  else mpq_add(r, r, t);
}

void add_exact(__mpz_struct* r, const __mpz_struct* s, const mpz_t den, mpz_t t) {
  if (mpz_sgn(s) == 0) return;
  if (mpz_cmp_ui(den, 1) == 0) {
    mpz_add(r, r, s);
    return;
  }
  mpz_divexact(t, s, den);
  mpz_add(r, r, t);
}

}  // namespace ratmp_cd
