// Typed standard functions and comparisons of the double value type, as the
// generic number cells call them: the result first, then the operands (the
// result may share storage with an operand). Also the quad cell's, whose value
// is a double behind a pointer.
#pragma once
#include <cmath>

#define ZLK_DBL_FUNC1(NAME, LIBM) \
  inline void NAME(double& r, const double& x) { r = LIBM(x); }
ZLK_DBL_FUNC1(zlk_cos, std::cos)
ZLK_DBL_FUNC1(zlk_sin, std::sin)
ZLK_DBL_FUNC1(zlk_tan, std::tan)
ZLK_DBL_FUNC1(zlk_acos, std::acos)
ZLK_DBL_FUNC1(zlk_asin, std::asin)
ZLK_DBL_FUNC1(zlk_atan, std::atan)
ZLK_DBL_FUNC1(zlk_cosh, std::cosh)
ZLK_DBL_FUNC1(zlk_sinh, std::sinh)
ZLK_DBL_FUNC1(zlk_tanh, std::tanh)
ZLK_DBL_FUNC1(zlk_acosh, std::acosh)
ZLK_DBL_FUNC1(zlk_asinh, std::asinh)
ZLK_DBL_FUNC1(zlk_atanh, std::atanh)
ZLK_DBL_FUNC1(zlk_exp, std::exp)
ZLK_DBL_FUNC1(zlk_log, std::log)
ZLK_DBL_FUNC1(zlk_log10, std::log10)
ZLK_DBL_FUNC1(zlk_abs, std::fabs)
ZLK_DBL_FUNC1(zlk_erf, std::erf)
ZLK_DBL_FUNC1(zlk_erfc, std::erfc)
#undef ZLK_DBL_FUNC1
// Argument of a real number: 0 for x > 0, pi for x < 0.
inline void zlk_arg(double& r, const double& x) { r = std::atan2(0.0, x); }
inline void zlk_atan2(double& r, const double& y, const double& x) { r = std::atan2(y, x); }
inline void zlk_pow_ui(double& r, const double& x, unsigned n) { r = std::pow(x, (double)n); }
inline void zlk_pow_ui(double& x, unsigned n) { x = std::pow(x, (double)n); }

// IEEE relations: a NaN operand makes every relation false.
inline bool cmpeq(const double& a, const double& b) { return a == b; }
inline bool cmplt(const double& a, const double& b) { return a < b; }
inline bool cmple(const double& a, const double& b) { return a <= b; }
inline bool cmpgt(const double& a, const double& b) { return a > b; }
inline bool cmpge(const double& a, const double& b) { return a >= b; }
inline bool cmpeq0(const double& a) { return a == 0.0; }
inline bool cmplt0(const double& a) { return a < 0.0; }
inline bool cmple0(const double& a) { return a <= 0.0; }
inline bool cmpgt0(const double& a) { return a > 0.0; }
inline bool cmpge0(const double& a) { return a >= 0.0; }
inline bool cmp0eq(const double& b) { return b == 0.0; }
inline bool cmp0lt(const double& b) { return b > 0.0; }
inline bool cmp0le(const double& b) { return b >= 0.0; }
inline bool cmp0gt(const double& b) { return b < 0.0; }
inline bool cmp0ge(const double& b) { return b <= 0.0; }
inline bool cmpeqneg1(const double& a) { return a == -1.0; }

class t_cctx;
struct SCSCP_stFileclient;
// The OpenMath float of the value; non-zero on success.
int export_openmath(t_cctx* ctx, const double& x, SCSCP_stFileclient** client, bool multivariate);
