// Generic per-kind conversions of number coefficients: copy, complex double view,
// a complex number from two ints, and the normal form after an in-place update.
#pragma once
#include "coef/coefnum_valueops.h"

// A copy in a new coefficient (heap kinds get a new cell); c is only read.
template <class T>
coef coefnum_copycoef(coef c) {
  return copy2coef(coef2type<T>(const_cast<const coef&>(c)));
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
  // the real part stays in place as the inline double
  c.flag = BH_DBL;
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
