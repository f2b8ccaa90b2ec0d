// The element operations of the machine and interval vector kinds, written
// once for the operators between vectors and with constants: the result of
// a op b for two elements, or an element and a real of its precision.
#pragma once
#include <cmath>
#include <type_traits>
#include "coef/coef_numtypes.h"
#include "numbers/intlib/intlib.h"
#include "numbers/machine/machine.h"

namespace vecnum_elt {

enum t_op { OP_ADD, OP_SUB, OP_MUL, OP_DIV, OP_POW, OP_MOD, OP_ATAN2 };

template <class Z>
constexpr bool is_cplx = std::is_same_v<Z, complexe> || std::is_same_v<Z, zquad>;

// ---- element operations: the result of a op b ----

template <t_op OP>
double elt(double a, double b) {
  if constexpr (OP == OP_ADD) return a + b;
  if constexpr (OP == OP_SUB) return a - b;
  if constexpr (OP == OP_MUL) return a * b;
  if constexpr (OP == OP_DIV) return a / b;
  if constexpr (OP == OP_POW) return std::pow(a, b);
  if constexpr (OP == OP_MOD) return std::fmod(a, b);
  if constexpr (OP == OP_ATAN2) return std::atan2(a, b);
}

template <t_op OP>
t_dbiasinterval elt(const t_dbiasinterval& a, const t_dbiasinterval& b) {
  t_dbiasinterval r{0.0, 0.0};
  if constexpr (OP == OP_ADD) dBiasAddII(&r, &a, &b);
  if constexpr (OP == OP_SUB) dBiasSubII(&r, &a, &b);
  if constexpr (OP == OP_MUL) dBiasMulII(&r, &a, &b);
  if constexpr (OP == OP_DIV) dBiasDivII(&r, &a, &b);
  if constexpr (OP == OP_POW) dBiasPowerI(&r, &a, &b);
  if constexpr (OP == OP_ATAN2) dBiasArcTan2(&r, &a, &b);
  return r;
}

// Complex pairs of one precision, and a complex with a real of its precision.
template <t_op OP, class Z>
  requires is_cplx<Z>
Z elt(const Z& a, const Z& b) {
  if constexpr (OP == OP_ADD) return Z{a.re + b.re, a.im + b.im};
  if constexpr (OP == OP_SUB) return Z{a.re - b.re, a.im - b.im};
  if constexpr (OP == OP_MUL) return Z{a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
  if constexpr (OP == OP_DIV) {
    const complexe q = i_compl_div4d(a.re, a.im, b.re, b.im);
    return Z{q.re, q.im};
  }
}
template <t_op OP, class Z>
  requires is_cplx<Z>
Z elt(const Z& a, double b) {
  if constexpr (OP == OP_ADD) return Z{a.re + b, a.im};
  if constexpr (OP == OP_SUB) return Z{a.re - b, a.im};
  if constexpr (OP == OP_MUL) return Z{a.re * b, a.im * b};
  if constexpr (OP == OP_DIV) return Z{a.re / b, a.im / b};
  if constexpr (OP == OP_POW) {
    const complexe p = i_compl_powreel(complexe{a.re, a.im}, b);
    return Z{p.re, p.im};
  }
}
template <t_op OP, class Z>
  requires is_cplx<Z>
Z elt(double a, const Z& b) {
  if constexpr (OP == OP_ADD) return Z{a + b.re, b.im};
  if constexpr (OP == OP_SUB) return Z{a - b.re, -b.im};
  if constexpr (OP == OP_MUL) return Z{a * b.re, a * b.im};
  if constexpr (OP == OP_DIV) {
    if constexpr (std::is_same_v<Z, zquad>) {
      const complexe q = i_compl_div2d(a, b.re, b.im);
      return Z{q.re, q.im};
    } else {
      // conj(b) * (a / |b|^2), unscaled
      const double s = a / (b.re * b.re + b.im * b.im);
      return Z{b.re * s, -b.im * s};
    }
  }
}

template <class Z, class T>
Z widen(const T& x) {
  if constexpr (std::is_same_v<Z, T>)
    return x;
  else
    return Z{x, 0.0};
}

}  // namespace vecnum_elt
