// Division of block series (the divisions by numbers and the division rows of
// kinds 5 and 6 are declared in blocks.h). The Euclidean division leaves both
// operands as they are; the exact one replaces the dividend by the quotient.
#pragma once
#include "runtime/records/records.h"

class t_cctx;
struct t_coef_vtable;

// A = q·B + r, q returned, r written when asked for. A step whose leading
// coefficients do not divide ends the division with the dividend of that step
// as the remainder.
coef Hcoef_division_euclid_homog_homog(t_cctx* ctx, coef const* a, coef const* b, coef* r);
// a becomes a / b, b taken to divide a: what a divisor that does not divide
// leaves is discarded.
void Hcoef_division_exact_homog(t_cctx* ctx, coef* a, coef const* b);
// The division rows of kind 5 at kind 5.
void hdiv_cells(t_coef_vtable& h);
