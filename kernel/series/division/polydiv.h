// Sparse recursive polynomials: exact and Euclidean division, partial
// derivation.
#pragma once
#include "runtime/records/records.h"
#include "runtime/containers/containers.h"

class t_cctx;
class t_variable;

// Every coefficient of *a divided exactly by b, in place.
void poly_division_exact(t_cctx* ctx, coef* a, coef const* b);
// *a replaced by *a / b for a polynomial b; the division is assumed exact.
void poly_division_exact_poly(t_cctx* ctx, coef* a, coef const* b);
// Quotient of a by b, the remainder stored at rem (freed when rem is null).
coef poly_division_euclid(t_cctx* ctx, coef const* a, coef const* b, coef* rem);
// The partial derivative by v; c is consumed unless keep.
coef poly_der_partielle_rec_coef(t_cctx* ctx, coef* c, int keep, t_variable* v);
coef polp_der_partielle_rec_coef(t_cctx* ctx, coef* c, int keep, t_variable* v);

// Compositional inverse in v of f = a1 x + a2 x^2 + ... up to x's truncation
// order; error 328 when x is not truncated or f does not start at degree 1.
coef polplein_reverse(t_cctx* ctx, coef const* f, t_variable const* v);
coef polynome_reverse(t_cctx* ctx, coef const* f, t_variable const* v);

// The multivariate pseudo-division's steps on either recursive form (kinds 1
// and 4): the leading monomial's exponents and number, and the divisibility of
// the leading term by the divisor's.
void polr_leadingterm_setcoefexpo(coef const* P, t_basicvector<t_variable const*> const& V, t_basicvector<int>& E,
                                  coef const*& out);
bool polr_pseudo_div_rec(coef* P, coef* a, coef* b, t_basicvector<t_variable const*> const& V,
                         t_basicvector<int> const& E, t_basicvector<int>& E2, coef*& out, int s);
