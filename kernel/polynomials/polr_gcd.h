// The gcd of dense univariate polynomials over the integers (kind 27) by
// Kronecker substitution: both polynomials evaluated at R = 2^(64 w), one
// integer gcd, and the result read back as signed digits in base R. The
// candidate is accepted once it divides both operands exactly (its
// primitive part gets a second chance); when that fails too, the digit width
// doubles and the substitution is made again, until the digits hold the
// coefficients of the candidate and the check passes.
#pragma once
#include <cstdint>
#include <gmpxx.h>
#include <vector>
#include "runtime/records/records.h"
#include "polynomials/polrd.h"

class t_cctx;

// dest = the sum of c[i] R^i for the n cells c, R = 2^(64 w); only the w low
// limbs of each coefficient are placed (limbs are copied, not multiplied).
void kronecker_subs(mpz_class& dest, const __mpz_struct (*c)[1], int64_t n, int64_t w);
// The signed coefficients whose packed value at width w is v >= 0: a digit
// whose top limb is set reads as negative and borrows one from the next.
std::vector<mpz_class> kronecker_undo(const mpz_class& v, int64_t w);
// The candidate gcd of two cell sequences at width w (0: the largest
// coefficient size plus two limbs); its leading coefficient is positive.
std::vector<mpz_class> kronecker_gcd(const __mpz_struct (*a)[1], int64_t na, const __mpz_struct (*b)[1], int64_t nb,
                                     int64_t w = 0);

// G (owning nothing) = the candidate at width w, from degree min(dmin P, dmin Q).
void polrdimm_gcd_kronecker(t_cctx* ctx, const t_polrdintmp& p, const t_polrdintmp& q, t_polrdintmp& g,
                            int64_t w = 0);
// G = gcd(P, Q) with a positive leading coefficient and content gcd of the
// contents; U = P / G and V = Q / G exactly. P and Q are not zero. w is the
// first digit width tried (0: from the coefficient sizes).
void polrdintmp_gcd(t_cctx* ctx, const t_polrdintmp& p, const t_polrdintmp& q, t_polrdintmp& g, t_polrdintmp& u,
                    t_polrdintmp& v, int64_t w = 0);
void polrdintmp_gcd(t_cctx* ctx, const t_polrdintmp& p, const t_polrdintmp& q, t_polrdintmp& g);
// The same with G primitive: U and V keep the contents.
void polrdintmp_gcdprimitive(t_cctx* ctx, const t_polrdintmp& p, const t_polrdintmp& q, t_polrdintmp& g,
                             t_polrdintmp& u, t_polrdintmp& v, int64_t w = 0);
// P and Q replaced by their cofactors; true.
bool polrdintmp_divgcd(t_cctx* ctx, t_polrdintmp& p, t_polrdintmp& q);
void polrdintmp_divgcdprimitive(t_cctx* ctx, t_polrdintmp& p, t_polrdintmp& q);
// r (live) = the sum of the absolute values of p's coefficients.
template <class P>
void polrimm_norm_one(const P& p, __mpz_struct* r) {
  mpz_set_ui(r, 0);
  for (auto it = p.getiter(); it.end(); it.next()) {
    const __mpz_struct* c = *it.getcoef();
    if (mpz_sgn(c) >= 0) mpz_add(r, r, c);
    else mpz_sub(r, r, c);
  }
}

// The table entries of kind 27.
coef polrdintmp_gcd_coef(t_cctx* ctx, const coef* a, const coef* b);
void polrdintmp_gcdext_coef(t_cctx* ctx, const coef* a, const coef* b, coef* g, coef* u, coef* v);
bool polrdintmp_divgcd_coef(t_cctx* ctx, coef* a, coef* b);
