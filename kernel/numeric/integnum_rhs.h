// What every integrator calls: the right-hand side of the system y' = f(t, y)
// and the per-step output hook.
#pragma once

// Writes the n derivatives at (t, y) into dy; data is the caller's. Zero means
// the right-hand side failed: the integrator stops at that call.
typedef int (*t_integnum_fcn)(const int* n, const double* t, const double* y, double* dy, void* data);

// Called after each accepted step with its number, the time, the state, the
// dimension and the step.
typedef void (*t_integnum_solout)(int nr, double x, double* y, int n, double h, void* data);
