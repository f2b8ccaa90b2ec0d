// The vector kernels on AVX-512: eight doubles a call of glibc's vector
// library, whose entries vecnum_vmath.cpp looks up once it is loaded.
// Compiled for those instructions (kernel/CMakeLists.txt): what it includes of
// its own has internal linkage, so no other file can take it.
#include <immintrin.h>
#include <cstdint>
#include "numeric/vectors/vecnum_vmath.h"

#if defined(ZELK_HAVE_MVEC) && defined(__AVX512F__)
#define ZLK_V __m512d
#define ZLK_W 8
#define ZLK_LOADU(p) _mm512_loadu_pd(p)
#define ZLK_STOREU(p, v) _mm512_storeu_pd(p, v)
#define ZLK_SET1(x) _mm512_set1_pd(x)
#define ZLK_KERNELS s_avx512
#define ZLK_KERNELS_TAKE take_avx512
#include "numeric/vectors/vecnum_vmath_spans.h"

const char* zlk_vmath_avx512_prefix(int args) { return args == 1 ? "_ZGVeN8v_" : "_ZGVeN8vv_"; }
const t_vmath_kernels* zlk_vmath_avx512_kernels(void* const* entries) { return take_avx512(entries); }
#else
const char* zlk_vmath_avx512_prefix(int) { return nullptr; }
const t_vmath_kernels* zlk_vmath_avx512_kernels(void* const*) { return nullptr; }
#endif
