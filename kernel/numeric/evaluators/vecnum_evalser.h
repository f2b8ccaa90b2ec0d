// Series evaluated at the points of numerical vectors (the command evalnum).
#pragma once
#include "runtime/records/records.h"

class t_cctx;
class t_idcommon;
class t_serie;
class t_variable;
struct list_vartabnum;

// One owned binding per variable of s that the list binds (directly, through
// its conjugate, or through the angle of an exponential), in the series'
// order; *l is freed and replaced. The number of variables left unbound, the
// first of them in *first. A variable bound twice is error 184: the scan
// stops there and the variables after it count as unbound.
int cree_list_vartabnum_serie(t_cctx* ctx, const t_serie* s, list_vartabnum** l, const t_variable** first);
// The values of s at the bindings l (always consumed) in a vector of the kind
// r asks for (a real kind gets the real parts); null after an error: 185 (a
// variable unbound), 184, 114 (vectors of different lengths). More than 500
// points of a series without homogeneous variables, outside the MPFR and the
// exact families, run on the compiled evaluator, one per range of points.
t_idcommon* evalcoef_tabnumfast(t_cctx* ctx, t_serie* s, list_vartabnum* l, short r);
