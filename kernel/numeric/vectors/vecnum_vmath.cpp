#include "numeric/vectors/vecnum_vmath.h"
#include <atomic>
#include <cmath>
#include "numeric/vectors/vecnum_blocks.h"

namespace {

// The C library's functions, one element at a time: the path of a processor
// without the vector units, and the reference the vector kernels are held to.
template <double (*F)(double)>
void scalar1(double* out, const double* x, uint64_t n) {
  for (uint64_t i = 0; i < n; ++i) out[i] = F(x[i]);
}
template <double (*F)(double, double)>
void scalar2(double* out, const double* x, uint64_t xs, const double* y, uint64_t ys, uint64_t n) {
  for (uint64_t i = 0; i < n; ++i) out[i] = F(x[i * xs], y[i * ys]);
}

#define ZLK_VMATH_LIB1(F) \
  double lib_##F(double x) { return std::F(x); }
ZLK_VMATH_LIB1(sin)
ZLK_VMATH_LIB1(cos)
ZLK_VMATH_LIB1(tan)
ZLK_VMATH_LIB1(asin)
ZLK_VMATH_LIB1(acos)
ZLK_VMATH_LIB1(atan)
ZLK_VMATH_LIB1(sinh)
ZLK_VMATH_LIB1(cosh)
ZLK_VMATH_LIB1(tanh)
ZLK_VMATH_LIB1(asinh)
ZLK_VMATH_LIB1(acosh)
ZLK_VMATH_LIB1(atanh)
ZLK_VMATH_LIB1(exp)
ZLK_VMATH_LIB1(log)
ZLK_VMATH_LIB1(log10)
ZLK_VMATH_LIB1(erf)
ZLK_VMATH_LIB1(erfc)
#undef ZLK_VMATH_LIB1
double lib_pow(double x, double y) { return std::pow(x, y); }
double lib_atan2(double x, double y) { return std::atan2(x, y); }

const t_vmath_kernels s_scalar = {
    1,
    {scalar1<lib_sin>, scalar1<lib_cos>, scalar1<lib_tan>, scalar1<lib_asin>, scalar1<lib_acos>, scalar1<lib_atan>,
     scalar1<lib_sinh>, scalar1<lib_cosh>, scalar1<lib_tanh>, scalar1<lib_asinh>, scalar1<lib_acosh>,
     scalar1<lib_atanh>, scalar1<lib_exp>, scalar1<lib_log>, scalar1<lib_log10>, scalar1<lib_erf>, scalar1<lib_erfc>},
    {scalar2<lib_pow>, scalar2<lib_atan2>}};

// The widest kernels the processor runs, at most lanes wide (0: no limit).
// The vector kernels' sources are compiled for their instructions: they are
// reached only once the processor is known to have them.
const t_vmath_kernels* widest(int lanes) {
  __builtin_cpu_init();
  if (lanes == 0 || lanes >= 8)
    if (__builtin_cpu_supports("avx512f"))
      if (const t_vmath_kernels* k = zlk_vmath_avx512_kernels()) return k;
  if (lanes == 0 || lanes >= 4)
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
      if (const t_vmath_kernels* k = zlk_vmath_avx2_kernels()) return k;
  return &s_scalar;
}

std::atomic<const t_vmath_kernels*> g_kernels{nullptr};

const t_vmath_kernels* kernels() {
  const t_vmath_kernels* k = g_kernels.load(std::memory_order_acquire);
  if (k) return k;
  // every thread that gets here chooses the same
  k = widest(0);
  g_kernels.store(k, std::memory_order_release);
  return k;
}

}  // namespace

void zlk_vmath_dbl(t_vmath_fn f, double* out, const double* x, uint64_t n) {
  auto* span = (n < ZLK_VMATH_MIN ? &s_scalar : kernels())->f1[f];
  auto block = [span, out, x](uint64_t b, uint64_t e) { span(out + b, x + b, e - b); };
  zlk_vecnum_blocks(n, block);
}

void zlk_vmath2_dbl(t_vmath_fn2 f, double* out, const double* x, uint64_t xstep, const double* y, uint64_t ystep,
                    uint64_t n) {
  auto* span = (n < ZLK_VMATH_MIN ? &s_scalar : kernels())->f2[f];
  auto block = [=](uint64_t b, uint64_t e) { span(out + b, x + b * xstep, xstep, y + b * ystep, ystep, e - b); };
  zlk_vecnum_blocks(n, block);
}

int zlk_vmath_lanes() { return kernels()->lanes; }

int zlk_vmath_uselanes(int lanes) {
  const t_vmath_kernels* k = widest(lanes < 0 ? 0 : lanes);
  g_kernels.store(k, std::memory_order_release);
  return k->lanes;
}
