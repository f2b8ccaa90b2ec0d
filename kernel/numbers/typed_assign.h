// Assignment of a double to the machine number types as a C conversion does it,
// the midpoint of a double interval into them, and the factorial of the double
// and double interval types. Out-of-range values, which a C conversion leaves
// undefined, wrap through 64 bits (NaN gives 0) so no input is undefined here.
#pragma once
#include <cmath>
#include <cstdint>
#include <type_traits>
#include "coef/coef_numtypes.h"
#include "numbers/intdblcoef.h"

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
