// Two services on coefficients that the object model and the coefficient layer
// need from the layers above them: the reordering of a coefficient into a
// context's variable order (series layer) and its conversion into a context's
// numeric mode (number layer). Their owners register them when the kernel
// library is loaded, before any start-up code runs.
#pragma once
#include "runtime/coef.h"

class t_cctx;

typedef coef (*t_coef_reorder_fn)(t_cctx* ctx, coef c);
typedef void (*t_coef_modenum_fn)(t_cctx* ctx, coef* c);

void zlk_register_coef_reorder(t_coef_reorder_fn f);
void zlk_register_coef_modenum(t_coef_modenum_fn f);

// c rebuilt in the variable order of ctx, or of the calling thread's context
// when ctx is null; c is consumed.
coef zlk_coef_reorder(t_cctx* ctx, coef c);
// *c converted in place into the numeric mode of ctx.
void zlk_coef_modenum(t_cctx* ctx, coef* c);
