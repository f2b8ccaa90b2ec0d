// Simplification rules of rational fractions, as the context sees them.
#pragma once

// Non-zero while fraction simplification is enabled.
int cdiv_simplifyisenabled();

#include "runtime/coef.h"

class t_cctx;
class t_variable;
struct couple;

// Appends the rule v^power -> value (taken over) for the denominators of
// fractions and enables the simplification.
void cdiv_simplifydeclaresubstpow(t_variable* v, int power, coef value);
// Each listed variable stays the fraction v/1 under later operations.
void cdiv_fracvar(t_cctx* ctx, const couple* vars);
