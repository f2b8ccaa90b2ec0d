// Sines and cosines of series linear in one angle x, written exactly with
// the exponentials of x: exp(i*(a0 + a1*x)) is exp(i*a0)*E^k, E = exp(i*x)
// when a1 is the integer k, else E = exp(i*a1*x) and k = 1.
#pragma once
#include "runtime/records/records.h"

class t_cctx;

// exp(i*c) for c = a0 + a1*x with a real slope a1; a0 a real number or
// itself such a form in a later angle. c stays the caller's. Errors 119 (no
// real degree-one part) and 319 (x is an exponential) give zero.
coef sincoslin_an(t_cctx* ctx, const coef& c);
// The cosine (which = 1) or the sine (any other value) of c as a script asks
// it: blocks are refused (error 116) and so are rational fractions (117),
// every other kind answers through its own entry. c stays the caller's.
coef sincoslin(t_cctx* ctx, const coef& c, int which);
// The cosine and the sine entries of the recursive polynomial kinds; keep 0
// consumes *c.
coef polr_cos_coef(t_cctx* ctx, coef* c, int keep);
coef polr_sin_coef(t_cctx* ctx, coef* c, int keep);
