/*
 * Fills the global feature record once, from the C library's loader where its header exists,
 * otherwise from the compiler's own check, and with all false on other platforms.
 */
#include "runtime/system/zlk_cpufeatures.h"

#if defined(__x86_64__) && defined(__has_include)
#if __has_include(<sys/platform/x86.h>)
#include <sys/platform/x86.h>
#define ZLK_LOADER_CPUFEATURES 1
#endif
#endif

namespace {
t_zlk_cpufeatures loader_answers() {
#if defined(ZLK_LOADER_CPUFEATURES)
  return {CPU_FEATURE_ACTIVE(AVX2),     CPU_FEATURE_ACTIVE(FMA),      CPU_FEATURE_ACTIVE(AVX512F),
          CPU_FEATURE_ACTIVE(AVX512DQ), CPU_FEATURE_ACTIVE(AVX512VL), CPU_FEATURE_PRESENT(CMPXCHG16B)};
#elif defined(__x86_64__) && defined(__GNUC__)
  __builtin_cpu_init();
  return {__builtin_cpu_supports("avx2") != 0,     __builtin_cpu_supports("fma") != 0,
          __builtin_cpu_supports("avx512f") != 0,  __builtin_cpu_supports("avx512dq") != 0,
          __builtin_cpu_supports("avx512vl") != 0, __builtin_cpu_supports("cmpxchg16b") != 0};
#else
  return {};
#endif
}
}  // namespace

// Set during static initialisation; an initialiser that runs earlier reads all false.
const t_zlk_cpufeatures g_zlk_cpufeatures = loader_answers();
