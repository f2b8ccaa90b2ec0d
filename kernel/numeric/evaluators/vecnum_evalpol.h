// A coefficient evaluated at every point of numerical vectors at once: every
// variable is bound to a vector whose element k is its value at point k. The
// work is done on whole vectors of the complex class Z of a precision family
// (double, MPFR, quad, GMP rational), whatever the coefficient and the vectors
// hold; each binding is read as Z or as Z's real partner by its own flag.
//
// The row entries of the vector records (evalcoef_tabnum_an, one per
// coefficient kind) add a coefficient's values into a result; a polynomial
// hands its coefficients to the entry of their kind with the work array from
// the next position on, so that w[0] is the entry's accumulator and w[1] its
// power of the variable.
#pragma once
#include <cstdint>
#include "numeric/vectors/vecnum_vtable.h"

class t_cctx;
struct list_vartabnum;

// The values of c at the points of l (at least one cell; every vector of the
// count of the first one, of Z's family): a new unnamed vector of class Z, the
// caller's. Null after a run-time error (a number that the family cannot hold,
// an exact zero raised to a negative power: 302, a binding of another family).
template <class Z>
t_vecnum* zlk_vecnum_evalcoef_vecnum(t_cctx* ctx, const coef& c, list_vartabnum* l);

// Row entries (add into r the values of c; w the work array from its position).
// Numbers: c at every point; a coefficient that is no number is error 142.
template <class Z>
void cste_evalcoef_tabnum_an(t_cctx* ctx, t_vecnum* r, t_vecnum** w, const coef& c, list_vartabnum* l);
template <class Z>
void polynome_evalcoef_tabnum_an(t_cctx* ctx, t_vecnum* r, t_vecnum** w, const coef& c, list_vartabnum* l);
template <class Z>
void polplein_evalcoef_tabnum_an(t_cctx* ctx, t_vecnum* r, t_vecnum** w, const coef& c, list_vartabnum* l);
// A rational fraction: the quotient of its parts' values.
template <class Z>
void cdiv_evalcoef_tabnum_an(t_cctx* ctx, t_vecnum* r, t_vecnum** w, const coef& c, list_vartabnum* l);
// P a dense or a sparse numeric polynomial class.
template <class Z, class P>
void polr_evalcoef_tabnum_an(t_cctx* ctx, t_vecnum* r, t_vecnum** w, const coef& c, list_vartabnum* l);

// The element-wise routines of the entries: d = a + b (over the common length,
// then the longer operand's elements), d = a * b (the rest of d zero), d[i] =
// s[i]^n for every element of s. d may be an operand.
template <class Z>
void vecnum_add(Z* d, const Z* a, const Z* b);
template <class Z, class B>
void vecnum_mul(Z* d, const Z* a, const B* b);
template <class Z, class S>
void vecnum_power_int(Z* d, const S* s, int32_t n);

// The block kernel of the entries of kinds 5 and 6: into *out (an element of
// T, the complex elements of a family) the sum over the stored elements of the
// block (pointer type EP) of element times the powers in P, element v + nvar*j
// holding x_v^j; one instance per compaction C and exponent table X.
struct t_homogtabexp_base;
struct Hcoef;
template <class T, class EP, class C, class X>
void zlk_Hcoef_evalcoef_vecnum_bhan(int nvar, const Hcoef* b, const t_homogtabexp_base* table, void* P, void* out);

// Stores the entries: the double, MPFR and quad families (vector records and
// their numeric polynomial kinds) from the vectors' start-up, the GMP rational
// family once its vector kinds have their flags.
void vecnum_evalpol_register();
void vecnum_evalpol_register_ratmp();
