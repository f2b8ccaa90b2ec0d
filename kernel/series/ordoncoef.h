// Rebuilding a coefficient in the variable order of a context.
#pragma once
#include "coef/coef.h"

class t_cctx;

// c rebuilt in the order and representation of the calling thread's context,
// in a private copy with truncations off; c is consumed.
coef ordoncoef(coef c);
// The same in a private copy of ctx.
coef ordoncoef(t_cctx* ctx, coef c);
// The recursive rebuild in context x; c is consumed.
coef ordonneran(t_cctx* x, coef c);
