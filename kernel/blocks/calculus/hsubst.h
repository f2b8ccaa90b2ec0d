// Substitution of a value for a variable of a block series (homogeneous or
// d'Alembert): the series read as a polynomial in that variable, its
// coefficients extracted from the blocks, evaluated by Horner's scheme in the
// context, so that the context's representation and truncation apply.
#pragma once
#include "runtime/records/records.h"

class t_cctx;
class t_variable;

// c with x replaced by v; c and v stay the caller's. w (the value's first
// variable) is not used. A series without x gives a copy of itself.
coef Hcoef_substser(t_cctx* ctx, coef const* c, t_variable const* x, coef const* v, t_variable const* w);
coef HDAL_substser(t_cctx* ctx, coef const* c, t_variable const* x, coef const* v, t_variable const* w);
