// Integration of series with respect to a variable x: explicit powers, the
// exponentials of x (whose terms are divided by their frequency), and their
// products by parts. The integration constant is zero.
#pragma once
#include "runtime/records/records.h"

class t_cctx;
class t_variable;

// Whether the frequency acc counts as zero: an exact number only when it is
// zero, a floating one when its modulus is at most 1e-20; never a value that
// is not a number.
bool integcoef_varang_checkdivnul(t_cctx* ctx, const coef* acc);

// How a term of frequency f is integrated: a frequency that is exactly 0 for
// the exact kinds, [0, 0] for the intervals, of modulus at most the threshold
// for the floating kinds is secular; an interval that holds 0 and other values
// has no quotient that encloses every value.
enum t_hvarang_class { HVARANG_SECULAR, HVARANG_DIVIDE, HVARANG_UNBOUNDED };
t_hvarang_class hvarang_classify(const coef& f, double threshold);

// The part of s with no power of an exponential of x, taken out of s (which
// keeps the rest); a part whose main variable is y or ranks after it is taken
// whole.
coef splitser(coef* s, const t_variable* x, const t_variable* y);

// The antiderivative of c (consumed) in x, x the outermost variable or, with
// homog, a block variable.
coef integcoef_explivar(t_cctx* ctx, coef c, t_variable* x, int homog);
// c replaced in place by a times its antiderivative through the exponentials of
// x, acc being the frequency of the levels above; acc stays the caller's (it
// may be replaced). firstang: the outermost exponential of x, null when they
// lie in blocks.
void integcoef_varang(t_cctx* ctx, coef* c, coef* acc, int a, t_variable* x, t_variable* firstang);
