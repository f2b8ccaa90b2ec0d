// The vector kernels on AVX2 with FMA: four doubles a call of glibc's vector
// library, whose entries vecnum_vmath.cpp looks up once it is loaded.
// Compiled for those instructions (kernel/CMakeLists.txt): what it includes of
// its own has internal linkage, so no other file can take it.
#include <immintrin.h>
#include <cstdint>
#include "numeric/vectors/vecnum_vmath.h"

#if defined(ZELK_HAVE_MVEC) && defined(__AVX2__) && defined(__FMA__)
#define ZLK_V __m256d
#define ZLK_W 4
#define ZLK_LOADU(p) _mm256_loadu_pd(p)
#define ZLK_STOREU(p, v) _mm256_storeu_pd(p, v)
#define ZLK_SET1(x) _mm256_set1_pd(x)
#define ZLK_KERNELS s_avx2
#define ZLK_KERNELS_TAKE take_avx2
#include "numeric/vectors/vecnum_vmath_spans.h"

const char* zlk_vmath_avx2_prefix(int args) { return args == 1 ? "_ZGVdN4v_" : "_ZGVdN4vv_"; }
const t_vmath_kernels* zlk_vmath_avx2_kernels(void* const* entries) { return take_avx2(entries); }
#else
const char* zlk_vmath_avx2_prefix(int) { return nullptr; }
const t_vmath_kernels* zlk_vmath_avx2_kernels(void* const*) { return nullptr; }
#endif
