// Resultants of coefficients in their common main variable.
#pragma once
#include "runtime/coef.h"

class t_cctx;

// Res_x(a, b) given the lowest and highest power of x in each operand (0 and 0
// for an operand free of x); the operands are only read. The entry every pair
// of kinds starts with in the table, registered at start-up.
coef resultant_coef_multivariate_samevar(t_cctx* ctx, coef const* a, int lowa, int higha, coef const* b, int lowb,
                                         int highb);
