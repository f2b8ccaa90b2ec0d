// Typed arithmetic of the double value type, as the generic number templates see
// it: the destination first, then the operands; the destination may alias either.
#pragma once
#include <cmath>

inline void add(double& r, const double& x, const double& y) { r = x + y; }
inline void sub(double& r, const double& x, const double& y) { r = x - y; }
inline void mul(double& r, const double& x, const double& y) { r = x * y; }
inline void div(double& r, const double& x, const double& y) { r = x / y; }
inline void divexact(double& r, const double& x, const double& y) { r = x / y; }
// the sign bit flipped or cleared: -0.0 and the sign of a NaN follow
inline void neg(double& r, const double& x) { r = -x; }
inline void conj(double& r, const double& x) { r = x; }
// r + a*b: the product, then the sum (the build targets no fused multiply-add)
inline void fminc(double& r, const double& a, const double& b) { r = r + a * b; }
inline void allocate(double&) {}
inline void clear(double&) {}
// NaN is not zero
inline bool zlk_iszero(const double& x) { return x == 0.0; }
// 0 for a zero, else 1 with the sign of x (a NaN gives +-1 by its sign bit)
inline void sign(double& r, const double& x) { r = x == 0.0 ? 0.0 : std::copysign(1.0, x); }
inline bool number_p(const double& x) { return std::isfinite(x); }
