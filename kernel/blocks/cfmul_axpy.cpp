// The run step of the Fourier-block products of doubles (blocks/cfmul_kernel.h).
#include <cstdint>
#include "blocks/cfmul_kernel.h"

namespace {
// No fused multiply-add in either loop: the AVX2 target leaves FMA out (and
// the file is built without contraction), so each element is rounded after
// the product and after the sum, as the element step rounds it.
__attribute__((target("avx2"))) void axpy_avx2(double* __restrict r, double x, const double* __restrict b,
                                               int64_t n) {
  for (int64_t k = 0; k < n; ++k) r[k] = r[k] + x * b[k];
}
void axpy_plain(double* __restrict r, double x, const double* __restrict b, int64_t n) {
  for (int64_t k = 0; k < n; ++k) r[k] = r[k] + x * b[k];
}
}  // namespace

void cf_axpy_run(double* r, double x, const double* b, int64_t n) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) axpy_avx2(r, x, b, n);
  else axpy_plain(r, x, b, n);
}
