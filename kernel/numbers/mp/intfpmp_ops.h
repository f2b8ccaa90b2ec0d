// Arithmetic of the MPFR interval t_intfpmp (no coefficient kind; the floating
// real-root isolation computes with it): every lower bound rounded toward minus
// infinity, every upper bound toward plus infinity, at the destination's
// precision. A divisor that does not lie strictly on one side of zero gives the
// NaN interval; the destination may be an operand.
#pragma once
#include <mpfr.h>
#include "numbers/common/numlife.h"

void add(t_intfpmp& r, const t_intfpmp& a, const t_intfpmp& b);
// The tightest interval around the exact difference of two MPFR reals.
void sub(t_intfpmp& r, const __mpfr_struct* x, const __mpfr_struct* y);
void mul(t_intfpmp& r, const t_intfpmp& a, const t_intfpmp& b);
void div(t_intfpmp& r, const t_intfpmp& a, const t_intfpmp& b);
void div(t_intfpmp& r, const t_intfpmp& a, int k);
void neg(t_intfpmp& r, const t_intfpmp& a);
void zlk_abs(t_intfpmp& r, const t_intfpmp& a);
// 0 for a point at zero, -1 when the upper bound is <= 0, +1 when the lower
// bound is >= 0, otherwise 2147483647 (not determined).
int sign(const t_intfpmp& x);
