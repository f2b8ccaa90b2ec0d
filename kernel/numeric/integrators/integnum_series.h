// Integration of series equations and of a script procedure, and iteration
// of a map given by series equations.
#pragma once

class t_cctx;
class t_macro;
class t_tableau;
class t_vecnum;
struct list_eq_integnum;

// The equations integrated from t0 to t1 with rows |step| apart, into the file
// path or, without one, the array returned (null otherwise and after an
// error); the list stays the caller's.
t_tableau* integnum_array(t_cctx* cctx, double t0, double t1, double step, double eps, double hmax, double h,
                          list_eq_integnum* list, const char* path);
// The map y -> F(y) of the equations applied count times from the initial
// values, every every-th iterate written to path after the titles and the row
// of the initial values; 0 after an error (348 for a count or interval below 1).
int iternum(t_cctx* cctx, int count, int every, const char* path, list_eq_integnum* list);
// y' = proc(N, X, Y, DY) from the vector y0 (a complex vector gives its real
// and imaginary parts one after the other); the body runs in stack slot
// index. A vector kind of no double conversion is error 45.
t_tableau* integnum_macro(t_cctx* cctx, double t0, double t1, double step, double eps, double hmax, double h,
                          const char* path, const t_macro* proc, const t_vecnum* y0, int index);
