#include "numbers/rows/dbl_fftown.h"
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <immintrin.h>
#include "runtime/system/system.h"

// Its own namespace, not a file-local one: builds that compile a folder's
// sources as one unit meet no clash of names.
namespace dbl_fftown_detail {

// Blocks of the two-level turns: e^(-i(a B + b) pi/N) from the turns of a B and
// of b, each within an ulp, joined in doubles (two ulps at most), a
// thirtieth of the sines a table of every angle would take.
constexpr int64_t kTurnBlock = 64;

// The turn e^(-i pi k/N) for 0 <= k < N from those up to N/2: past N/2 the
// one of k - N/2 turned by -i.
inline void turn1(const double* tw, int64_t N, int64_t k, double& r, double& i) {
  if (2 * k > N) {
    const int64_t j = k - N / 2;
    r = tw[2 * j + 1], i = -tw[2 * j];
  } else {
    r = tw[2 * k], i = tw[2 * k + 1];
  }
}
// The same for 0 <= k < 2N: past N the negated one of k - N.
inline void turn(const double* tw, int64_t N, int64_t k, double& r, double& i) {
  const bool neg = k >= N;
  turn1(tw, N, neg ? k - N : k, r, i);
  if (neg) r = -r, i = -i;
}

__attribute__((target("avx2"))) inline __m256d cmul(__m256d a, __m256d w) {
  const __m256d wr = _mm256_movedup_pd(w), wi = _mm256_permute_pd(w, 0xf);
  return _mm256_addsub_pd(_mm256_mul_pd(a, wr), _mm256_mul_pd(_mm256_permute_pd(a, 0x5), wi));
}
__attribute__((target("avx2"))) inline __m128d cmul(__m128d a, __m128d w) {
  const __m128d wr = _mm_movedup_pd(w), wi = _mm_unpackhi_pd(w, w);
  return _mm_addsub_pd(_mm_mul_pd(a, wr), _mm_mul_pd(_mm_shuffle_pd(a, a, 1), wi));
}

// Stockham's stages, which sort as they go: each reads the values of stride
// s in blocks of n from x and writes them to y, the last one (its block the
// radix, no turns) in place into out. Radix 4 while n allows, then 2, then
// 3 or 5. Two values of a block at a time where the stride is even.
struct t_stages {
  const double* tw;
  int64_t N;
  bool backward;
  __attribute__((target("avx2"))) void radix4(const double* x, double* y, int64_t n, int64_t s) const {
    // i v is (-v.im, v.re): the halves swapped, the real one negated (the
    // imaginary one backward, for -i v)
    const __m256d jneg = backward ? _mm256_set_pd(-0.0, 0.0, -0.0, 0.0) : _mm256_set_pd(0.0, -0.0, 0.0, -0.0);
    const __m128d jneg1 = _mm256_castpd256_pd128(jneg);
    const __m128d conj1 = backward ? _mm_set_pd(-0.0, 0.0) : _mm_setzero_pd();
    const int64_t n1 = n / 4, step = 2 * N / n;
    for (int64_t p = 0; p < n1; ++p) {
      // the first turn below a quarter, the second below a half
      double w[6];
      w[0] = tw[2 * p * step], w[1] = tw[2 * p * step + 1];
      turn1(tw, N, 2 * p * step, w[2], w[3]);
      turn(tw, N, 3 * p * step, w[4], w[5]);
      const __m128d w1 = _mm_xor_pd(_mm_loadu_pd(w), conj1), w2 = _mm_xor_pd(_mm_loadu_pd(w + 2), conj1),
                    w3 = _mm_xor_pd(_mm_loadu_pd(w + 4), conj1);
      const double* a = x + 2 * s * p;
      const double* b = a + 2 * s * n1;
      const double* c = b + 2 * s * n1;
      const double* d = c + 2 * s * n1;
      double* o = y + 2 * s * 4 * p;
      if (s & 1) {
        for (int64_t q = 0; q < s; ++q) {
          const __m128d va = _mm_loadu_pd(a + 2 * q), vb = _mm_loadu_pd(b + 2 * q);
          const __m128d vc = _mm_loadu_pd(c + 2 * q), vd = _mm_loadu_pd(d + 2 * q);
          const __m128d apc = _mm_add_pd(va, vc), amc = _mm_sub_pd(va, vc), bpd = _mm_add_pd(vb, vd);
          const __m128d bmd = _mm_sub_pd(vb, vd), j = _mm_xor_pd(_mm_shuffle_pd(bmd, bmd, 1), jneg1);
          _mm_storeu_pd(o + 2 * q, _mm_add_pd(apc, bpd));
          _mm_storeu_pd(o + 2 * (q + s), cmul(_mm_sub_pd(amc, j), w1));
          _mm_storeu_pd(o + 2 * (q + 2 * s), cmul(_mm_sub_pd(apc, bpd), w2));
          _mm_storeu_pd(o + 2 * (q + 3 * s), cmul(_mm_add_pd(amc, j), w3));
        }
        continue;
      }
      const __m256d v1 = _mm256_broadcast_pd(&w1), v2 = _mm256_broadcast_pd(&w2), v3 = _mm256_broadcast_pd(&w3);
      for (int64_t q = 0; q < s; q += 2) {
        const __m256d va = _mm256_loadu_pd(a + 2 * q), vb = _mm256_loadu_pd(b + 2 * q);
        const __m256d vc = _mm256_loadu_pd(c + 2 * q), vd = _mm256_loadu_pd(d + 2 * q);
        const __m256d apc = _mm256_add_pd(va, vc), amc = _mm256_sub_pd(va, vc), bpd = _mm256_add_pd(vb, vd);
        const __m256d bmd = _mm256_sub_pd(vb, vd), j = _mm256_xor_pd(_mm256_permute_pd(bmd, 0x5), jneg);
        _mm256_storeu_pd(o + 2 * q, _mm256_add_pd(apc, bpd));
        _mm256_storeu_pd(o + 2 * (q + s), cmul(_mm256_sub_pd(amc, j), v1));
        _mm256_storeu_pd(o + 2 * (q + 2 * s), cmul(_mm256_sub_pd(apc, bpd), v2));
        _mm256_storeu_pd(o + 2 * (q + 3 * s), cmul(_mm256_add_pd(amc, j), v3));
      }
    }
  }
  __attribute__((target("avx2"))) void radix2(const double* x, double* y, int64_t n, int64_t s) const {
    const __m128d conj1 = backward ? _mm_set_pd(-0.0, 0.0) : _mm_setzero_pd();
    const int64_t n1 = n / 2, step = 2 * N / n;
    for (int64_t p = 0; p < n1; ++p) {
      double w[2];
      turn1(tw, N, p * step, w[0], w[1]);
      const __m128d w1 = _mm_xor_pd(_mm_loadu_pd(w), conj1);
      const __m256d v1 = _mm256_broadcast_pd(&w1);
      const double* a = x + 2 * s * p;
      const double* b = a + 2 * s * n1;
      double* o = y + 2 * s * 2 * p;
      int64_t q = 0;
      for (; q + 2 <= s; q += 2) {
        const __m256d va = _mm256_loadu_pd(a + 2 * q), vb = _mm256_loadu_pd(b + 2 * q);
        _mm256_storeu_pd(o + 2 * q, _mm256_add_pd(va, vb));
        _mm256_storeu_pd(o + 2 * (q + s), cmul(_mm256_sub_pd(va, vb), v1));
      }
      for (; q < s; ++q) {
        const __m128d va = _mm_loadu_pd(a + 2 * q), vb = _mm_loadu_pd(b + 2 * q);
        _mm_storeu_pd(o + 2 * q, _mm_add_pd(va, vb));
        _mm_storeu_pd(o + 2 * (q + s), cmul(_mm_sub_pd(va, vb), w1));
      }
    }
  }
  // the last stage of radix R = n: no turns, in place allowed
  template <int R>
  __attribute__((target("avx2"))) void radixodd(const double* x, double* y, int64_t s) const {
    // the R-th roots e^(-2 pi i j/R) (conjugated backward), as (re, re) and (-im, im)
    __m256d cr[R], ci[R];
    for (int j = 0; j < R; ++j) {
      const long double t = 2 * 3.141592653589793238462643383279502884L * j / R;
      const double c = (double)cosl(t), sn = (backward ? 1.0 : -1.0) * (double)sinl(t);
      cr[j] = _mm256_set1_pd(c), ci[j] = _mm256_set_pd(sn, -sn, sn, -sn);
    }
    int64_t q = 0;
    for (; q + 2 <= s; q += 2) {
      __m256d a[R];
      for (int t = 0; t < R; ++t) a[t] = _mm256_loadu_pd(x + 2 * (q + s * t));
      for (int u = 0; u < R; ++u) {
        __m256d v = a[0];
        for (int t = 1; t < R; ++t) {
          const int j = t * u % R;
          v = _mm256_add_pd(v, _mm256_add_pd(_mm256_mul_pd(a[t], cr[j]),
                                             _mm256_mul_pd(_mm256_permute_pd(a[t], 0x5), ci[j])));
        }
        _mm256_storeu_pd(y + 2 * (q + s * u), v);
      }
    }
    for (; q < s; ++q) {
      __m128d a[R];
      for (int t = 0; t < R; ++t) a[t] = _mm_loadu_pd(x + 2 * (q + s * t));
      for (int u = 0; u < R; ++u) {
        __m128d v = a[0];
        for (int t = 1; t < R; ++t) {
          const int j = t * u % R;
          v = _mm_add_pd(v, _mm_add_pd(_mm_mul_pd(a[t], _mm256_castpd256_pd128(cr[j])),
                                       _mm_mul_pd(_mm_shuffle_pd(a[t], a[t], 1), _mm256_castpd256_pd128(ci[j]))));
        }
        _mm_storeu_pd(y + 2 * (q + s * u), v);
      }
    }
  }
};

}  // namespace dbl_fftown_detail

int64_t zlk_fftown_length(int64_t m) {
  int64_t best = INT64_MAX;
  for (int64_t c : {1, 3, 5}) {
    int64_t n = 8 * c;
    while (n < m) n *= 2;
    best = std::min(best, n);
  }
  return best;
}

void zlk_fftown_turns(double* tw, int64_t N) {
  using namespace dbl_fftown_detail;
  const double pi = 3.141592653589793;
  // up to an eighth of a turn directly (k <= N/4), the rest to a quarter
  // turn (N/2) by symmetry: the sine and cosine of pi/2 - t swapped
  const int64_t q = N / 4;
  double lc[kTurnBlock], ls[kTurnBlock];
  for (int64_t b = 0; b < kTurnBlock && b <= q; ++b) sincos(pi * (double)b / (double)N, &ls[b], &lc[b]);
  for (int64_t a = 0; a * kTurnBlock <= q; ++a) {
    double hs, hc;
    sincos(pi * (double)(a * kTurnBlock) / (double)N, &hs, &hc);
    for (int64_t b = 0; b < kTurnBlock && a * kTurnBlock + b <= q; ++b) {
      const int64_t k = a * kTurnBlock + b;
      const double c = hc * lc[b] - hs * ls[b], sn = hs * lc[b] + hc * ls[b];
      tw[2 * k] = c, tw[2 * k + 1] = -sn;
      if (N / 2 - k > q) tw[2 * (N / 2 - k)] = sn, tw[2 * (N / 2 - k) + 1] = -c;
    }
  }
}

void zlk_fftown(double* in, double* out, int64_t N, const double* tw, bool backward) {
  using namespace dbl_fftown_detail;
  const t_stages st{tw, N, backward};
  double *x = in, *y = out;
  int64_t n = N, s = 1;
  // each stage x to y, the last one (n its radix) into out
  for (; n % 4 == 0; n /= 4, s *= 4, std::swap(x, y)) st.radix4(x, n == 4 ? out : y, n, s);
  if (n % 2 == 0) st.radix2(x, n == 2 ? out : y, n, s), n /= 2, s *= 2, std::swap(x, y);
  if (n == 3) st.radixodd<3>(x, out, s);
  else if (n == 5) st.radixodd<5>(x, out, s);
}

bool zlk_fftown_available() { return zlk_cpu_has(t_zlk_cpufeature::avx2); }
