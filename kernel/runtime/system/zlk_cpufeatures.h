// The instruction sets the processor offers, as the C library's loader found
// them when the process started.
#pragma once

enum class t_zlk_cpufeature { avx2, fma, avx512f, avx512dq, avx512vl, cmpxchg16b };

// The loader's answers, copied once when the kernel's code is loaded: a kernel
// that picks its loop at every call tests a byte, with no call and no guard.
// Asking the processor again (its cpuid instruction, which each compiler check
// runs) would trap to the hypervisor on a virtual machine, a few microseconds
// a question.
struct t_zlk_cpufeatures {
  bool avx2, fma, avx512f, avx512dq, avx512vl, cmpxchg16b;
};
extern const t_zlk_cpufeatures g_zlk_cpufeatures;

// True when the processor has the feature and the system keeps its registers
// (for the vector units).
inline bool zlk_cpu_has(t_zlk_cpufeature f) {
  switch (f) {
    case t_zlk_cpufeature::avx2: return g_zlk_cpufeatures.avx2;
    case t_zlk_cpufeature::fma: return g_zlk_cpufeatures.fma;
    case t_zlk_cpufeature::avx512f: return g_zlk_cpufeatures.avx512f;
    case t_zlk_cpufeature::avx512dq: return g_zlk_cpufeatures.avx512dq;
    case t_zlk_cpufeature::avx512vl: return g_zlk_cpufeatures.avx512vl;
    case t_zlk_cpufeature::cmpxchg16b: return g_zlk_cpufeatures.cmpxchg16b;
  }
  return false;
}
