// The vector kernels on AVX2 with FMA: four doubles a call of glibc's vector
// library. Compiled for those instructions (kernel/CMakeLists.txt), so this
// file includes no header with inline code that another file could share.
#include <immintrin.h>
#include <cstdint>
#include "numeric/vectors/vecnum_vmath.h"

#if defined(ZELK_HAVE_MVEC) && defined(__AVX2__) && defined(__FMA__)
extern "C" {
#define ZLK_VMATH_DECL1(F) __m256d _ZGVdN4v_##F(__m256d);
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
__m256d _ZGVdN4vv_pow(__m256d, __m256d);
__m256d _ZGVdN4vv_atan2(__m256d, __m256d);
}

namespace {

constexpr uint64_t W = 4;

template <__m256d (*F)(__m256d)>
void span1(double* out, const double* x, uint64_t n) {
  uint64_t i = 0;
  for (; i + W <= n; i += W) _mm256_storeu_pd(out + i, F(_mm256_loadu_pd(x + i)));
  if (i == n) return;
  // the last elements padded with zeros, whose results are dropped
  double in[W] = {0, 0, 0, 0}, r[W];
  for (uint64_t k = 0; i + k < n; ++k) in[k] = x[i + k];
  _mm256_storeu_pd(r, F(_mm256_loadu_pd(in)));
  for (uint64_t k = 0; i + k < n; ++k) out[i + k] = r[k];
}

inline __m256d load(const double* p, uint64_t step, uint64_t i) {
  return step ? _mm256_loadu_pd(p + i) : _mm256_set1_pd(*p);
}

template <__m256d (*F)(__m256d, __m256d)>
void span2(double* out, const double* x, uint64_t xs, const double* y, uint64_t ys, uint64_t n) {
  uint64_t i = 0;
  for (; i + W <= n; i += W) _mm256_storeu_pd(out + i, F(load(x, xs, i), load(y, ys, i)));
  if (i == n) return;
  double a[W] = {0, 0, 0, 0}, b[W] = {0, 0, 0, 0}, r[W];
  for (uint64_t k = 0; i + k < n; ++k) {
    a[k] = x[(i + k) * xs];
    b[k] = y[(i + k) * ys];
  }
  _mm256_storeu_pd(r, F(_mm256_loadu_pd(a), _mm256_loadu_pd(b)));
  for (uint64_t k = 0; i + k < n; ++k) out[i + k] = r[k];
}

const t_vmath_kernels s_avx2 = {
    (int)W,
    {span1<_ZGVdN4v_sin>, span1<_ZGVdN4v_cos>, span1<_ZGVdN4v_tan>, span1<_ZGVdN4v_asin>, span1<_ZGVdN4v_acos>,
     span1<_ZGVdN4v_atan>, span1<_ZGVdN4v_sinh>, span1<_ZGVdN4v_cosh>, span1<_ZGVdN4v_tanh>, span1<_ZGVdN4v_asinh>,
     span1<_ZGVdN4v_acosh>, span1<_ZGVdN4v_atanh>, span1<_ZGVdN4v_exp>, span1<_ZGVdN4v_log>, span1<_ZGVdN4v_log10>,
     span1<_ZGVdN4v_erf>, span1<_ZGVdN4v_erfc>},
    {span2<_ZGVdN4vv_pow>, span2<_ZGVdN4vv_atan2>}};

}  // namespace

const t_vmath_kernels* zlk_vmath_avx2_kernels() { return &s_avx2; }
#else
const t_vmath_kernels* zlk_vmath_avx2_kernels() { return nullptr; }
#endif
