// Typed standard functions, comparisons and TeX text of the complex double value
// type, as the generic number cells call them: the result first, then the
// operand (the result may share storage with it).
#pragma once
#include <complex>
#include "coef/coef_numtypes.h"
#include "numbers/machine/compl.h"
#include "numbers/complex/zdblcoef.h"

namespace zdbl_funcs_detail {
// The inverse hyperbolic functions come from the C++ library's complex forms.
inline complexe fromstd(std::complex<double> z) { return complexe{z.real(), z.imag()}; }
inline std::complex<double> tostd(const complexe& z) { return {z.re, z.im}; }
}  // namespace zdbl_funcs_detail

#define ZLK_ZDBL_FUNC1(NAME, F) \
  inline void NAME(complexe& r, const complexe& x) { r = F(x); }
ZLK_ZDBL_FUNC1(zlk_cos, i_compl_cos)
ZLK_ZDBL_FUNC1(zlk_sin, i_compl_sin)
ZLK_ZDBL_FUNC1(zlk_tan, i_compl_tan)
ZLK_ZDBL_FUNC1(zlk_acos, i_compl_acos)
ZLK_ZDBL_FUNC1(zlk_asin, i_compl_asin)
ZLK_ZDBL_FUNC1(zlk_atan, i_compl_atan)
ZLK_ZDBL_FUNC1(zlk_cosh, i_compl_cosh)
ZLK_ZDBL_FUNC1(zlk_sinh, i_compl_sinh)
ZLK_ZDBL_FUNC1(zlk_tanh, i_compl_tanh)
ZLK_ZDBL_FUNC1(zlk_exp, i_compl_exp)
ZLK_ZDBL_FUNC1(zlk_log, i_compl_log)
ZLK_ZDBL_FUNC1(zlk_log10, i_compl_log10)
#undef ZLK_ZDBL_FUNC1
inline void zlk_acosh(complexe& r, const complexe& x) {
  r = zdbl_funcs_detail::fromstd(std::acosh(zdbl_funcs_detail::tostd(x)));
}
inline void zlk_asinh(complexe& r, const complexe& x) {
  r = zdbl_funcs_detail::fromstd(std::asinh(zdbl_funcs_detail::tostd(x)));
}
inline void zlk_atanh(complexe& r, const complexe& x) {
  r = zdbl_funcs_detail::fromstd(std::atanh(zdbl_funcs_detail::tostd(x)));
}
// The modulus to the power 0.5 at half the angle.
inline void zlk_sqrt(complexe& r, const complexe& x) { r = i_compl_powreel(x, 0.5); }
// 0 at the origin, else atan2(im, re).
inline void zlk_arg(double& r, const complexe& z) { r = i_compl_angle(z); }
inline void zlk_pow_ui(complexe& r, const complexe& x, unsigned n) { pow_ui(r, x, n); }
inline void zlk_pow_ui(complexe& x, unsigned n) { pow_ui(x, n); }

// Equality part by part, IEEE (a NaN part is never equal); no order.
inline bool cmpeq(const complexe& a, const complexe& b) { return a.re == b.re && a.im == b.im; }
inline bool cmpeq0(const complexe& a) { return a.re == 0.0 && a.im == 0.0; }
inline bool cmp0eq(const complexe& b) { return cmpeq0(b); }

class t_cctx;
// TeX text of a complex double before a monomial of `monomial` variables.
void tex_out_coef(t_cctx* ctx, FILE* f, const complexe& z, int monomial);
// MathML content markup of a complex double, its cartesian parts with 15
// significant digits; whether it was written.
int export_mlfile(const complexe& z, FILE* f);
