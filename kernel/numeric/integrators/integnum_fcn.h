// Integration with a right-hand side from a plug-in library: the library
// loaded under the loader's search path, its three entry points, the ADAMS
// start-up, and the variant fed with tabulated data.
#pragma once

class t_cctx;
class t_idcommon;
class t_tableau;
struct list_eq_integnum;

// The equations integrated by the library's function, into the file path or
// the array returned (null otherwise and after an error).
t_tableau* integnum_fcn(t_cctx* cctx, double t0, double t1, double step, double eps, double hmax, double h,
                        list_eq_integnum* list, const char* path, const char* library);
// The same with ADAMS, the function receiving at every call the values of the
// tabulated signals at t: the nearest sample of T2 within its span, else T1
// interpolated (Hermite, order 8) within its span, else error 639.
t_tableau* integnum_fcn_tabdata(t_cctx* cctx, double t0, double t1, double step, double eps, double hmax,
                                double h, list_eq_integnum* list, const char* path, const char* library,
                                const t_idcommon* T1, double x1, double dx1, const t_idcommon* T2, double x2,
                                double dx2);
// The loader's search path as text ("" for none), for the checks that every
// request gives it back as it found it.
const char* integnum_fcn_searchpath();
