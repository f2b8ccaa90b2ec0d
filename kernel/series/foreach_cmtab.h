// Per-monomial walk over a whole coefficient, the listed variables brought
// outermost in a private copy.
#pragma once
#include "coef/foreach.h"
#include "runtime/couple.h"

// Calls cb once for each pair (A; B) of c: B a distinct monomial in the
// variables of list (ascending degree, outermost listed variable first), A its
// coefficient, free of them. c itself is only read: the walk reorders a copy of
// it in an ordering of its own, so neither c, the caller's ordering nor any
// identifier changes. 1 when the walk went through, 0 when it stopped.
int foreach_cmtab(t_cctx* ctx, coef* c, couple const* list, t_foreach_callback cb, void* user);

// The kind-1 walk entries.
int poly_foreach_cmtaban_root(t_cctx* ctx, coef* c, couple const* list, t_foreach_callback cb, void* user,
                              t_variable const* blockvar);
int poly_foreach_cmtaban(t_cctx* ctx, coef* c, couple const* list, t_foreach_callback cb, void* user, coef const* F,
                         coef const* M, t_variable const* blockvar);
