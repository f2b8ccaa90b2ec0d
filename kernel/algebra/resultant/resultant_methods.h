// The methods the resultant of series tries before its general path (over the
// integers and the rationals), and its evaluation variant modulo one prime.
// Each works on the dispatch's private context, whose variable order already
// has x first, and owns neither operand.
#pragma once
#include "runtime/records/records.h"

class t_cctx;
class t_serie;
class t_variable;

// True when the method produced Res_x(a, b) in result; false when it does not
// apply or cannot complete, and the next method runs. reorder is set when the
// result is in a form the caller must put back into its own order and
// representation.
bool resultant_bivariate_mpz(t_cctx& ctx, t_serie* a, t_serie* b, t_variable* x, bool& reorder, coef& result);
bool resultant_multivariate_mpz(t_cctx& ctx, t_serie* a, t_serie* b, t_variable* x, bool& reorder, coef& result);
bool resultant_multivariate_mpq(t_cctx& ctx, t_serie* a, t_serie* b, t_variable* x, bool& reorder, coef& result);
// Res_x(a, b) modulo the prime p by evaluation and interpolation; done is set
// when it produced the result, otherwise the Sylvester route runs.
coef resultant_serie_modp_euclid(t_cctx* ctx, t_serie* a, t_serie* b, t_variable* x, long long p, bool& done);
