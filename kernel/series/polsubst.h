// Substitution of a series for one variable in recursive polynomials.
#pragma once
#include "runtime/coef.h"

class t_cctx;
class t_variable;
struct couple;

// P (sparse or dense, read only) with x replaced by s, whose first variable is
// v (null for a number).
coef polr_substser(t_cctx* ctx, coef const* P, t_variable const* x, coef const* s, t_variable const* v);
// P with its own variable replaced by s.
coef polr_substser_same(t_cctx* ctx, coef const* P, coef const* s, bool parallel);
// P with every x^k rewritten as y^q x^r, q and r the quotient (truncated toward
// zero) and remainder of k by a != 0; with keepsmall, terms with q < 1 stay.
coef polr_substpowser(t_cctx* ctx, coef const* P, t_variable* x, int a, t_variable* y, char keepsmall);
// Every level of *c (sparse or dense) in a variable x of a pair (x, y) put in
// y, in place; the levels are then out of the context's order until the
// caller rebuilds them.
void polr_substvar(t_cctx* ctx, coef* c, couple const* pairs);
