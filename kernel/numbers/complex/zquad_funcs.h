// Typed standard functions, comparisons and writers of the complex quad cell, as
// the generic number cells call them: the complex quad functions in double
// precision, the result written into the result's cell (which may be the
// operand's).
#pragma once
#include <cmath>
#include <cstdio>
#include "numbers/machine/quad_funcs.h"
#include "numbers/complex/zquadcoef.h"

#define ZLK_ZQUAD_FUNC1(NAME, F) \
  inline void NAME(zquad*& r, zquad* const& x) { *r = F(*x); }
ZLK_ZQUAD_FUNC1(zlk_cos, ccoslemul)
ZLK_ZQUAD_FUNC1(zlk_sin, csinlemul)
ZLK_ZQUAD_FUNC1(zlk_tan, ctanlemul)
ZLK_ZQUAD_FUNC1(zlk_acos, cacoslemul)
ZLK_ZQUAD_FUNC1(zlk_asin, casinlemul)
ZLK_ZQUAD_FUNC1(zlk_atan, catanlemul)
ZLK_ZQUAD_FUNC1(zlk_cosh, ccoshlemul)
ZLK_ZQUAD_FUNC1(zlk_sinh, csinhlemul)
ZLK_ZQUAD_FUNC1(zlk_tanh, ctanhlemul)
ZLK_ZQUAD_FUNC1(zlk_acosh, cacoshlemul)
ZLK_ZQUAD_FUNC1(zlk_asinh, casinhlemul)
ZLK_ZQUAD_FUNC1(zlk_atanh, catanhlemul)
ZLK_ZQUAD_FUNC1(zlk_exp, cexplemul)
ZLK_ZQUAD_FUNC1(zlk_log, cloglemul)
ZLK_ZQUAD_FUNC1(zlk_log10, clog10lemul)
ZLK_ZQUAD_FUNC1(zlk_sqrt, csqrtlemul)
#undef ZLK_ZQUAD_FUNC1
inline void zlk_arg(double*& r, zquad* const& z) { *r = std::atan2(z->im, z->re); }
// The power is computed from a copy, so that the result may be the operand's cell.
inline void zlk_pow_ui(zquad*& r, zquad* const& x, unsigned n) {
  const zquad base = *x;
  pow_ui(*r, base, n);
}
inline void zlk_pow_ui(zquad*& x, unsigned n) { zlk_pow_ui(x, x, n); }

// Equality part by part, IEEE (a NaN part is never equal); no order.
inline bool cmpeq(zquad* const& a, zquad* const& b) { return a->re == b->re && a->im == b->im; }
inline bool cmpeq0(zquad* const& a) { return a->re == 0.0 && a->im == 0.0; }
inline bool cmp0eq(zquad* const& b) { return cmpeq0(b); }
inline void convert(complexe& r, zquad* const& z) { r = complexe{z->re, z->im}; }

inline coef copy2coef(zquad* const& z) { return copy2coef(*z); }
inline void fortran_write(FILE* f, zquad* const& z) { fortran_write(f, *z); }
inline void c_write(FILE* f, zquad* const& z) { c_write(f, *z); }
inline int export_openmath(t_cctx* ctx, zquad* const& z, SCSCP_stFileclient** client, bool multivariate) {
  return export_openmath(ctx, *z, client, multivariate);
}
// A failed read leaves the parts it has not read at 0.
inline int loadFcoef(zquad*& z, FILE* f) {
  *z = zquad{0.0, 0.0};
  return loadFcoef(*z, f);
}
// TeX text of a complex quad before a monomial of `monomial` variables.
void tex_out_coef(t_cctx* ctx, FILE* f, zquad* const& z, int monomial);
// MathML content markup of a complex quad, its cartesian parts with 16
// significant digits; whether it was written.
int export_mlfile(const zquad& z, FILE* f);
