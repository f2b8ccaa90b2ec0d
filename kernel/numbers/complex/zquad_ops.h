// Typed arithmetic of the complex quad value type (two quad reals, each a
// double here) for the generic number templates: sums, products and quotients
// with another complex quad, a quad real or an int, the fused forms, and the
// one-operand members. Every member reads all parts of its operands before it
// writes the destination, so the destination may be an operand. Quotients use
// the scaled scheme of the complex double library.
#pragma once
#include <cmath>
#include "coef/coef_numtypes.h"
#include "numbers/machine/compl.h"

inline void add(zquad& r, const zquad& a, const zquad& b) { r = zquad{a.re + b.re, a.im + b.im}; }
inline void add(zquad& r, const zquad& a, const double& x) { r = zquad{a.re + x, a.im}; }
inline void add(zquad& r, const double& x, const zquad& a) { r = zquad{x + a.re, a.im}; }
inline void sub(zquad& r, const zquad& a, const zquad& b) { r = zquad{a.re - b.re, a.im - b.im}; }
inline void sub(zquad& r, const zquad& a, const double& x) { r = zquad{a.re - x, a.im}; }
inline void sub(zquad& r, const double& x, const zquad& a) { r = zquad{x - a.re, -a.im}; }
inline void mul(zquad& r, const zquad& a, const zquad& b) {
  r = zquad{a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
inline void mul(zquad& r, const zquad& a, const double& x) { r = zquad{a.re * x, a.im * x}; }
inline void mul(zquad& r, const double& x, const zquad& a) { r = zquad{x * a.re, x * a.im}; }
inline void mul(zquad& r, const zquad& a, int k) { mul(r, a, (double)k); }
inline void div(zquad& r, const zquad& a, const zquad& b) {
  const complexe q = i_compl_div4d(a.re, a.im, b.re, b.im);
  r = zquad{q.re, q.im};
}
inline void div(zquad& r, const zquad& a, const double& x) { r = zquad{a.re / x, a.im / x}; }
inline void div(zquad& r, const zquad& a, int k) { div(r, a, (double)k); }
inline void div(zquad& r, const double& x, const zquad& b) {
  const complexe q = i_compl_div2d(x, b.re, b.im);
  r = zquad{q.re, q.im};
}
inline void divexact(zquad& r, const zquad& a, const zquad& b) { div(r, a, b); }
inline void neg(zquad& r, const zquad& a) { r = zquad{-a.re, -a.im}; }
// (-x, +0)
inline void neg(zquad& r, const double& x) { r = zquad{-x, 0.0}; }
inline void conj(zquad& r, const zquad& a) { r = zquad{a.re, -a.im}; }
inline void zlk_abs(double& r, const zquad& a) { r = std::hypot(a.re, a.im); }
inline void norm2(double& r, const zquad& z) { r = z.re * z.re + z.im * z.im; }
inline void assign(zquad& r, int k) { r = zquad{(double)k, 0.0}; }
// a real quad as it is (the int form would truncate it)
inline void assign(zquad& r, const double& x) { r = zquad{x, 0.0}; }
inline void real(double& r, const zquad& z) { r = z.re; }
inline void copy(zquad& d, const zquad& s) { d = s; }

// dest += a*b and dest -= a*b: the product, then the sum
inline void fminc(zquad& d, const zquad& a, const zquad& b) {
  zquad t;
  mul(t, a, b);
  add(d, d, t);
}
inline void fminc(zquad& d, const double& a, const zquad& b) {
  zquad t;
  mul(t, a, b);
  add(d, d, t);
}
inline void fminc(zquad& d, const zquad& a, const double& b) { fminc(d, b, a); }
inline void fminc(zquad& d, const double& a, const double& b) { d.re = d.re + a * b; }
inline void fmsub(zquad& d, const zquad& a, const zquad& b) {
  zquad t;
  mul(t, a, b);
  sub(d, d, t);
}
