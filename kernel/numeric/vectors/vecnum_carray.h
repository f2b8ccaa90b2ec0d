// Element conversions between the vector kinds and the plain C types of the
// C-array copies. Out of a machine element (or an interval's midpoint) an
// integer is truncated toward zero; out of an MPFR element it is rounded to
// nearest, ties to even. What C leaves undefined gets a defined value: NaN
// and values beyond the type's range from a machine element give the most
// negative value in a signed 64-bit type (as the processor's own conversion
// does), otherwise NaN gives 0 and a value beyond the range the nearest end.
#pragma once
#include <cmath>
#include <limits>
#include <type_traits>
#include <mpc.h>
#include <mpfr.h>
#include "coef/coef_numtypes.h"
#include "numeric/vectors/vecnum_traits.h"

namespace zlk_carray {

static_assert(sizeof(long) == 8, "the MPFR conversions below read 64-bit longs");

template <class X>
constexpr bool signed64 = std::is_integral_v<X> && std::is_signed_v<X> && sizeof(X) == 8;

// ---- element to C type ----

template <class X>
void store(X& out, double x) {
  if constexpr (std::is_floating_point_v<X>) {
    out = static_cast<X>(x);
  } else {
    typedef std::numeric_limits<X> L;
    // every value truncating into [min, max] lies strictly between these
    // (max + 1 is a power of two, which max rounds to when a double cannot hold it)
    constexpr double below = static_cast<double>(L::min()) - 1.0;
    constexpr double above = static_cast<double>(L::max()) + 1.0;
    if (x > below && x < above) {
      out = static_cast<X>(x);
    } else if constexpr (signed64<X>) {
      out = L::min();
    } else {
      out = std::isnan(x) ? 0 : x > 0 ? L::max() : L::min();
    }
  }
}

template <class X>
void store(X& out, const t_dbiasinterval& x) {
  double m;
  vnelt::convert(m, x);
  store(out, m);
}

template <class X, class V>
X clampto(V v) {
  typedef std::numeric_limits<X> L;
  if (v < static_cast<V>(L::min())) return L::min();
  if (v > static_cast<V>(L::max())) return L::max();
  return static_cast<X>(v);
}

template <class X>
void store(X& out, const __mpfr_struct& x) {
  if constexpr (std::is_same_v<X, long double>) {
    out = mpfr_get_ld(&x, MPFR_RNDN);
  } else if constexpr (std::is_floating_point_v<X>) {
    out = static_cast<X>(mpfr_get_d(&x, MPFR_RNDN));
  } else if (mpfr_nan_p(&x)) {
    out = 0;
  } else if constexpr (std::is_signed_v<X>) {
    out = clampto<X>(mpfr_get_si(&x, MPFR_RNDN));
  } else {
    out = clampto<X>(mpfr_get_ui(&x, MPFR_RNDN));
  }
}

// One part of a complex element: c = 0 the real part, else the imaginary one;
// an MPC part is first rounded to an MPFR number of the thread's precision.
template <class X>
void storepart(X& out, const complexe& z, int c) {
  store(out, c == 0 ? z.re : z.im);
}
template <class X>
void storepart(X& out, const zquad& z, int c) {
  store(out, c == 0 ? z.re : z.im);
}
template <class X>
void storepart(X& out, const __mpc_struct& z, int c) {
  vnelt::scratch<__mpfr_struct> part;
  mpfr_set(&part.v, c == 0 ? mpc_realref(&z) : mpc_imagref(&z), MPFR_RNDN);
  store(out, part.v);
}

inline void storecplx(complexe& out, const complexe& z) { out = z; }
inline void storecplx(complexe& out, const zquad& z) { out = {z.re, z.im}; }
inline void storecplx(complexe& out, const __mpc_struct& z) { vnelt::convert(out, z); }

// ---- C type to element ----

template <class X>
void load(double& r, X x) {
  r = static_cast<double>(x);
}

// 64-bit integers and long doubles a double cannot hold are enclosed by the
// narrowest interval of doubles.
template <class X>
void load(t_dbiasinterval& r, X x) {
  if constexpr (std::is_integral_v<X> && std::is_signed_v<X>) {
    vnelt::convert(r, static_cast<long long>(x));
  } else if constexpr (std::is_integral_v<X>) {
    vnelt::convert(r, static_cast<unsigned long long>(x));
  } else {
    const double d = static_cast<double>(x);
    const long double back = d;
    const double inf = std::numeric_limits<double>::infinity();
    r = {back > x ? std::nextafter(d, -inf) : d, back < x ? std::nextafter(d, inf) : d};
  }
}

template <class X>
void load(__mpfr_struct& r, X x) {
  if constexpr (std::is_integral_v<X> && std::is_signed_v<X>)
    mpfr_set_si(&r, static_cast<long>(x), MPFR_RNDN);
  else if constexpr (std::is_integral_v<X>)
    mpfr_set_ui(&r, static_cast<unsigned long>(x), MPFR_RNDN);
  else if constexpr (std::is_same_v<X, long double>)
    mpfr_set_ld(&r, x, MPFR_RNDN);
  else
    mpfr_set_d(&r, static_cast<double>(x), MPFR_RNDN);
}

}  // namespace zlk_carray
