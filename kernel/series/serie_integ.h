// Integration of series with respect to a variable: explicit powers, the
// exponentials of the variable, and their products by parts.
#pragma once
#include "runtime/coef.h"

class t_cctx;

// Whether the frequency acc counts as zero: an exact number only when it is
// zero, a floating one when its modulus is at most 1e-20; never a value that
// is not a number.
bool integcoef_varang_checkdivnul(t_cctx* ctx, const coef* acc);
