// Rebuilding a coefficient in the variable order of a context.
#pragma once
#include "runtime/coef.h"

class t_cctx;

// c rebuilt in the order and representation of the calling thread's context,
// in a private copy with truncations off; c is consumed.
coef ordoncoef(coef c);
// The same in a private copy of ctx.
coef ordoncoef(t_cctx* ctx, coef c);
// The recursive rebuild in context x; c is consumed.
coef ordonneran(t_cctx* x, coef c);

// Reorder limited to the variables ranked from first's rank to last's (context
// indices): polynomials in a later variable are kept as they are.
coef polynome_ordvar(t_cctx* x, coef* c, int keep, int first, int last, bool parallel);
