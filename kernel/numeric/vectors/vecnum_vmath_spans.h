// Included once by each file compiled for one instruction set: everything
// here has internal linkage, so no function built for those instructions can
// stand in for another file's.
// The spans of one instruction set over glibc's vector functions, included by
// the file compiled for it, which defines first:
//   ZLK_V          the register type            ZLK_W     its doubles
//   ZLK_LOADU(p)   ZLK_STOREU(p, v)   ZLK_SET1(x)  its loads and stores
//   ZLK_F1(F)      the one-argument function F  ZLK_F2(F) the two-argument one
//   ZLK_KERNELS    the table's name
#include <cstdint>
#include "numeric/vectors/vecnum_vmath.h"

#ifdef ZLK_V
extern "C" {
#define ZLK_VMATH_DECL1(F) ZLK_V ZLK_F1(F)(ZLK_V);
ZLK_VMATH_DECL1(sin)
ZLK_VMATH_DECL1(cos)
ZLK_VMATH_DECL1(tan)
ZLK_VMATH_DECL1(asin)
ZLK_VMATH_DECL1(acos)
ZLK_VMATH_DECL1(atan)
ZLK_VMATH_DECL1(sinh)
ZLK_VMATH_DECL1(cosh)
ZLK_VMATH_DECL1(tanh)
ZLK_VMATH_DECL1(asinh)
ZLK_VMATH_DECL1(acosh)
ZLK_VMATH_DECL1(atanh)
ZLK_VMATH_DECL1(exp)
ZLK_VMATH_DECL1(log)
ZLK_VMATH_DECL1(log10)
ZLK_VMATH_DECL1(erf)
ZLK_VMATH_DECL1(erfc)
#undef ZLK_VMATH_DECL1
ZLK_V ZLK_F2(pow)(ZLK_V, ZLK_V);
ZLK_V ZLK_F2(atan2)(ZLK_V, ZLK_V);
}

namespace {

constexpr uint64_t W = ZLK_W;

template <ZLK_V (*F)(ZLK_V)>
void span1(double* out, const double* x, uint64_t n) {
  uint64_t i = 0;
  for (; i + W <= n; i += W) ZLK_STOREU(out + i, F(ZLK_LOADU(x + i)));
  if (i == n) return;
  // the last elements padded with zeros, whose results are dropped
  double in[W] = {}, r[W];
  for (uint64_t k = 0; i + k < n; ++k) in[k] = x[i + k];
  ZLK_STOREU(r, F(ZLK_LOADU(in)));
  for (uint64_t k = 0; i + k < n; ++k) out[i + k] = r[k];
}

inline ZLK_V load(const double* p, uint64_t step, uint64_t i) { return step ? ZLK_LOADU(p + i) : ZLK_SET1(*p); }

template <ZLK_V (*F)(ZLK_V, ZLK_V)>
void span2(double* out, const double* x, uint64_t xs, const double* y, uint64_t ys, uint64_t n) {
  uint64_t i = 0;
  for (; i + W <= n; i += W) ZLK_STOREU(out + i, F(load(x, xs, i), load(y, ys, i)));
  if (i == n) return;
  double a[W] = {}, b[W] = {}, r[W];
  for (uint64_t k = 0; i + k < n; ++k) {
    a[k] = x[(i + k) * xs];
    b[k] = y[(i + k) * ys];
  }
  ZLK_STOREU(r, F(ZLK_LOADU(a), ZLK_LOADU(b)));
  for (uint64_t k = 0; i + k < n; ++k) out[i + k] = r[k];
}

const t_vmath_kernels ZLK_KERNELS = {
    (int)W,
    {span1<ZLK_F1(sin)>, span1<ZLK_F1(cos)>, span1<ZLK_F1(tan)>, span1<ZLK_F1(asin)>, span1<ZLK_F1(acos)>,
     span1<ZLK_F1(atan)>, span1<ZLK_F1(sinh)>, span1<ZLK_F1(cosh)>, span1<ZLK_F1(tanh)>, span1<ZLK_F1(asinh)>,
     span1<ZLK_F1(acosh)>, span1<ZLK_F1(atanh)>, span1<ZLK_F1(exp)>, span1<ZLK_F1(log)>, span1<ZLK_F1(log10)>,
     span1<ZLK_F1(erf)>, span1<ZLK_F1(erfc)>},
    {span2<ZLK_F2(pow)>, span2<ZLK_F2(atan2)>}};

}  // namespace
#endif
