// The vector kernels on AVX-512: eight doubles a call of glibc's vector
// library. Compiled for those instructions (kernel/CMakeLists.txt), so this
// file includes no header with inline code that another file could share.
#include <immintrin.h>
#include <cstdint>
#include "numeric/vectors/vecnum_vmath.h"

#if defined(ZELK_HAVE_MVEC) && defined(__AVX512F__)
extern "C" {
#define ZLK_VMATH_DECL1(F) __m512d _ZGVeN8v_##F(__m512d);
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
__m512d _ZGVeN8vv_pow(__m512d, __m512d);
__m512d _ZGVeN8vv_atan2(__m512d, __m512d);
}

namespace {

constexpr uint64_t W = 8;

template <__m512d (*F)(__m512d)>
void span1(double* out, const double* x, uint64_t n) {
  uint64_t i = 0;
  for (; i + W <= n; i += W) _mm512_storeu_pd(out + i, F(_mm512_loadu_pd(x + i)));
  if (i == n) return;
  // the last elements padded with zeros, whose results are dropped
  double in[W] = {0, 0, 0, 0, 0, 0, 0, 0}, r[W];
  for (uint64_t k = 0; i + k < n; ++k) in[k] = x[i + k];
  _mm512_storeu_pd(r, F(_mm512_loadu_pd(in)));
  for (uint64_t k = 0; i + k < n; ++k) out[i + k] = r[k];
}

inline __m512d load(const double* p, uint64_t step, uint64_t i) {
  return step ? _mm512_loadu_pd(p + i) : _mm512_set1_pd(*p);
}

template <__m512d (*F)(__m512d, __m512d)>
void span2(double* out, const double* x, uint64_t xs, const double* y, uint64_t ys, uint64_t n) {
  uint64_t i = 0;
  for (; i + W <= n; i += W) _mm512_storeu_pd(out + i, F(load(x, xs, i), load(y, ys, i)));
  if (i == n) return;
  double a[W] = {0, 0, 0, 0, 0, 0, 0, 0}, b[W] = {0, 0, 0, 0, 0, 0, 0, 0}, r[W];
  for (uint64_t k = 0; i + k < n; ++k) {
    a[k] = x[(i + k) * xs];
    b[k] = y[(i + k) * ys];
  }
  _mm512_storeu_pd(r, F(_mm512_loadu_pd(a), _mm512_loadu_pd(b)));
  for (uint64_t k = 0; i + k < n; ++k) out[i + k] = r[k];
}

const t_vmath_kernels s_avx512 = {
    (int)W,
    {span1<_ZGVeN8v_sin>, span1<_ZGVeN8v_cos>, span1<_ZGVeN8v_tan>, span1<_ZGVeN8v_asin>, span1<_ZGVeN8v_acos>,
     span1<_ZGVeN8v_atan>, span1<_ZGVeN8v_sinh>, span1<_ZGVeN8v_cosh>, span1<_ZGVeN8v_tanh>, span1<_ZGVeN8v_asinh>,
     span1<_ZGVeN8v_acosh>, span1<_ZGVeN8v_atanh>, span1<_ZGVeN8v_exp>, span1<_ZGVeN8v_log>, span1<_ZGVeN8v_log10>,
     span1<_ZGVeN8v_erf>, span1<_ZGVeN8v_erfc>},
    {span2<_ZGVeN8vv_pow>, span2<_ZGVeN8vv_atan2>}};

}  // namespace

const t_vmath_kernels* zlk_vmath_avx512_kernels() { return &s_avx512; }
#else
const t_vmath_kernels* zlk_vmath_avx512_kernels() { return nullptr; }
#endif
