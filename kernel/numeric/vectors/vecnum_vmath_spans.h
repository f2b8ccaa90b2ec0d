// Included once by each file compiled for one instruction set: everything
// here has internal linkage, so no function built for those instructions can
// stand in for another file's.
// The spans of one instruction set over glibc's vector functions, included by
// the file compiled for it, which defines first:
//   ZLK_V          the register type            ZLK_W     its doubles
//   ZLK_LOADU(p)   ZLK_STOREU(p, v)   ZLK_SET1(x)  its loads and stores
//   ZLK_KERNELS    the table's name   ZLK_KERNELS_TAKE  the function that fills it
#include <cstdint>
#include "numeric/vectors/vecnum_vmath.h"

#ifdef ZLK_V
namespace {

constexpr uint64_t W = ZLK_W;

// glibc's vector functions of these instructions, in the order of t_vmath_fn
// and t_vmath_fn2: written once, by the loader of the library, before the
// kernels are handed out.
ZLK_V (*s_f1[VMATH_COUNT])(ZLK_V);
ZLK_V (*s_f2[VMATH_COUNT2])(ZLK_V, ZLK_V);

template <int I>
void span1(double* out, const double* x, uint64_t n) {
  ZLK_V (*const F)(ZLK_V) = s_f1[I];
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

template <int I>
void span2(double* out, const double* x, uint64_t xs, const double* y, uint64_t ys, uint64_t n) {
  ZLK_V (*const F)(ZLK_V, ZLK_V) = s_f2[I];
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
    {span1<VMATH_SIN>, span1<VMATH_COS>, span1<VMATH_TAN>, span1<VMATH_ASIN>, span1<VMATH_ACOS>, span1<VMATH_ATAN>,
     span1<VMATH_SINH>, span1<VMATH_COSH>, span1<VMATH_TANH>, span1<VMATH_ASINH>, span1<VMATH_ACOSH>,
     span1<VMATH_ATANH>, span1<VMATH_EXP>, span1<VMATH_LOG>, span1<VMATH_LOG10>, span1<VMATH_ERF>,
     span1<VMATH_ERFC>},
    {span2<VMATH_POW>, span2<VMATH_ATAN2>}};

// The kernels over the library's entries (entries[i] for t_vmath_fn i, then
// the two-argument ones).
const t_vmath_kernels* ZLK_KERNELS_TAKE(void* const* entries) {
  for (int i = 0; i < VMATH_COUNT; ++i) s_f1[i] = reinterpret_cast<ZLK_V (*)(ZLK_V)>(entries[i]);
  for (int i = 0; i < VMATH_COUNT2; ++i) s_f2[i] = reinterpret_cast<ZLK_V (*)(ZLK_V, ZLK_V)>(entries[VMATH_COUNT + i]);
  return &ZLK_KERNELS;
}

}  // namespace
#endif
