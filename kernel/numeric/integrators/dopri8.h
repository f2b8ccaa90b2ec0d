// The embedded Runge-Kutta pair of order 8(7) with 13 stages of Prince and
// Dormand, with step-size control, over one output interval.
#pragma once
#include "numeric/integrators/integnum.h"

// Integrates the state of mem from *x to *xend: 0 when xend is reached; 1
// after more steps than the budget (error 343 with x), 2 when the step no
// longer changes x (error 344 with x and h), 3 when f returned 0 (no message:
// whoever made it fail reports why). *x is the last accepted time and the
// state its solution; *h the signed step proposed for a next call. A
// tolerance below 13 u and a first step below 1e-10 are raised.
int dopri8(t_integnum_rhs f, int* n, void* data, dopri8_mem* mem, double* x, double* xend, double* eps,
           double* hmax, double* h);
