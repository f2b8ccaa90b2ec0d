// Coefficient and exponent arrays of a series, and the series of such arrays.
#pragma once
#include "runtime/records/records.h"

class t_cctx;
class t_idcommon;
class t_serie;
class t_tableau;
struct couple;

// The rows of s in the listed variables: coefs[r] the coefficient of row r
// (a number when every variable of s is listed), exps[j] the vector of the
// powers of variable j, rows in the walk's order. 1 when both were built, else
// 0 with both null (646 for a variable listed twice). s keeps its value and
// its order.
int coeffs_tabexp(t_cctx* ctx, t_serie* s, const couple* vars, t_tableau** coefs, t_tableau** exps);
// The same on a value, as the series and constants give it.
int coeffs_tabexp_coef(t_cctx* ctx, coef* c, const couple* vars, t_idcommon*& coefs, t_idcommon*& exps);
// The sum over the rows of coefficient times the listed variables raised to
// their powers; zero after 408, 114, 409 or 151. Every power must be a finite
// whole 32-bit number (114 otherwise).
coef invcoef_tabexp(t_cctx* ctx, t_idcommon* coefs, t_idcommon* exps, const couple* vars);
