// The Fourier-block products of doubles: the run step, and the loops of two
// variables (blocks/fourier/cfmul_kernel.h).
#include <algorithm>
#include <cstdint>
#include "blocks/fourier/cfmul_kernel.h"
#include "runtime/system/system.h"

// No fused multiply-add in any loop here: the AVX2 target leaves FMA out (and
// the file is built without contraction), so each element is rounded after
// the product and after the sum, as the element step rounds it.
namespace {
template <int>
inline void axpy(double* __restrict r, double x, const double* __restrict b, int64_t n) {
  for (int64_t k = 0; k < n; ++k) r[k] = r[k] + x * b[k];
}
__attribute__((target("avx2"))) void axpy_avx2(double* r, double x, const double* b, int64_t n) {
  axpy<1>(r, x, b, n);
}
void axpy_plain(double* r, double x, const double* b, int64_t n) { axpy<0>(r, x, b, n); }
bool has_avx2() { return zlk_cpu_has(t_zlk_cpufeature::avx2); }

// The products of row i0 of a by row j0 of b into row i0 + j0 of the result,
// the elements of a in increasing order, each against the part of b's row
// that lands inside the result's box.
template <int V>
inline void rowpair(const t_cf_dbl2& p, int64_t i0, int64_t j0) {
  const int64_t wa = p.ua[1] - p.la[1] + 1, wb = p.ub[1] - p.lb[1] + 1, wr = p.ur[1] - p.lr[1] + 1;
  const double* arow = p.a + (i0 - p.la[0]) * wa;
  const double* brow = p.b + (j0 - p.lb[0]) * wb;
  double* rrow = p.r + (i0 + j0 - p.lr[0]) * wr;
  for (int64_t i1 = p.la[1]; i1 <= p.ua[1]; ++i1) {
    const double x = arow[i1 - p.la[1]];
    if (p.skip && x == 0) continue;
    const int64_t lo = std::max<int64_t>(p.lb[1], p.lr[1] - i1), hi = std::min<int64_t>(p.ub[1], p.ur[1] - i1);
    if (lo <= hi) axpy<V>(rrow + (i1 + lo - p.lr[1]), x, brow + (lo - p.lb[1]), hi - lo + 1);
  }
}

// Every row pair, or (one) those of result row d.
template <int V>
inline void pairs(const t_cf_dbl2& p, bool one, int64_t d) {
  for (int64_t i0 = p.la[0]; i0 <= p.ua[0]; ++i0) {
    int64_t lo = std::max<int64_t>(p.lb[0], p.lr[0] - i0), hi = std::min<int64_t>(p.ub[0], p.ur[0] - i0);
    if (one) lo = std::max(lo, d - i0), hi = std::min(hi, d - i0);
    for (int64_t j0 = lo; j0 <= hi; ++j0) rowpair<V>(p, i0, j0);
  }
}
__attribute__((target("avx2"))) void pairs_avx2(const t_cf_dbl2& p, bool one, int64_t d) { pairs<1>(p, one, d); }
void pairs_plain(const t_cf_dbl2& p, bool one, int64_t d) { pairs<0>(p, one, d); }
}  // namespace

void cf_axpy_run(double* r, double x, const double* b, int64_t n) {
  if (has_avx2()) axpy_avx2(r, x, b, n);
  else axpy_plain(r, x, b, n);
}

void cf_dbl2_rows(const t_cf_dbl2& p, bool one, int64_t d) {
  if (has_avx2()) pairs_avx2(p, one, d);
  else pairs_plain(p, one, d);
}
