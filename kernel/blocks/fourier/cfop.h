// Conjugation, real and imaginary parts, canonical order and degree bounds
// of Fourier blocks, and the truncated products and divisions with them.
#pragma once
#include "coef/coef_reptypes.h"
#include "runtime/records/records.h"

class t_cctx;
class t_variable;
class t_troncworkstack;

// z^d -> z^-d for the angular variables, every element conjugated; f
// consumed unless kept. Elements without a conjugation (516) keep their
// values.
fourcoef cf_conj_an(fourcoef f, int keep);
coef cf_conj(t_cctx* ctx, fourcoef f, int keep);
// (F + conj F)/2 and (F - conj F)/2i.
coef cf_real(t_cctx* ctx, fourcoef f, int keep);
coef cf_imag(t_cctx* ctx, fourcoef f, int keep);
// f (taken over) in the context's order: leaf variables out of order are
// run-time error 473 "cf_ordonneran" and f unchanged; a variable that is no
// longer a leaf rebuilds it through the recursive form.
coef cf_ordonneran(t_cctx* ctx, fourcoef f);
// Widens [*mn, *mx] to the degrees of x holding non-zero elements; false
// when x is not in f, when f's range of x cannot widen them (nothing is
// scanned), or when every element is zero.
bool cf_Min_Max_Polynome(int* mn, int* mx, fourcoef f, const t_variable* x);
// The degree-bound scan of number kind a.
void cf_minmax_numbercells(int a);
// Run-time error 473 "cf_substcoef" and NaN.
coef cf_substcoef(fourcoef f, const coef& c);

// The truncated product of f with any coefficient; each consumed unless
// kept. Kinds without a product are run-time error 473 "cf_multr_coef" and
// the double NaN.
coef cf_multr_coef(t_cctx* ctx, fourcoef f, int kf, coef* c, int kc, const t_troncworkstack* ws, int par);
// a / f through f's samples: a number or a block over f's variables (both
// widened to their hull). Other numerators are 473 "cf_coef_div" and NaN; a
// zero sample is run-time error 302 and zero, as is a sampling error.
coef cf_coef_div(t_cctx* ctx, coef* a, int ka, fourcoef f, int kf);
