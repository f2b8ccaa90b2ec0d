// The real roots of a numeric polynomial as isolating intervals, and its
// complex roots with error bounds: the drivers that scale the problem, run
// the isolation on (0, 1) of each half of the line (the positive half in a
// task of its own when the context allows parallel work) and build the
// script arrays of the answer, and the table entries built on them.
//
// Real roots: a 2 x n array, row 1 the lower bounds, row 2 the upper bounds,
// one column per distinct real root; the numeric constant 0 when there is
// none. The columns come in one order whatever the parallelism: the negative
// roots increasing, then the positive roots decreasing, then the root 0.
// A width w > 0 narrows every interval to at most w, 0 to 2^-52, and w < 0
// (exactly -1 for the interval driver) asks for no narrowing.
#pragma once
#include "polynomials/polrd.h"

class t_cctx;
class t_idcommon;

// p square-free with GMP-integer cells; rational bounds (integers when they
// are, the zero coefficient for 0).
int polrd_realroot(t_cctx* ctx, const t_polrdintmp& p, t_idcommon*& answer, double w);
// p with MPFR-interval cells, computed at the context's MPFR precision and
// again at 5/4 of it while a coefficient sign stays undecided, 50 attempts at
// most; the bounds come in the context's numeric mode.
int polrd_realroot_float(t_cctx* ctx, const t_polrdintfpmp& p, t_idcommon*& answer, double w);

// The complex roots of p: roots, error bounds and convergence flags (1 when
// a root's iteration did not converge within limit iterations; limit <= 0
// means 30) as three arrays 1..m, m returned. A polynomial without constant
// term has the root 0 first, once, with bound and flag 0. The forms with the
// option flag (numeric/roots/polr_roots.h) warn (43) when it is set and compute
// the same.
int polrd_cplxroot_num(t_cctx* ctx, const t_polrdzdbl& p, int limit, t_idcommon*& roots, t_idcommon*& bounds,
                       t_idcommon*& flags);
int polrd_cplxroot_num(t_cctx* ctx, const t_polrdzfpmp& p, int limit, t_idcommon*& roots, t_idcommon*& bounds,
                       t_idcommon*& flags);
int polrd_cplxroot_num(t_cctx* ctx, const t_polrdzquad& p, int limit, t_idcommon*& roots, t_idcommon*& bounds,
                       t_idcommon*& flags);
