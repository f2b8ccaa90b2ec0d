// Truncated exponentials and real powers of a whole series at once: the terms
// flattened to packed exponents, the recurrences of the cell form (i b_i =
// sum j a_j b_(i-j) for exp, J.C.P. Miller's for powers) run over the whole
// truncated series, exact numbers kept as integers over one denominator per
// degree and reduced once per result coefficient.
#pragma once
#include "runtime/records/records.h"

class t_cctx;

// exp(s) in ctx (the caller's context, its order and form) when one variable
// x of s is truncated, no other variable of s is, s has no term of degree 0
// or less in x, and its numbers are all GMP integers and fractions (exact
// mode) or all doubles (double mode): *out receives the value the cell
// recurrence gives (the same numbers exactly in the exact mode, within
// rounding in doubles) and the answer is true. False, nothing done, for any
// other s; s stays the caller's.
bool zlk_flatrecur_exp(t_cctx* ctx, const coef& s, coef* out);
// s^alpha the same way, alpha a GMP integer or fraction (exact mode) or a
// double (double mode), s with a number as its lowest coefficient in x whose
// power stays of the mode's kind, x truncated unless alpha is natural.
bool zlk_flatrecur_power(t_cctx* ctx, const coef& s, const coef& alpha, coef* out);

// Whether the entries above are tried (tests compare with the cell form).
extern bool g_zlk_flatrecur;
// How many results the entries above gave (tests see which path ran).
extern long g_zlk_flatrecur_runs;
