// Generic per-kind conversions of number coefficients: copy, complex double view,
// a complex number from two ints, and the normal form after an in-place update.
#pragma once
#include "coef/coefnum_valueops.h"
#include "coef/coefkind.h"

// A value type makes its coefficients of its mode's machine pair (a double is a
// DBL): a result for an operand of kind k, another machine pair of that mode
// sharing the type, takes k's pair instead. The kind of the mode's pair itself
// keeps what the type gave.
inline coef coefnum_askind(coef r, int k) {
  const int t = (unsigned char)r.flag;
  if (t == BH_ZERO || t == k || !coefkind_ismachine(t) || !coefkind_ismachine(k)) return r;
  const t_eModeNum m = coefkind_mode(k);
  const t_coefkind_row *rt = coefkind_row(t), *rk = coefkind_row(k);
  if (coefkind_mode(t) != m || rt->real != coefkind_modekind(m) || rk->real == rt->real) return r;
  r.flag = (eBHTypeCoef)(coefkind_iscomplexnumber(t) ? rk->complex : rk->real);
  return r;
}

// A copy in a new coefficient (heap kinds get a new cell); c is only read.
template <class T>
coef coefnum_copycoef(coef c) {
  return coefnum_askind(copy2coef(coef2type<T>(const_cast<const coef&>(c))), (unsigned char)c.flag);
}

// The complex double value of a complex kind.
template <class T>
complexe coefnum_coef2zdbl(const coef* c) {
  complexe z;
  convert(z, coef2type<T>(*c));
  return z;
}

// re + im*i in the complex type T, normalised (a zero imaginary part gives the real kind).
template <class T>
coef zint2coef_coefnum(int re, int im) {
  T v;
  allocate(v);
  assign_ri(v, re, im);
  return move2coef(v);
}

// c holds a complex value of type T with a zero imaginary part and a non-zero real
// part: it becomes the real kind. Real types have nothing to drop.
template <class T>
void removeimagcoef(coef&) {}
template <>
inline void removeimagcoef<complexe>(coef& c) {
  // the real part stays in place as the inline double, of the kind's own pair
  coef real = coef_zero();
  real.flag = BH_DBL;
  c.flag = coefnum_askind(real, (unsigned char)c.flag).flag;
}

// Normal form after an in-place update: zero becomes the zero kind, a complex value
// with a zero imaginary part its real kind. A GMP rational with denominator 1 keeps
// its kind here.
template <class T>
void removezero_coefnum(coef& c) {
  T& v = coef2type<T>(c);
  if (zlk_iszero(v)) {
    clear(v);
    coef_setzero(c);
    return;
  }
  if (typeiscplx<T>() && imagiszero(v)) removeimagcoef<T>(c);
}
