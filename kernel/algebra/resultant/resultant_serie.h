// The resultant Res_x(A, B) of two series in a variable x: the determinant of
// their Sylvester matrix in x, whose entries are series in the other
// variables. The result is a coefficient in the remaining variables (a number
// when none is left), in the caller's order, representation and numeric mode.
#pragma once
#include "runtime/records/records.h"

class t_cctx;
class t_serie;
class t_variable;

// The entry: over the operands' own numbers when prime is null, modulo *prime
// otherwise (an odd prime below 2^30; the residues come back as integers in
// -(p-1)/2 .. (p-1)/2). Both series are taken and deleted on every path; the
// caller's context is never changed. After a run-time error (232, 233, 271,
// 602, 604, 605) the result is zero.
coef resultant_serie(t_cctx* cctx, t_serie* a, t_serie* b, t_variable* x, const long long* prime);
// Without a prime: the univariate resultant of the numeric polynomials when
// both depend on x alone, else the multimodular methods, else the general
// resultant of dense polynomials.
coef resultant_serie_classic(t_cctx* cctx, t_serie* a, t_serie* b, t_variable* x);
// The same when a or b has degree 1 in x (both checked, univariate in x, in
// ctx's numbers): one evaluation of the other operand at the root of the
// linear one. Neither is consumed.
coef resultant_serie_linear(t_cctx* ctx, t_serie* a, t_serie* b, t_variable* x);
// Modulo p, which is checked here (605 outside 3 .. 2^30 - 1, 604 when not
// prime; 602 for a number that is no integer).
coef resultant_serie_modp(t_cctx* cctx, t_serie* a, t_serie* b, t_variable* x, long long p);
// The Sylvester route modulo the prime p, on the modular path's private
// context ctx (dense mode, x first): a and b are replaced by their residues.
coef resultant_serie_modp_sylvester(t_cctx* ctx, t_serie*& a, t_serie*& b, t_variable* x, long long p);

// The checks of an operand: false after reporting 271 (a rational fraction)
// or 232 (a negative power). The multivariate one puts x first in ctx's
// variable order and s in that order, refuses with 233 a dependence on x
// inside homogeneous blocks, and gives the lowest and highest power of x (0
// and 0 when s does not depend on x).
bool resultant_verif_univariate(t_cctx* ctx, t_serie* s);
bool resultant_verif_multivariate(t_cctx* ctx, t_serie* s, const t_variable* x, int* low, int* high);

// The methods the two paths try before their last route, in their order. The
// entry reads them from here, so that a test may put its own in to see which
// of them run; they start as those of algebra/resultant/resultant_methods.h.
struct t_resultant_serie_methods {
  bool (*bivariate_mpz)(t_cctx&, t_serie*, t_serie*, t_variable*, bool&, coef&);
  bool (*multivariate_mpz)(t_cctx&, t_serie*, t_serie*, t_variable*, bool&, coef&);
  bool (*multivariate_mpq)(t_cctx&, t_serie*, t_serie*, t_variable*, bool&, coef&);
  coef (*modp_euclid)(t_cctx*, t_serie*, t_serie*, t_variable*, long long, bool&);
};
t_resultant_serie_methods& resultant_serie_methods();
