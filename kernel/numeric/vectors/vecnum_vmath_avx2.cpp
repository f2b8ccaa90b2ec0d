// The vector kernels on AVX2 with FMA: four doubles a call of glibc's vector
// library. Compiled for those instructions (kernel/CMakeLists.txt): what it
// includes of its own has internal linkage, so no other file can take it.
#include <immintrin.h>
#include <cstdint>
#include "numeric/vectors/vecnum_vmath.h"

#if defined(ZELK_HAVE_MVEC) && defined(__AVX2__) && defined(__FMA__)
#define ZLK_V __m256d
#define ZLK_W 4
#define ZLK_LOADU(p) _mm256_loadu_pd(p)
#define ZLK_STOREU(p, v) _mm256_storeu_pd(p, v)
#define ZLK_SET1(x) _mm256_set1_pd(x)
#define ZLK_F1(F) _ZGVdN4v_##F
#define ZLK_F2(F) _ZGVdN4vv_##F
#define ZLK_KERNELS s_avx2
#include "numeric/vectors/vecnum_vmath_spans.h"

const t_vmath_kernels* zlk_vmath_avx2_kernels() { return &s_avx2; }
#else
const t_vmath_kernels* zlk_vmath_avx2_kernels() { return nullptr; }
#endif
