// Powers of evaluation points modulo a prime, in Montgomery form: computed on
// the spot, or read from a table of the small points that worker threads
// share read-only.
#pragma once
#include <cstdlib>
#include "algebra/simodp/modscalar1.h"
#include "runtime/system/system.h"

// dst[0..k] = a^0 .. a^k for the ordinary value a; only dst[0] when k <= 0.
template <class T, class S>
inline void precompute_modpow(T* dst, T a, int k, S mod) {
  dst[0] = mod.one();
  if (k < 1) return;
  dst[1] = mod.from_ext(a);
  for (int i = 2; i <= k; ++i) dst[i] = modmul(dst[i - 1], dst[1], mod);
}

template <class T, class S>
class t_precomputepoint {
 public:
  t_precomputepoint() {}
  t_precomputepoint(const t_precomputepoint&) = delete;
  t_precomputepoint& operator=(const t_precomputepoint&) = delete;
  ~t_precomputepoint() { free(m_table); }

  // The rows of the points 0..a, powers 0..b each. False, with an empty
  // table, when the table cannot be had.
  bool precompute_multiplepoints(int a, int b, S mod) {
    free(m_table);
    m_table = nullptr;
    m_npoints = m_npowers = 0;
    if (a < 0 || b < 0) return false;
    const unsigned long long n = ((unsigned long long)a + 1) * ((unsigned long long)b + 1);
    if (n > (1ull << 40) / sizeof(T)) return false;
    m_table = static_cast<T*>(zlk_trycalloc(n, sizeof(T)));
    if (!m_table) return false;
    m_npoints = a + 1;
    m_npowers = b + 1;
    for (int r = 0; r <= a; ++r) precompute_modpow(m_table + (unsigned long long)r * m_npowers, (T)r, b, mod);
    return true;
  }
  // dst[0..k] = point^0 .. point^k: from the point's row, continued by
  // products when k passes it; a point past the table is computed.
  void getpow(T* dst, T point, int k, S mod) const {
    if ((unsigned long long)point >= (unsigned long long)m_npoints) {
      precompute_modpow(dst, point, k, mod);
      return;
    }
    const T* row = m_table + (unsigned long long)point * m_npowers;
    if (k < m_npowers) {
      for (int i = 0; i <= k; ++i) dst[i] = row[i];
      return;
    }
    for (int i = 0; i < m_npowers; ++i) dst[i] = row[i];
    const T pm = mod.from_ext(point);
    for (int i = m_npowers; i <= k; ++i) dst[i] = modmul(dst[i - 1], pm, mod);
  }
  int getnpoints() const { return m_npoints; }
  int getnpowers() const { return m_npowers; }

 private:
  int m_npoints = 0, m_npowers = 0;
  T* m_table = nullptr;
};
