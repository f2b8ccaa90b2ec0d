// Coefficient-wise number theory on polynomials: the content (gcd of all
// coefficients), the infinity norm and the symmetric reduction modulo an
// integer of the GMP-integer polynomials, dense (kind 27) and sparse (37), and
// for the series polynomials (kinds 4 and 1) the same operations, numerator,
// denominator, float-to-rational and the lcm of the denominators walked down
// to the numbers through each coefficient's own entry, and their gcds by way
// of the numeric polynomial kinds.
#pragma once
#include <gmp.h>
#include "polynomials/polrd.h"
#include "polynomials/polrs.h"

// Accumulates into acc the gcd of the absolute values of p's non-zero
// coefficients; has says whether acc holds a value (set by the first one).
template <class P>
void polrdimm_gcd_allcoef(const P& p, __mpz_struct* acc, bool& has) {
  for (auto it = p.getiter(); it.end(); it.next()) {
    const __mpz_struct* c = *it.getcoef();
    if (!mpz_sgn(c)) continue;
    if (has) {
      mpz_gcd(acc, acc, c);
    } else {
      mpz_abs(acc, c);
      has = true;
    }
  }
}
// out = the content of p, never negative; 1 for the zero polynomial.
template <class P>
void polrdimm_gcd_allcoef(const P& p, __mpz_struct* out) {
  mpz_set_ui(out, 1);
  bool has = false;
  polrdimm_gcd_allcoef(p, out, has);
}

// out = the largest absolute value of a coefficient, 0 when there is none.
template <class P>
void polrimm_norm_infinity(const P& p, __mpz_struct* out) {
  mpz_set_ui(out, 0);
  for (auto it = p.getiter(); it.end(); it.next())
    if (mpz_cmpabs(*it.getcoef(), out) > 0) mpz_abs(out, *it.getcoef());
}

// Every coefficient replaced by its symmetric residue modulo m > 0
// (-m/2 < r <= m/2), then the zero coefficients removed.
template <class P>
void polrimm_modulo_coefnum(P& p, const __mpz_struct* m);

// Whether m can reduce: the zero coefficient is error 302, anything else than
// a positive GMP integer error 751; the caller then leaves its value as it is.
bool polr_modulus_check(const coef* m);

// The table entries of kinds 27 and 37, and of the series polynomials.
template <class P>
void polrimm_norm_infinity_coef(const coef* c, coef* acc);
template <class P>
void polrimm_modulo_coefnum_coef(coef* c, const coef* m);
template <class S>
void polrcoef_norm_infinity_coef(const coef* c, coef* acc);
template <class S>
void polrcoef_modulo_coefnum_coef(coef* c, const coef* m);
template <class S>
coef polrcoef_getnumer_coef(const coef* c);
template <class S>
coef polrcoef_getdenom_coef(const coef* c);
template <class S>
void polrcoef_float2rat_coef(coef* c);
template <class S>
void polrgen_ppcm_denominateur_coef(t_cctx* ctx, coef* acc, const coef* c);

// The gcd of two series polynomials of class S in one variable: both rebuilt
// with numeric polynomial leaves (the representation "POLPV"), then the gcd
// entry of the kinds they become; the result stays in that representation.
// Operands of more variables reach the table's default, a numbered error.
template <class S>
coef polrgen_gcd_univ_coef(t_cctx* ctx, const coef* a, const coef* b);
// The extended gcd g = u a + v b of a dense series polynomial and a residue
// constant, or of two dense series polynomials, the same way; g, u and v come
// back in the caller's representation and variable order.
void polplein_gcdext_cst_coef(t_cctx* ctx, const coef* a, const coef* b, coef* g, coef* u, coef* v);
void polplein_gcdext_polplein_coef(t_cctx* ctx, const coef* a, const coef* b, coef* g, coef* u, coef* v);

// Start-up: the cells above in the records of kinds 27, 37, 4 and 1.
void zlk_polr_numtheory_vtable_init_dense();
void zlk_polr_numtheory_vtable_init_sparse();
