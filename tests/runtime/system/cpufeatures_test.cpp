#include <gtest/gtest.h>
#include "runtime/system/zlk_cpufeatures.h"
#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace {

#if defined(__x86_64__)
// The loader's answers are the processor's own, feature by feature: a feature
// read from the wrong word or bit would send a kernel to units the processor
// lacks, or keep it from those it has.
TEST(CpuFeatures, LoaderAnswersAsTheProcessor) {
  unsigned a = 0, b = 0, c = 0, d = 0;
  ASSERT_TRUE(__get_cpuid(1, &a, &b, &c, &d));
  const struct {
    t_zlk_cpufeature f;
    bool processor;
    const char* name;
  } cases[] = {
      {t_zlk_cpufeature::avx2, __builtin_cpu_supports("avx2") != 0, "avx2"},
      {t_zlk_cpufeature::fma, __builtin_cpu_supports("fma") != 0, "fma"},
      {t_zlk_cpufeature::avx512f, __builtin_cpu_supports("avx512f") != 0, "avx512f"},
      {t_zlk_cpufeature::avx512dq, __builtin_cpu_supports("avx512dq") != 0, "avx512dq"},
      {t_zlk_cpufeature::avx512vl, __builtin_cpu_supports("avx512vl") != 0, "avx512vl"},
      {t_zlk_cpufeature::cmpxchg16b, (c & bit_CMPXCHG16B) != 0, "cmpxchg16b"},
  };
  for (const auto& k : cases) EXPECT_EQ(zlk_cpu_has(k.f), k.processor) << k.name;
}
#endif

}  // namespace
