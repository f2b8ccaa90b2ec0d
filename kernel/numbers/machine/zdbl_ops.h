// Typed arithmetic of the complex double value type, and the mixed forms of the
// machine kinds (double, complex double, machine rational, complex machine
// rational, quad cells) as the generic number templates see them: each operand is
// read in the result's type, then the result type's own operation runs.
#pragma once
#include <cmath>
#include <concepts>
#include "coef/coef_numtypes.h"
#include "coef/coefvalue.h"
#include "coef/dbl_ops.h"
#include "numbers/common/numlife_machine.h"
#include "numbers/common/ratovf.h"

inline complexe cmplx(double re, double im) { return complexe{re, im}; }
inline complexe subcomplexe(complexe a, complexe b) { return complexe{a.re - b.re, a.im - b.im}; }
inline complexe conjcomplexe(complexe a) { return complexe{a.re, -a.im}; }
inline complexe i_compl_muldoubl(double x, complexe z) { return complexe{x * z.re, x * z.im}; }
// Smith's method; a zero divisor gives the IEEE results of the formulas.
inline complexe divcomplexe(complexe a, complexe b) {
  if (std::fabs(b.re) <= std::fabs(b.im)) {
    double r = b.re / b.im, d = b.im * (r * r + 1);
    return complexe{(a.re * r + a.im) / d, (a.im * r - a.re) / d};
  }
  double r = b.im / b.re, d = b.re * (r * r + 1);
  return complexe{(a.re + a.im * r) / d, (a.im - a.re * r) / d};
}

inline bool imagiszero(const complexe& z) { return z.im == 0.0; }
inline void assign_ri(complexe& z, int re, int im) { z = complexe{(double)re, (double)im}; }
inline void convert(complexe& z, const complexe& x) { z = x; }
inline void add(complexe& r, const complexe& x, const complexe& y) { r = complexe{x.re + y.re, x.im + y.im}; }
inline void sub(complexe& r, const complexe& x, const complexe& y) { r = complexe{x.re - y.re, x.im - y.im}; }
inline void mul(complexe& r, const complexe& x, const complexe& y) {
  r = complexe{x.re * y.re - x.im * y.im, x.re * y.im + x.im * y.re};
}
inline void div(complexe& r, const complexe& x, const complexe& y) { r = divcomplexe(x, y); }
inline void divexact(complexe& r, const complexe& x, const complexe& y) { r = divcomplexe(x, y); }
inline void neg(complexe& r, const complexe& x) { r = complexe{-x.re, -x.im}; }
// (-x, +0)
inline void neg(complexe& r, const double& x) { r = complexe{-x, 0.0}; }
inline void conj(complexe& r, const complexe& x) { r = complexe{x.re, -x.im}; }
inline void assign(complexe& r, int k) { r = complexe{(double)k, 0.0}; }
// a real double as it is (the int form would truncate it)
inline void assign(complexe& r, const double& x) { r = complexe{x, 0.0}; }
// both parts times the exact double n
inline void mul(complexe& r, const complexe& x, int n) { r = complexe{x.re * n, x.im * n}; }
// both parts divided by the exact double n
inline void div(complexe& r, const complexe& x, int n) { r = complexe{x.re / n, x.im / n}; }
inline void copy(complexe& d, const complexe& s) { d = s; }
// A real term leaves the imaginary part as it is (its bits, -0.0 included).
inline void add(complexe& r, const complexe& x, const double& y) { r = complexe{x.re + y, x.im}; }
inline void add(complexe& r, const double& x, const complexe& y) { r = complexe{x + y.re, y.im}; }
inline void real(double& r, const complexe& z) { r = z.re; }
inline void fminc(complexe& r, const complexe& x, const complexe& y) {
  complexe p;
  mul(p, x, y);
  add(r, r, p);
}
// A double factor scales both parts: no product with a zero imaginary part
// (which would turn an infinite part into NaN).
inline void mul(complexe& r, const complexe& x, const double& y) { r = complexe{x.re * y, x.im * y}; }
inline void mul(complexe& r, const double& x, const complexe& y) { r = complexe{x * y.re, x * y.im}; }
inline void fminc(complexe& r, const complexe& x, const double& y) { r = complexe{r.re + x.re * y, r.im + x.im * y}; }
inline void fminc(complexe& r, const double& x, const complexe& y) { r = complexe{r.re + x * y.re, r.im + x * y.im}; }
// Two real factors touch the real part only: the imaginary part keeps its bits
// (a -0.0 or a NaN there stays as it is).
inline void fminc(complexe& r, const double& x, const double& y) { r.re = r.re + x * y; }

// Reading any machine value as a double or a complex double (a fallen-back
// rational form by its double).
inline double todbl(const double& x) { return x; }
inline double todbl(const rationnel& x) { return rat2dbl(x); }
inline double todbl(const ratovf& x) { return ratovf2dbl(x); }
inline complexe tozdbl(const ratovf& x) { return complexe{ratovf2dbl(x), 0.0}; }
inline complexe tozdbl(const zratovf& z) { return zratovf2zdbl(z); }
inline double todbl(double* const& x) { return *x; }
inline complexe tozdbl(const double& x) { return complexe{x, 0.0}; }
inline complexe tozdbl(const rationnel& x) { return complexe{rat2dbl(x), 0.0}; }
inline complexe tozdbl(double* const& x) { return complexe{*x, 0.0}; }
inline complexe tozdbl(const complexe& x) { return x; }
inline complexe tozdbl(zrat* const& z) { return complexe{rat2dbl(z->re), rat2dbl(z->im)}; }
inline complexe tozdbl(zquad* const& z) { return complexe{z->re, z->im}; }
// A machine rational into a double or a complex double.
inline void assign(double& r, const ratovf& x) { r = ratovf2dbl(x); }
inline void assign(double& r, const rationnel& x) { r = rat2dbl(x); }
inline void assign(complexe& r, const ratovf& x) { r = tozdbl(x); }
inline void assign(complexe& r, const zratovf& z) { r = zratovf2zdbl(z); }

namespace machine_detail {
template <class T>
concept realop = std::same_as<T, rationnel> || std::same_as<T, ratovf> || std::same_as<T, double*>;
template <class T>
concept anyop = std::same_as<T, rationnel> || std::same_as<T, ratovf> || std::same_as<T, zratovf> ||
                std::same_as<T, double> || std::same_as<T, complexe> || std::same_as<T, zrat*> ||
                std::same_as<T, double*> || std::same_as<T, zquad*>;
}  // namespace machine_detail

// Double results with a rational or quad operand.
template <class X, class Y>
  requires(machine_detail::realop<X> || machine_detail::realop<Y>)
inline void add(double& r, const X& x, const Y& y) { r = todbl(x) + todbl(y); }
template <class X, class Y>
  requires(machine_detail::realop<X> || machine_detail::realop<Y>)
inline void mul(double& r, const X& x, const Y& y) { r = todbl(x) * todbl(y); }
template <class X, class Y>
  requires(machine_detail::realop<X> || machine_detail::realop<Y>)
inline void div(double& r, const X& x, const Y& y) { r = todbl(x) / todbl(y); }
template <class X, class Y>
  requires(machine_detail::realop<X> || machine_detail::realop<Y>)
inline void fminc(double& r, const X& x, const Y& y) { r = r + todbl(x) * todbl(y); }

// Complex double results with operands of different kinds.
template <class X, class Y>
  requires machine_detail::anyop<X> && machine_detail::anyop<Y> &&
           (!std::same_as<X, complexe> || !std::same_as<Y, complexe>)
inline void add(complexe& r, const X& x, const Y& y) { add(r, tozdbl(x), tozdbl(y)); }
template <class X, class Y>
  requires machine_detail::anyop<X> && machine_detail::anyop<Y> &&
           (!std::same_as<X, complexe> || !std::same_as<Y, complexe>)
inline void sub(complexe& r, const X& x, const Y& y) { sub(r, tozdbl(x), tozdbl(y)); }
template <class X, class Y>
  requires machine_detail::anyop<X> && machine_detail::anyop<Y> &&
           (!std::same_as<X, complexe> || !std::same_as<Y, complexe>)
inline void mul(complexe& r, const X& x, const Y& y) { mul(r, tozdbl(x), tozdbl(y)); }
template <class X, class Y>
  requires machine_detail::anyop<X> && machine_detail::anyop<Y> &&
           (!std::same_as<X, complexe> || !std::same_as<Y, complexe>)
inline void div(complexe& r, const X& x, const Y& y) { div(r, tozdbl(x), tozdbl(y)); }
template <class X, class Y>
  requires machine_detail::anyop<X> && machine_detail::anyop<Y> &&
           (!std::same_as<X, complexe> || !std::same_as<Y, complexe>)
inline void fminc(complexe& r, const X& x, const Y& y) { fminc(r, tozdbl(x), tozdbl(y)); }

// A real term with a complex one goes to the real part and the imaginary part
// passes as it is; a real factor scales both parts (no product with a zero
// imaginary part, which would turn an infinite part into NaN); a product of two
// real factors touches the real part only. The same rules as for doubles.
inline void add(complexe& r, const double& x, const zratovf& y) { add(r, x, zratovf2zdbl(y)); }
inline void add(complexe& r, const zratovf& x, const double& y) { add(r, zratovf2zdbl(x), y); }
inline void add(complexe& r, const complexe& x, const ratovf& y) { add(r, x, ratovf2dbl(y)); }
inline void add(complexe& r, const ratovf& x, const complexe& y) { add(r, ratovf2dbl(x), y); }
inline void mul(complexe& r, const double& x, const zratovf& y) { mul(r, x, zratovf2zdbl(y)); }
inline void mul(complexe& r, const zratovf& x, const double& y) { mul(r, zratovf2zdbl(x), y); }
inline complexe tozdbl(const zrat& z) { return complexe{rat2dbl(z.re), rat2dbl(z.im)}; }
inline void mul(complexe& r, const zrat& x, const double& y) { mul(r, tozdbl(x), y); }
inline void mul(complexe& r, const zrat& x, const complexe& y) { mul(r, tozdbl(x), y); }
inline void assign(complexe& r, const rationnel& x) { r = tozdbl(x); }
inline void assign(complexe& r, const zrat& z) { r = tozdbl(z); }
inline void add(complexe& r, const complexe& x, const zrat& y) { add(r, x, tozdbl(y)); }
inline void mul(complexe& r, const complexe& x, const ratovf& y) { mul(r, x, ratovf2dbl(y)); }
inline void fminc(complexe& r, const double& x, const zratovf& y) { fminc(r, x, zratovf2zdbl(y)); }
inline void fminc(complexe& r, const complexe& x, const ratovf& y) { fminc(r, x, ratovf2dbl(y)); }
inline void fminc(complexe& r, const double& x, const ratovf& y) { fminc(r, x, ratovf2dbl(y)); }
