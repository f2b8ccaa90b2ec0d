#include "blocks/homog/hmul_ranks.h"
#include <algorithm>
#include <cmath>
#include "runtime/system/system.h"

bool g_zlk_hmul_ranks = true;

bool t_hranks::takes(int nvar, int hi) {
  const int m = nvar - 1;
  if (m < kLeast || m > kMost || hi < 0) return false;
  // a few arrays: past a million counts the tables (two variables need none)
  const uint64_t side = (uint64_t)hi + 1;
  return m == 1 || (uint64_t)m * side * side <= (uint64_t(1) << 20);
}

bool t_hranks::make(int nvar, int hi) {
  if (!takes(nvar, hi)) return false;
  m_m = nvar - 1;
  m_side = (size_t)hi + 1;
  if (m_m == 1) {
    // the rank is the first exponent: no counts
    m_before.clear();
    return true;
  }
  m_before.assign((size_t)m_m * m_side * m_side, 0);
  // N[r]: the monomials of k free exponents of degree at most r, k from 0
  // (the counts past 32 bits belong to no degree whose block can be made)
  std::vector<uint64_t> N(m_side, 1), next(m_side);
  constexpr uint64_t kTop = UINT32_MAX;
  for (int k = 0; k < m_m; ++k) {
    for (size_t r = 0; r < m_side; ++r) {
      uint32_t* row = &m_before[((size_t)k * m_side + r) * m_side];
      uint64_t sum = 0;
      for (size_t v = 1; v <= r; ++v) {
        sum = std::min(kTop, sum + N[r - (v - 1)]);
        row[v] = (uint32_t)sum;
      }
    }
    uint64_t acc = 0;
    for (size_t r = 0; r < m_side; ++r) next[r] = acc = std::min(kTop, acc + N[r]);
    N.swap(next);
  }
  return true;
}

// No fused multiply-add here: the AVX2 target leaves FMA out and the file is
// built without contraction, so each sum of doubles is rounded after the
// product and after the sum, as the tables' element step rounds it.
namespace {
// (one step type per target, so that each has loops of its own, all inlined)
template <int>
struct t_dblstep {
  void operator()(double& r, double a, double b) const { r = r + a * b; }
};
void dbl_plain(double* r, const t_hranks& k, const double* x, int p, const double* y, int q, bool zeros) {
  t_dblstep<0> step;
  k.mul(r, x, p, y, q, step, zeros);
}
__attribute__((target("avx2"), flatten)) void dbl_avx2(double* r, const t_hranks& k, const double* x, int p,
                                                       const double* y, int q, bool zeros) {
  t_dblstep<1> step;
  k.mul(r, x, p, y, q, step, zeros);
}
void grid_plain(double* r, const double* x, int u1, int v1, const double* y, int u2, int v2, bool zeros) {
  t_dblstep<0> step;
  t_hdalgrid::mul(r, x, u1, v1, y, u2, v2, step, zeros);
}
__attribute__((target("avx2"), flatten)) void grid_avx2(double* r, const double* x, int u1, int v1, const double* y,
                                                        int u2, int v2, bool zeros) {
  t_dblstep<1> step;
  t_hdalgrid::mul(r, x, u1, v1, y, u2, v2, step, zeros);
}
}  // namespace

void hdalgrid_mul(double* r, const double* x, int u1, int v1, const double* y, int u2, int v2, bool zeros) {
  if (zlk_cpu_has(t_zlk_cpufeature::avx2)) grid_avx2(r, x, u1, v1, y, u2, v2, zeros);
  else grid_plain(r, x, u1, v1, y, u2, v2, zeros);
}

void hranks_mul(double* r, const t_hranks& k, const double* x, int p, const double* y, int q, bool zeros) {
  if (zlk_cpu_has(t_zlk_cpufeature::avx2)) dbl_avx2(r, k, x, p, y, q, zeros);
  else dbl_plain(r, k, x, p, y, q, zeros);
}

bool hranks_finite(const double* v, int n) {
  for (int k = 0; k < n; ++k)
    if (!std::isfinite(v[k])) return false;
  return true;
}
bool hranks_nominuszero(const double* v, int n) {
  for (int k = 0; k < n; ++k)
    if (v[k] == 0 && std::signbit(v[k])) return false;
  return true;
}
