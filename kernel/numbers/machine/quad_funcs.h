// Typed standard functions, comparisons and writers of the quad cell (a double
// behind a pointer), as the generic number cells call them: the values are those
// of double, the result is written into the result's cell (which may be the
// operand's).
#pragma once
#include <cmath>
#include <cstdio>
#include "numbers/machine/dbl_funcs.h"
#include "coef/coefnum_output.h"
#include "numbers/text/dblcoef_text.h"

#define ZLK_QUAD_FUNC1(NAME) \
  inline void NAME(double*& r, double* const& x) { NAME(*r, *x); }
ZLK_QUAD_FUNC1(zlk_cos)
ZLK_QUAD_FUNC1(zlk_sin)
ZLK_QUAD_FUNC1(zlk_tan)
ZLK_QUAD_FUNC1(zlk_acos)
ZLK_QUAD_FUNC1(zlk_asin)
ZLK_QUAD_FUNC1(zlk_atan)
ZLK_QUAD_FUNC1(zlk_cosh)
ZLK_QUAD_FUNC1(zlk_sinh)
ZLK_QUAD_FUNC1(zlk_tanh)
ZLK_QUAD_FUNC1(zlk_acosh)
ZLK_QUAD_FUNC1(zlk_asinh)
ZLK_QUAD_FUNC1(zlk_atanh)
ZLK_QUAD_FUNC1(zlk_exp)
ZLK_QUAD_FUNC1(zlk_log)
ZLK_QUAD_FUNC1(zlk_log10)
ZLK_QUAD_FUNC1(zlk_abs)
ZLK_QUAD_FUNC1(zlk_arg)
#undef ZLK_QUAD_FUNC1
inline void zlk_atan2(double*& r, double* const& y, double* const& x) { zlk_atan2(*r, *y, *x); }
inline void zlk_pow_ui(double*& r, double* const& x, unsigned n) { zlk_pow_ui(*r, *x, n); }
inline void zlk_pow_ui(double*& x, unsigned n) { zlk_pow_ui(*x, n); }

inline bool cmpeq(double* const& a, double* const& b) { return *a == *b; }
inline bool cmplt(double* const& a, double* const& b) { return *a < *b; }
inline bool cmple(double* const& a, double* const& b) { return *a <= *b; }
inline bool cmpgt(double* const& a, double* const& b) { return *a > *b; }
inline bool cmpge(double* const& a, double* const& b) { return *a >= *b; }
inline bool cmpeq0(double* const& a) { return *a == 0.0; }
inline bool cmplt0(double* const& a) { return *a < 0.0; }
inline bool cmple0(double* const& a) { return *a <= 0.0; }
inline bool cmpgt0(double* const& a) { return *a > 0.0; }
inline bool cmpge0(double* const& a) { return *a >= 0.0; }
inline bool cmp0eq(double* const& b) { return *b == 0.0; }
inline bool cmp0lt(double* const& b) { return *b > 0.0; }
inline bool cmp0le(double* const& b) { return *b >= 0.0; }
inline bool cmp0gt(double* const& b) { return *b < 0.0; }
inline bool cmp0ge(double* const& b) { return *b <= 0.0; }
inline bool cmpeqneg1(double* const& a) { return *a == -1.0; }

// Written and read exactly as the double it holds.
inline void fortran_write(FILE* f, double* const& x) { fortran_write(f, *x); }
inline void c_write(FILE* f, double* const& x) { c_write(f, *x); }
inline void tex_out_coef(t_cctx* ctx, FILE* f, double* const& x, int monomial) { tex_out_coef(ctx, f, *x, monomial); }
inline int loadFcoef(double*& x, FILE* f) { return loadFcoef(*x, f); }
inline int export_openmath(t_cctx* ctx, double* const& x, SCSCP_stFileclient** client, bool multivariate) {
  return export_openmath(ctx, *x, client, multivariate);
}
