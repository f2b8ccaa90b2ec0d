// Arithmetic and elementary functions of complex doubles, in plain double
// arithmetic with the C library's functions. Nothing is checked: infinities and
// NaN follow from the double operations (there is no recovery of a NaN from
// inf * 0). The i_compl_p forms update their first operand in place.
#pragma once
#include <cmath>
#include <cstdint>
#include "coef/coef_numtypes.h"

inline void i_compl_cmplx(complexe* r, double re, double im) {
  r->re = re;
  r->im = im;
}
inline complexe i_compl_add(complexe a, complexe b) { return {a.re + b.re, a.im + b.im}; }
inline complexe i_compl_sub(complexe a, complexe b) { return {a.re - b.re, a.im - b.im}; }
inline complexe i_compl_mul(complexe a, complexe b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
inline complexe i_compl_conj(const complexe* a) { return {a->re, -a->im}; }
inline complexe i_compl_adddoubl(double t, complexe z) { return {z.re + t, z.im}; }
inline complexe i_compl_divdoubl(complexe z, double t) { return {z.re / t, z.im / t}; }

// (p + i q) / (c + i d), scaled by the larger part of the divisor (a tie and a
// NaN magnitude take the first branch and the second respectively).
inline complexe i_compl_div4d(double p, double q, double c, double d) {
  double ar = std::fabs(c), ai = std::fabs(d);
  if (ai >= ar) {
    double rho = c / d, den = d * (1 + rho * rho);
    return {(p * rho + q) / den, (q * rho - p) / den};
  }
  double rho = d / c, den = c * (1 + rho * rho);
  return {(p + q * rho) / den, (q - p * rho) / den};
}
inline complexe i_compl_div2d(double p, double c, double d) {
  double ar = std::fabs(c), ai = std::fabs(d);
  if (ai >= ar) {
    double rho = c / d, den = d * (1 + rho * rho);
    return {p * rho / den, (-p) / den};
  }
  double rho = d / c, den = c * (1 + rho * rho);
  return {p / den, (-p) * rho / den};
}
inline void i_compl_pdiv(complexe* a, const complexe* b) {
  complexe q = i_compl_div4d(a->re, a->im, b->re, b->im);
  a->im = q.im;
  a->re = q.re;
}
inline complexe i_compl_div(complexe a, complexe b) {
  complexe r = a;
  i_compl_pdiv(&r, &b);
  return r;
}
inline void i_compl_padd(complexe* a, const complexe* b) {
  a->re += b->re;
  a->im += b->im;
}
inline void i_compl_psub(complexe* a, complexe* b) {
  a->re -= b->re;
  a->im -= b->im;
}
// b must be another cell than a
inline void i_compl_pmul(complexe* a, complexe* b) {
  double re = a->re;
  a->re = a->re * b->re - a->im * b->im;
  a->im = re * b->im + a->im * b->re;
}
inline void i_compl_pdivdoubl(complexe* a, double* t) {
  a->re /= *t;
  a->im /= *t;
}

inline double i_compl_module(complexe z) { return std::hypot(z.re, z.im); }
// +0 at the origin whatever the signs of its zeros, else atan2 in [-pi, pi]
inline double i_compl_angle(complexe z) {
  if (z.re == 0 && z.im == 0) return 0.0;
  return std::atan2(z.im, z.re);
}
inline complexe i_compl_powreel(complexe z, double e) {
  double m = std::pow(i_compl_module(z), e), t = i_compl_angle(z) * e;
  return {m * std::cos(t), m * std::sin(t)};
}
// (x + i y)^n by squaring; a negative n raises the scaled reciprocal to -n taken
// as an unsigned count, so INT32_MIN is 2^31 multiplications' worth of squarings.
inline complexe i_compl_pow2d(double x, double y, int n) {
  complexe r = {1, 0};
  if (n == 0) return r;
  complexe base = n < 0 ? i_compl_div2d(1.0, x, y) : complexe{x, y};
  uint32_t u = n < 0 ? 0u - (uint32_t)n : (uint32_t)n;
  for (;;) {
    if (u & 1) r = i_compl_mul(r, base);
    u >>= 1;
    if (!u) break;
    base = {base.re * base.re - base.im * base.im, (base.re + base.re) * base.im};
  }
  return r;
}

inline complexe i_compl_exp(complexe z) {
  double e = std::exp(z.re);
  return {e * std::cos(z.im), e * std::sin(z.im)};
}
inline complexe i_compl_expi(complexe z) {  // exp(i z)
  double e = std::exp(-z.im);
  return {e * std::cos(z.re), e * std::sin(z.re)};
}
inline complexe i_compl_log(complexe z) { return {std::log(i_compl_module(z)), i_compl_angle(z)}; }
inline complexe i_compl_log10(complexe z) {
  const double ln10 = 2.302585092994046;
  return {std::log(i_compl_module(z)) / ln10, i_compl_angle(z) / ln10};
}
inline complexe i_compl_sin(complexe z) {
  return {std::sin(z.re) * std::cosh(z.im), std::cos(z.re) * std::sinh(z.im)};
}
inline complexe i_compl_cos(complexe z) {
  return {std::cos(z.re) * std::cosh(z.im), (-std::sin(z.re)) * std::sinh(z.im)};
}
inline complexe i_compl_tan(complexe z) {
  double X = z.re + z.re, Y = z.im + z.im, d = std::cos(X) + std::cosh(Y);
  return {std::sin(X) / d, std::sinh(Y) / d};
}
inline complexe i_compl_sinh(complexe z) {
  return {std::sinh(z.re) * std::cos(z.im), std::cosh(z.re) * std::sin(z.im)};
}
inline complexe i_compl_cosh(complexe z) {
  return {std::cosh(z.re) * std::cos(z.im), std::sinh(z.re) * std::sin(z.im)};
}
inline complexe i_compl_tanh(complexe z) {
  double X = z.re + z.re, Y = z.im + z.im, d = std::cosh(X) + std::cos(Y);
  return {std::sinh(X) / d, std::sin(Y) / d};
}
// -i log(i z + sqrt(1 - z^2))
inline complexe i_compl_asin(complexe z) {
  complexe w = {-z.im, z.re};
  complexe s = i_compl_mul(z, z);
  complexe u = i_compl_powreel(i_compl_sub({1.0, 0.0}, s), 0.5);
  complexe L = i_compl_log(i_compl_add(w, u));
  return {L.im, -L.re};
}
// +-i log(z + sqrt(z^2 - 1)), the sign that makes the real part non-negative
inline complexe i_compl_acos(complexe z) {
  complexe s = i_compl_mul(z, z);
  complexe u = i_compl_powreel(i_compl_adddoubl(-1.0, s), 0.5);
  complexe L = i_compl_log(i_compl_add(z, u));
  if (L.im < 0) return {-L.im, L.re};
  return {L.im, -L.re};
}
// -(i/2) log((1 + i z) / (1 - i z))
inline complexe i_compl_atan(complexe z) {
  complexe p = i_compl_adddoubl(1.0, {z.im, -z.re});
  complexe q = i_compl_adddoubl(1.0, {-z.im, z.re});
  complexe L = i_compl_log(i_compl_div(q, p));
  complexe h = i_compl_divdoubl(L, 2.0);
  return {h.im, -h.re};
}
