// The gcd of dense univariate polynomials over the integers.
#pragma once
#include "runtime/coef.h"

class t_cctx;

// The divgcd entry of two dense GMP-integer polynomials (kind 27) in one
// variable: both divided by their gcd, whose leading coefficient is positive;
// false (nothing changed) for two variables or a zero operand.
bool polrdintmp_divgcd_coef(t_cctx* ctx, coef* a, coef* b);
