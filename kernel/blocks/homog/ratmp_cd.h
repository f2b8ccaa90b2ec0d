// GMP rationals of a block product over a common denominator: each operand's
// elements are scaled to the least common multiple of its denominators, the
// numerators multiplied by the integer kernels (machine words while the sums
// fit, GMP integers past them), and each result element divided by the
// product of the two denominators and reduced once, instead of one reduction
// per product term. Reduced rationals are unique, so the value is the same.
#pragma once
#include <gmp.h>
#include <vector>

namespace ratmp_cd {

// The numerators of one operand: count GMP integers and the denominator they
// share. The integers are cleared with the record.
struct t_numerators {
  std::vector<__mpz_struct> num;
  mpz_t den;
  t_numerators() { mpz_init_set_ui(den, 1); }
  ~t_numerators() {
    for (__mpz_struct& z : num) mpz_clear(&z);
    mpz_clear(den);
  }
  t_numerators(const t_numerators&) = delete;
  t_numerators& operator=(const t_numerators&) = delete;
  // n numerators, each zero
  void size(int n);
};

// den := lcm(den, the denominators of v[0..n)).
void lcm_into(mpz_t den, const __mpq_struct* v, int n);
// out[i] = v[i] * den, den a multiple of each denominator of v.
void scale(__mpz_struct* out, const __mpq_struct* v, int n, const mpz_t den);
void scale(__mpz_struct* out, const __mpz_struct* v, int n, const mpz_t den);

// r += s / den, reduced (s and den integers, den > 0); t a temporary.
void add_over(__mpq_struct* r, const __mpz_struct* s, const mpz_t den, mpq_t t);
// r += s / den for an integer r, den dividing s.
void add_exact(__mpz_struct* r, const __mpz_struct* s, const mpz_t den, mpz_t t);

}  // namespace ratmp_cd
