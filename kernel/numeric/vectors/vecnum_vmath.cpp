#include "numeric/vectors/vecnum_vmath.h"
#include <atomic>
#include <cmath>
#include <string>
#include "numeric/vectors/vecnum_blocks.h"
#include "runtime/system/system.h"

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

const char* const s_names1[VMATH_COUNT] = {"sin",  "cos",   "tan",   "asin", "acos", "atan",
                                           "sinh", "cosh",  "tanh",  "asinh", "acosh", "atanh",
                                           "exp",  "log",   "log10", "erf",  "erfc"};
const char* const s_names2[VMATH_COUNT2] = {"pow", "atan2"};

bool has_avx512() { return zlk_cpu_has(t_zlk_cpufeature::avx512f); }
bool has_avx2() { return zlk_cpu_has(t_zlk_cpufeature::avx2) && zlk_cpu_has(t_zlk_cpufeature::fma); }

// The kernels of the instruction sets the processor has, over the library's
// entries (null where the build has none or the library lacks an entry).
struct t_mvec {
  const t_vmath_kernels* avx512;
  const t_vmath_kernels* avx2;
};
t_zlk_lazylib<t_mvec> s_mvec;

// unused where the build has no vector library
[[maybe_unused]] const t_vmath_kernels* take(void* h, const char* (*prefix)(int),
                                             const t_vmath_kernels* (*kernels)(void* const*), std::string& why) {
  if (!prefix(1)) return nullptr;
  constexpr int n = int(VMATH_COUNT) + int(VMATH_COUNT2);
  void* entries[n];
  for (int i = 0; i < n; ++i) {
    const std::string name = i < VMATH_COUNT ? std::string(prefix(1)) + s_names1[i]
                                             : std::string(prefix(2)) + s_names2[i - VMATH_COUNT];
    if (!zlk_lazylib_resolve(h, name.c_str(), entries[i], why)) return nullptr;
  }
  return kernels(entries);
}

// The library is loaded by the first long vector, not at start: a session that
// computes none does not map it. A source compiled for instructions the
// processor lacks is never entered, not even to take the entries.
const t_mvec* mvec() {
#ifdef ZELK_MVEC_LIBRARY
  return s_mvec.getonce([](t_mvec& m) {
    return zlk_lazylib_openorwarn(ZELK_MVEC_LIBRARY, [&](void* h, std::string& why) {
      m.avx512 = has_avx512() ? take(h, zlk_vmath_avx512_prefix, zlk_vmath_avx512_kernels, why) : nullptr;
      m.avx2 = has_avx2() ? take(h, zlk_vmath_avx2_prefix, zlk_vmath_avx2_kernels, why) : nullptr;
      return m.avx512 || m.avx2;
    });
  });
#else
  return nullptr;
#endif
}

// The widest kernels the processor runs, at most lanes wide (0: no limit).
const t_vmath_kernels* widest(int lanes) {
  const bool avx512 = (lanes == 0 || lanes >= 8) && has_avx512() && zlk_vmath_avx512_prefix(1);
  const bool avx2 = (lanes == 0 || lanes >= 4) && has_avx2() && zlk_vmath_avx2_prefix(1);
  const t_mvec* m = avx512 || avx2 ? mvec() : nullptr;
  if (m && avx512 && m->avx512) return m->avx512;
  if (m && avx2 && m->avx2) return m->avx2;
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
