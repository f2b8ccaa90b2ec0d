// Services on coefficients that the object model and the coefficient layer
// need from the layers above them: the reordering of a coefficient into a
// context's variable order (series layer), its conversion into a context's
// numeric mode (number layer), and the building and freeing of small number
// constants (coefficient layer). Their owners register them when the kernel
// library is loaded, before any start-up code runs.
#pragma once
#include "runtime/coef.h"

class t_cctx;

typedef coef (*t_coef_reorder_fn)(t_cctx* ctx, coef c);
typedef void (*t_coef_modenum_fn)(t_cctx* ctx, coef* c);

typedef coef (*t_coef_cplxint_fn)(int re, int im);
typedef void (*t_coef_free_fn)(coef* c);

void zlk_register_coef_reorder(t_coef_reorder_fn f);
void zlk_register_coef_modenum(t_coef_modenum_fn f);
void zlk_register_coef_cplxint(t_coef_cplxint_fn f);
void zlk_register_coef_free(t_coef_free_fn f);

// c rebuilt in the variable order of ctx, or of the calling thread's context
// when ctx is null; c is consumed.
coef zlk_coef_reorder(t_cctx* ctx, coef c);
// *c converted in place into the numeric mode of ctx.
void zlk_coef_modenum(t_cctx* ctx, coef* c);
// The number re + i im in the numeric mode of the calling thread's context
// (real when im is 0).
coef zlk_coef_cplxint(int re, int im);
// Frees what *c owns and leaves the zero coefficient.
void zlk_coef_free(coef* c);
