// Assignment of a double to the machine number types as a C conversion does it,
// the midpoint of a double interval into them, the interval records from point
// values, and the factorial of the double and double interval types.
// Out-of-range values, which a C conversion leaves undefined, wrap through 64
// bits (NaN gives 0) so no input is undefined here.
#pragma once
#include <cmath>
#include <cstdint>
#include <type_traits>
#include "coef/coef_numtypes.h"
#include "numbers/intlib/bias.h"
#include "numbers/intervals/intdblcoef.h"

namespace typed_assign_detail {
// Truncation toward zero into 64 bits, wrapping beyond the range.
inline int64_t trunc64(double x) {
  if (std::isnan(x)) return 0;
  const double t = std::trunc(x);
  if (t >= -9223372036854775808.0 && t < 9223372036854775808.0) return (int64_t)t;
  // beyond 2^63: the low 64 bits of the integer, which has no bits below 2^11
  const double m = std::fmod(t, 18446744073709551616.0);
  const double u = m < 0 ? m + 18446744073709551616.0 : m;
  return u >= 9223372036854775808.0 ? (int64_t)(uint64_t)(u - 9223372036854775808.0) + INT64_MIN
                                    : (int64_t)u;
}
}  // namespace typed_assign_detail

template <class T>
void assign_generic(T& r, double x) {
  using namespace typed_assign_detail;
  if constexpr (std::is_floating_point_v<T>) {
    r = (T)x;
  } else if constexpr (std::is_same_v<T, unsigned long long>) {
    // values of 2^63 and above: 2^63 taken off, then the top bit set
    if (x >= 9223372036854775808.0 && x < 18446744073709551616.0)
      r = (unsigned long long)trunc64(x - 9223372036854775808.0) | (1ULL << 63);
    else
      r = (unsigned long long)trunc64(x);
  } else if constexpr (std::is_same_v<T, long long>) {
    r = trunc64(x);
  } else if constexpr (std::is_same_v<T, unsigned int>) {
    r = (unsigned int)(uint64_t)trunc64(x);  // the low 32 bits
  } else {
    // int, short, unsigned short: through a 32-bit signed integer
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, short> || std::is_same_v<T, unsigned short>);
    const int32_t i = (int32_t)(uint32_t)(uint64_t)trunc64(x);
    r = (T)i;
  }
}

// The midpoint of the interval, converted as assign_generic does.
template <class T>
void intdbl_assign(T& r, const t_dbiasinterval& x) {
  assign_generic(r, dBiasMid(&x));
}

// n! by the running product 2 * 3 * ... * n in the destination's type; 1 for
// n < 2. A double holds 20! exactly; the interval encloses n! for every n.
inline void facll(double& r, long long n) {
  r = 1.0;
  for (long long i = 2; i <= n; ++i) r *= (double)i;
}
inline void facll(t_dbiasinterval& r, long long n) {
  r = {1.0, 1.0};
  for (long long i = 2; i <= n; ++i) {
    t_dbiasinterval f;
    convert(f, i);
    mul(r, r, f);
  }
}

// ---- the interval records (exact where the source fits a double) ----
namespace typed_assign_detail {
// The nearest double x to v, widened one step on the side where v lies.
template <class V>
t_dbiasinterval enclose_wide(V v) {
  const double x = (double)v;
  t_dbiasinterval r{x, x};
  const long double lx = x, lv = (long double)v;
  if (lx > lv) r.inf = std::nextafter(x, -INFINITY);
  if (lx < lv) r.sup = std::nextafter(x, INFINITY);
  return r;
}
}  // namespace typed_assign_detail
inline void assign(t_dbiasinterval& r, const t_dbiasinterval& x) { r = x; }
inline void assign(t_dbiasinterval& r, double x) { r = {x, x}; }
inline void assign(t_dbiasinterval& r, int v) { r = {(double)v, (double)v}; }
inline void assign(t_dbiasinterval& r, unsigned v) { r = {(double)v, (double)v}; }
// [first, second] as given, not reordered
inline void assign(t_dbiasinterval& r, double inf, double sup) { r = {inf, sup}; }
inline void assign(t_dbiasinterval& r, long long v) { convert(r, v); }
inline void assign(t_dbiasinterval& r, unsigned long long v) { r = typed_assign_detail::enclose_wide(v); }
inline void assign(t_dbiasinterval& r, long double v) { r = typed_assign_detail::enclose_wide(v); }
inline void assign(t_ldbiasinterval& r, const t_ldbiasinterval& x) { r = x; }
inline void assign(t_ldbiasinterval& r, double inf, double sup) { r = {inf, sup}; }
inline void assign(t_ldbiasinterval& r, int v) { r = {(double)v, (double)v}; }
inline void assign(t_dcbiasinterval& r, const t_dcbiasinterval& x) { r = x; }
inline void assign(t_dcbiasinterval& r, const t_dbiasinterval& x) { r = {x, {0, 0}}; }
inline void assign(t_dcbiasinterval& r, const t_dbiasinterval& re, const t_dbiasinterval& im) { r = {re, im}; }
inline void assign(t_dcbiasinterval& r, int v) { r = {{(double)v, (double)v}, {0, 0}}; }
inline void assign(t_dcbiasinterval& r, int re, int im) { r = {{(double)re, (double)re}, {(double)im, (double)im}}; }
inline void assign(t_ldcbiasinterval& r, const t_ldcbiasinterval& x) { r = x; }
inline void assign(t_ldcbiasinterval& r, const t_ldbiasinterval& x) { r = {x, {0, 0}}; }
inline void assign(t_ldcbiasinterval& r, const t_ldbiasinterval& re, const t_ldbiasinterval& im) { r = {re, im}; }
inline void assign(t_ldcbiasinterval& r, int v) { r = {{(double)v, (double)v}, {0, 0}}; }
inline void assign(t_ldcbiasinterval& r, int re, int im) { r = {{(double)re, (double)re}, {(double)im, (double)im}}; }
inline void convert(t_dcbiasinterval& r, const complexe& z) { r = {{z.re, z.re}, {z.im, z.im}}; }
inline void convert(t_ldcbiasinterval& r, const complexe& z) { r = {{z.re, z.re}, {z.im, z.im}}; }
// midpoints into the point types
inline void convert(double& r, const t_dbiasinterval& x) { r = dBiasMid(&x); }
inline void convert(double& r, const t_ldbiasinterval& x) { r = ldBiasMid(&x); }
inline void convert(complexe& r, const t_dbiasinterval& x) { r = complexe{dBiasMid(&x), 0.0}; }
