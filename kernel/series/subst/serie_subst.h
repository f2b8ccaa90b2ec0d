// Substitution in series: a value for one variable, a new variable for a power
// of one, and values for several variables at once.
#pragma once
#include <vector>
#include "runtime/records/records.h"

class t_cctx;
class t_idcommon;
class t_descript;
class t_serie;
class t_tableau;
class t_variable;

// The coefficient standing for v (a series, a constant or a variable, which
// is its own first power, built in unit and freed by the caller); null for
// anything else, an empty element included.
const coef* substser_value_of(const t_idcommon* v, coef& unit);

// s := s2 with x replaced by the coefficient of v (a series, a constant or a
// variable); s may be s2.
void substser_var(t_cctx* ctx, t_serie* s, t_serie* s2, t_variable* x, const t_idcommon* v);
// s := s2 with every x^k rewritten as y^q x^r, q and r the quotient (truncated
// toward zero) and remainder of k by a, which is not 0; with keepsmall the
// terms whose quotient is below 1 stay as they are. s is not s2.
void substpowser(t_cctx* ctx, t_serie* s, const t_serie* s2, t_variable* x, int a, t_variable* y, char keepsmall);
// s := s2 with X[k] replaced by V[k] for every k. When some value holds one of
// the variables the substitutions are made one after the other, in order;
// otherwise at once. Different sizes: error 114 and s empty. s may be s2.
// tx and tv, when given, are the arrays X and V were read from: the leaves of
// the numeric kinds read their values there.
void substser_values(t_cctx* ctx, t_serie* s, t_serie* s2, const std::vector<t_variable*>& X,
                     const std::vector<const t_idcommon*>& V, const t_tableau* tx = nullptr,
                     const t_tableau* tv = nullptr);

// A new value: s with the variables of the array X replaced by the values of
// the array V at the same places, through substser_values (errors 114 and 542
// give null). The arrays' layer registers it at start-up.
t_idcommon* substser_arrays(t_cctx* ctx, t_serie* s, const t_idcommon* X, const t_idcommon* V);
void zlk_serie_setsubstarrays(t_idcommon* (*f)(t_cctx*, t_serie*, const t_idcommon*, const t_idcommon*));

// c after x := e for the exponentials whose frequency holds x: V = exp(i*(a*t
// + p)) becomes exp(i*p)*W^n, W the exponential of t that exp(i*a(e)*t) is
// the power n of; c is consumed. source, the descriptor of the series c was
// made from, spares the walk when it holds no frequency that is a series.
coef substser_frequencies(t_cctx* ctx, coef c, t_variable* x, const coef& e, const t_descript& source);
