// ODEX1: extrapolation of the explicit midpoint rule, with step size and order
// control, over one interval [x, xend].
#pragma once
#include <cstdint>
#include "numeric/integrators/integnum.h"

// Called after each accepted step with its number, the time, the state, the
// dimension and the step.
typedef void (*t_integnum_solout)(int nr, double x, double* y, int n, double h, void* data);

// What one call did. failed: 0 xend reached, ODEX1_FAIL_STEPS after the step
// limit (error 547 reported), ODEX1_FAIL_RHS when the right-hand side returned
// 0 or set the run-time error flag (nothing reported: its cause is the right-
// hand side's).
struct stodex {
  int32_t nfcn;    // right-hand-side evaluations
  int32_t nstep;   // basic steps
  int32_t naccpt;  // accepted steps
  int32_t nrejct;  // rejected steps
  int32_t kc;      // column count at the start of the last step
  int32_t failed;
};
constexpr int32_t ODEX1_FAIL_STEPS = 1;
constexpr int32_t ODEX1_FAIL_RHS = 2;

// Integrates the n values y from *x to xend with the tolerance eps, steps at
// most |hmax| and the first step *h; f's data is data. On return *x and y hold
// the last accepted state and *h the next step proposed (signed). solout, when
// given, is called once before the first step and after every accepted one.
// Called with the run-time error flag clear.
stodex odex1(int n, t_integnum_rhs f, t_integnum_solout solout, double* x, double* y, double xend, double eps,
             double hmax, double* h, void* data);
