// Typed arithmetic of the double value type, as the generic number templates see
// it: the destination first, then the operands; the destination may alias either.
#pragma once

inline void add(double& r, const double& x, const double& y) { r = x + y; }
inline void sub(double& r, const double& x, const double& y) { r = x - y; }
inline void mul(double& r, const double& x, const double& y) { r = x * y; }
inline void div(double& r, const double& x, const double& y) { r = x / y; }
// r + a*b: the product, then the sum (the build targets no fused multiply-add)
inline void fminc(double& r, const double& a, const double& b) { r = r + a * b; }
inline void allocate(double&) {}
inline void clear(double&) {}
// NaN is not zero
inline bool zlk_iszero(const double& x) { return x == 0.0; }
