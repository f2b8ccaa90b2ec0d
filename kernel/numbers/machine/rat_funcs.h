// Typed conversion, power and comparisons of the machine rational value types
// (rationnel, and the zrat cell of the complex machine rationals), as the
// generic number cells call them. Their elementary functions are computed in
// double or complex double after conversion; their powers go through the power
// front door, which handles these kinds itself before any power cell.
#pragma once
#include <cstdio>
#include "coef/coef_numtypes.h"
#include "numbers/common/ratovf.h"
#include "runtime/errors/errors.h"

inline void convert(double& r, const rationnel& x) { r = rat2dbl(x); }
inline void convert(complexe& r, zrat* const& z) { r = complexe{rat2dbl(z->re), rat2dbl(z->im)}; }

[[noreturn]] inline void zlk_pow_ui(rationnel&, const rationnel&, unsigned) { zlk_iceerror(1000, "pow_ui(t_rat", ""); }
[[noreturn]] inline void zlk_pow_ui(rationnel&, unsigned) { zlk_iceerror(1000, "pow_ui(t_rat", ""); }
[[noreturn]] inline void zlk_pow_ui(zrat*&, zrat* const&, unsigned) { zlk_iceerror(1000, "pow_ui(t_pzrat", ""); }
[[noreturn]] inline void zlk_pow_ui(zrat*&, unsigned) { zlk_iceerror(1000, "pow_ui(t_pzrat", ""); }

// Normal forms compare field by field; the order of two rationals is exact
// (declared with the kind), with a double through the rational's double.
inline bool cmpeq(const rationnel& a, const rationnel& b) { return a.num == b.num && a.den == b.den; }
inline bool cmpeq0(const rationnel& a) { return a.num == 0; }
inline bool cmplt0(const rationnel& a) { return a.num < 0; }
inline bool cmple0(const rationnel& a) { return a.num <= 0; }
inline bool cmpgt0(const rationnel& a) { return a.num > 0; }
inline bool cmpge0(const rationnel& a) { return a.num >= 0; }
inline bool cmp0eq(const rationnel& b) { return b.num == 0; }
inline bool cmp0lt(const rationnel& b) { return b.num > 0; }
inline bool cmp0le(const rationnel& b) { return b.num >= 0; }
inline bool cmp0gt(const rationnel& b) { return b.num < 0; }
inline bool cmp0ge(const rationnel& b) { return b.num <= 0; }
inline bool cmpeq1(const rationnel& a) { return a.num == 1 && a.den == 1; }
inline bool cmpeqneg1(const rationnel& a) { return a.num == -1 && a.den == 1; }
inline bool cmpeq(const rationnel& a, const double& b) { return rat2dbl(a) == b; }
inline bool cmplt(const rationnel& a, const double& b) { return rat2dbl(a) < b; }
inline bool cmple(const rationnel& a, const double& b) { return rat2dbl(a) <= b; }
inline bool cmpgt(const rationnel& a, const double& b) { return rat2dbl(a) > b; }
inline bool cmpge(const rationnel& a, const double& b) { return rat2dbl(a) >= b; }
inline bool cmpeq(const double& a, const rationnel& b) { return a == rat2dbl(b); }
inline bool cmplt(const double& a, const rationnel& b) { return a < rat2dbl(b); }
inline bool cmple(const double& a, const rationnel& b) { return a <= rat2dbl(b); }
inline bool cmpgt(const double& a, const rationnel& b) { return a > rat2dbl(b); }
inline bool cmpge(const double& a, const rationnel& b) { return a >= rat2dbl(b); }

inline bool cmpeq(zrat* const& a, zrat* const& b) { return cmpeq(a->re, b->re) && cmpeq(a->im, b->im); }
inline bool cmpeq0(zrat* const& a) { return a->re.num == 0 && a->im.num == 0; }
inline bool cmp0eq(zrat* const& b) { return cmpeq0(b); }
// With a complex double: through the complex double of the rational parts.
inline bool cmpeq(zrat* const& a, const complexe& b) { return rat2dbl(a->re) == b.re && rat2dbl(a->im) == b.im; }
inline bool cmpeq(const complexe& a, zrat* const& b) { return cmpeq(b, a); }

class t_cctx;
// TeX text before a monomial of `monomial` variables.
void tex_out_coef(t_cctx* ctx, FILE* f, const rationnel& x, int monomial);
void tex_out_coef(t_cctx* ctx, FILE* f, zrat* const& z, int monomial);
