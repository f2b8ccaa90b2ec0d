// The spectrum of sampled vectors and its inverse, once over machine elements
// (complex doubles and complex quads, whose parts are doubles) and once over
// MPFR and MPC elements at the working precision, with the kernels of
// numeric/fft/fft.h on the work array (the machine kinds: the spectrum itself).
#include "numeric/vectors/vecnum_fft.h"
#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>
#include "numbers/modes/modes.h"
#include "numbers/common/common.h"
#include "numeric/fft/fft.h"
#include "numeric/vectors/vecnum_blocks.h"
#include "numeric/vectors/vecnumdbl.h"
#include "numeric/vectors/vecnummp.h"
#include "numeric/vectors/vecnum_vtable.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

static_assert(sizeof(__mpc_struct) == 2 * sizeof(__mpfr_struct), "an MPC value is its two MPFR parts");
static_assert(sizeof(complexe) == 2 * sizeof(double) && sizeof(zquad) == 2 * sizeof(double),
              "machine complex values are two doubles");

uint32_t fft2_puiss2(uint32_t n) { return std::bit_floor(n); }

void vecnum_fft_elts(complexe* x, uint64_t n, int sign) {
  (sign < 0 ? fft_dbl : ifft_dbl)((int)n, reinterpret_cast<double*>(x));
}
void vecnum_fft_elts(zquad* x, uint64_t n, int sign) {
  (sign < 0 ? fft_quad : ifft_quad)((int)n, reinterpret_cast<double*>(x));
}
void vecnum_fftn_elts(complexe* x, int ndim, const int* sizes, int sign) {
  (sign < 0 ? fftn_dbl : ifftn_dbl)(ndim, sizes, reinterpret_cast<double*>(x));
}
void vecnum_fftn_elts(zquad* x, int ndim, const int* sizes, int sign) {
  (sign < 0 ? fftn_quad : ifftn_quad)(ndim, sizes, reinterpret_cast<double*>(x));
}

namespace {

// pi at the working precision, for the time of a scope.
struct t_mppi {
  __mpfr_struct v;
  t_mppi() {
    allocate(&v);
    mpfr_const_pi(&v, MPFR_RNDN);
  }
  ~t_mppi() { mpfr_clear(&v); }
  t_mppi(const t_mppi&) = delete;
  t_mppi& operator=(const t_mppi&) = delete;
};

}  // namespace

void vecnum_fft_elts(__mpc_struct* x, uint64_t n, int sign) {
  t_mppi pi;
  fft_tmpl(reinterpret_cast<__mpfr_struct*>(x), (int)n, sign, pi.v);
}
void vecnum_fftn_elts(__mpc_struct* x, int ndim, const int* sizes, int sign) {
  t_mppi pi;
  fftn_tmpl(reinterpret_cast<__mpfr_struct*>(x), sizes, ndim, sign, pi.v);
}

namespace {

constexpr double PI_DBL = 3.141592653589793;
// Half the integral of exp(-1/(1-t^2)) over -1 .. 1: the bump window's mean is 1.
constexpr double BUMP_CE = 0.2219969080840397;
// Up to this power the cosine window's norm is its product of p factors; past
// it the product would take as many steps as the power and, in doubles, leave
// the range of the numbers, so the norm comes from its closed form.
constexpr int WINDOW_PRODUCT = 1000;

// The checks before anything is made: lengths, the transformed count M and the
// window. A window below -1 has no weights: it is refused rather than giving a
// spectrum of zeros as if it had succeeded.
// The error those checks give, 0 when there is none.
int fft2_shape(const t_vecnum* re, const t_vecnum* im, int window, uint32_t& n, uint32_t& m) {
  n = re->getSize();
  if (im->getSize() != n) return 143;
  if (n == 0) return 182;
  if (window < -1) return 770;
  m = fft2_puiss2(n);
  return 0;
}

bool fft2_check(t_cctx* ctx, const t_vecnum* re, const t_vecnum* im, int window, uint32_t& n, uint32_t& m) {
  const int err = fft2_shape(re, im, window, n, m);
  if (err == 770) return zlk_runerror(ctx, err, window), false;
  if (err) return zlk_runerror(ctx, err), false;
  if (m != n) zlk_runwarning(ctx, 20, (int)m);
  return true;
}

// The vectors of a forward transform, made after the checks: the weights over
// the n samples and the two results of m + 1 values; the MPFR kind has a work
// vector too, the machine kinds transform in the spectrum's own array. Only a
// count that fits no vector (error 375) makes nothing.
template <class Z, class R>
struct t_fft2vectors {
  static constexpr bool machine = !vnelt::live<typename Z::datatype>;
  uint32_t n = 0, m = 0;
  R* weights = nullptr;
  Z* work = nullptr;
  Z* s = nullptr;
  R* f = nullptr;
  // The machine results are written whole before they are read: made
  // without zeros, and no weights for the plain window, whose weight 1
  // changes no bit.
  // A machine result is written into the vector given for it (the target's
  // previous value) when it already has the result's count and alignment.
  bool make(t_cctx* ctx, const t_vecnum* re, const t_vecnum* im, int window, Z* into_s = nullptr,
            R* into_f = nullptr) {
    if (!fft2_check(ctx, re, im, window, n, m)) return false;
    if (!machine || window != 0) {
      weights = new R(nullptr, (uint64_t)n + 1);
      if (weights->getSize() != (uint64_t)n + 1) {
        weights->Vdelete();
        weights = nullptr;
        return false;
      }
    }
    if constexpr (machine) {
      const uint64_t count = (uint64_t)m + 1;
      s = fits(into_s, count, transformed_align(count)) ? into_s : transformed(count);
      f = fits(into_f, count, 0) ? into_f : unset<R>(count);
    } else {
      work = new Z(nullptr, (uint64_t)m + 1);
      s = new Z(nullptr, (uint64_t)m + 1);
      f = new R(nullptr, (uint64_t)m + 1);
    }
    return true;
  }
  template <class V>
  static V* unset(uint64_t count, int align = 0) {
    V* v = new V(nullptr, 0);
    v->reset(count, 0, align);
    return v;
  }
  // The array a transform writes: aligned to the widest vector unit, on
  // which FFTW's transforms run up to a tenth faster (the same bits), but
  // for blocks of 4 MiB and more, which are taken again from those just
  // freed, as only plain blocks are.
  static int transformed_align(uint64_t count) {
    constexpr uint64_t ALIGN_MAX = uint64_t(1) << 18;
    return machine && count < ALIGN_MAX ? int(64 / sizeof(typename Z::datatype)) : 0;
  }
  static Z* transformed(uint64_t count) { return unset<Z>(count, transformed_align(count)); }
  template <class V>
  static bool fits(const V* v, uint64_t count, int align) {
    return v && v->getSize() == count && v->cgetmemalign() == align;
  }
};

bool ifft2_check(t_cctx* ctx, const t_vecnum* spectrum, uint32_t& m) {
  const uint32_t s = spectrum->getSize();
  if (s <= 2) return zlk_runerror(ctx, 462), false;
  m = s - 1;
  if (fft2_puiss2(m) != m) return zlk_runerror(ctx, 461), false;
  return true;
}

// ---- machine elements: the parts and the reals are doubles ----

void iniwin2_dbl(double, uint32_t n, double step, int window, double* w) {
  const double tm = ((double)n * step) / 2;
  const double pist = PI_DBL / tm;
  if (window == 0) {
    for (uint32_t i = 0; i < n; ++i) w[i] = 1.0;
  } else if (window > 0 && window <= WINDOW_PRODUCT) {
    double cph = 1.0;
    for (int k = 1; k <= window; ++k) cph *= (2.0 / (k + window)) * k;
    for (uint32_t i = 0; i <= n; ++i) w[i] = cph * std::pow(1.0 + std::cos(((double)i * step - tm) * pist), window);
  } else if (window > 0) {
    // cph 2^p = 4^p / C(2p, p) = sqrt(pi p) / (1 - 1/8p + 1/128p^2 + 5/1024p^3
    // - 21/32768p^4 ...), and the cosine term is taken halved
    const double p = window, q = 1.0 / p;
    const double c = 1.0 + q * (-1.0 / 8 + q * (1.0 / 128 + q * (5.0 / 1024 - q * 21.0 / 32768)));
    const double norm = std::sqrt(PI_DBL * p) / c;
    for (uint32_t i = 0; i <= n; ++i)
      w[i] = norm * std::pow((1.0 + std::cos(((double)i * step - tm) * pist)) / 2, p);
  } else if (window == -1) {
    w[0] = w[n] = 0.0;
    for (uint32_t i = 1; i < n; ++i) {
      const double t = ((double)i * step - tm) / tm;
      w[i] = std::exp(-1.0 / (1.0 - t * t)) / BUMP_CE;
    }
  }
}

template <class E>
E cmul(const E& a, const E& b) {
  return E{a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
template <class E>
E expi(double angle) {
  return E{std::cos(angle), std::sin(angle)};
}
// The same, with no call where the angle is a zero (every angle of a signal
// from the origin 0): cos 0 = 1 and sin keeps the zero and its sign. With
// zeros known, the call is left out: the loop is then the plain one the
// compiler vectorises, with the same bits.
template <bool zeros, class E>
E expi_or_one(double angle) {
  if constexpr (zeros) return E{1.0, angle};
  else return angle == 0 ? E{1.0, angle} : expi<E>(angle);
}

// The transform of a machine work array: the double kind's on the spectra's
// entry, the quad kind's through its vector (the quad value of 2 pi).
template <class Z>
void transform(Z* v, uint32_t m, int sign) {
  if constexpr (std::is_same_v<Z, t_vecnumzdbl>) {
    fft_spectrum_dbl((int)m, reinterpret_cast<double*>(v->getdata()), sign);
  } else if (sign < 0) {
    v->Vfft(m);
  } else {
    v->Vifft(m);
  }
}

// Each loop below is compiled for the AVX2 units and for any processor, and
// the one run is chosen by what the processor has, as the loader found it: a
// resolver at load would ask the processor itself at every start. The wider
// units change no bit: no product is fused into a sum.
#define ZLK_FREQ_LOOP [[gnu::always_inline]] inline
#if defined(__x86_64__)
#define ZLK_FREQ_DISPATCH(name, params, args)                           \
  [[gnu::target("avx2")]] void name##_wide params { name##_loop args; } \
  void name params {                                                    \
    if (zlk_cpu_has(t_zlk_cpufeature::avx2)) return name##_wide args;   \
    name##_loop args;                                                   \
  }
#else
#define ZLK_FREQ_DISPATCH(name, params, args) \
  void name params { name##_loop args; }
#endif

// The frequencies f_k = turn j / t, j = k - h, of k in [b, e): j (|j| <=
// 2^30) is exact in a double, and so is every sum of it with a count, so the
// four lanes step by 4 from j, j + 1, j + 2, j + 3 with the bits of the
// conversions. When t is a power of two, j / t is j times 1 / t, exactly.
ZLK_FREQ_LOOP void fft2_freqs_loop(double* __restrict fr, uint64_t b, uint64_t e, int64_t h, double t, double turn) {
  const double j0 = (double)((int64_t)b - h);
  const uint64_t c = e - b;
  double* __restrict f = fr + b;
  int exp = 0;
  const double r = 1.0 / t;
  const bool product = std::isfinite(t) && std::frexp(t, &exp) == (t < 0 ? -0.5 : 0.5) && std::isfinite(r);
  double j[4] = {j0, j0 + 1, j0 + 2, j0 + 3};
  uint64_t i = 0;
  if (product)
    for (; i + 4 <= c; i += 4)
      for (int l = 0; l < 4; ++l) {
        f[i + l] = turn * (j[l] * r);
        j[l] += 4;
      }
  else
    for (; i + 4 <= c; i += 4)
      for (int l = 0; l < 4; ++l) {
        f[i + l] = turn * (j[l] / t);
        j[l] += 4;
      }
  for (int l = 0; i < c; ++i, ++l) f[i] = product ? turn * (j[l] * r) : turn * (j[l] / t);
}
ZLK_FREQ_DISPATCH(fft2_freqs, (double* __restrict fr, uint64_t b, uint64_t e, int64_t h, double t, double turn),
                  (fr, b, e, h, t, turn))

// From this many values a spectrum's frequencies go past the caches to
// memory: written once and not read by the transform, they would take the
// place of the values it works on, and each line would be read before it is
// written.
constexpr uint64_t FREQ_STREAM_MIN = uint64_t(1) << 17;

#if defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
// fft2_freqs in four chains of four lanes, so that no step waits on the one
// before, stored past the caches (stream) where the array is aligned to them;
// the ends as fft2_freqs writes them, the same bits.
template <bool stream>
[[gnu::target("avx2")]] void fft2_freqs_avx2(double* __restrict fr, uint64_t b, uint64_t e, int64_t h, double t,
                                             double turn) {
  constexpr int L = 16;
  int exp = 0;
  const double r = 1.0 / t;
  const bool product = std::isfinite(t) && std::frexp(t, &exp) == (t < 0 ? -0.5 : 0.5) && std::isfinite(r);
  uint64_t i = b;
  if constexpr (stream)
    while (i < e && (reinterpret_cast<uintptr_t>(fr + i) & 31)) ++i;
  const uint64_t body = i + (e - i) / L * L;
  if (i > b) fft2_freqs(fr, b, i, h, t, turn);
  const __m256d step = _mm256_set1_pd((double)L), vt = _mm256_set1_pd(t), vr = _mm256_set1_pd(r),
                vturn = _mm256_set1_pd(turn);
  const double j0 = (double)((int64_t)i - h);
  __m256d j[4];
  for (int l = 0; l < 4; ++l) j[l] = _mm256_set_pd(j0 + 4 * l + 3, j0 + 4 * l + 2, j0 + 4 * l + 1, j0 + 4 * l);
  for (uint64_t k = i; k < body; k += L)
    for (int l = 0; l < 4; ++l) {
      const __m256d v = _mm256_mul_pd(vturn, product ? _mm256_mul_pd(j[l], vr) : _mm256_div_pd(j[l], vt));
      if constexpr (stream) _mm256_stream_pd(fr + k + 4 * l, v);
      else _mm256_storeu_pd(fr + k + 4 * l, v);
      j[l] = _mm256_add_pd(j[l], step);
    }
  if constexpr (stream) _mm_sfence();
  if (body < e) fft2_freqs(fr, body, e, h, t, turn);
}
#endif

// The frequencies of [b, e) of a spectrum of m values.
void fft2_freqs_of(double* fr, uint64_t b, uint64_t e, int64_t h, double t, double turn, uint32_t m) {
#if defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
  if (zlk_cpu_has(t_zlk_cpufeature::avx2))
    return m >= FREQ_STREAM_MIN ? fft2_freqs_avx2<true>(fr, b, e, h, t, turn)
                                : fft2_freqs_avx2<false>(fr, b, e, h, t, turn);
#else
  (void)m;
#endif
  fft2_freqs(fr, b, e, h, t, turn);
}

// The swap of the halves of fft2_finish from the origin 0, on the two doubles
// of each complex value: value (re, im) of angle a = phi f is (re 1 - im a,
// re a + im 1) / m, as the general pass computes it.
ZLK_FREQ_LOOP void fft2_swap_zeros_loop(double* __restrict lo, double* __restrict hi, const double* __restrict flo,
                                        const double* __restrict fhi, uint64_t c, double phi, double inv) {
  for (uint64_t i = 0; i < c; ++i) {
    const double lr = lo[2 * i], li = lo[2 * i + 1], ur = hi[2 * i], ui = hi[2 * i + 1];
    const double al = phi * flo[i], ah = phi * fhi[i];
    lo[2 * i] = (ur * 1.0 - ui * al) * inv;
    lo[2 * i + 1] = (ur * al + ui * 1.0) * inv;
    hi[2 * i] = (lr * 1.0 - li * ah) * inv;
    hi[2 * i + 1] = (lr * ah + li * 1.0) * inv;
  }
}
ZLK_FREQ_DISPATCH(fft2_swap_zeros,
                  (double* __restrict lo, double* __restrict hi, const double* __restrict flo,
                   const double* __restrict fhi, uint64_t c, double phi, double inv),
                  (lo, hi, flo, fhi, c, phi, inv))

// The samples times (-1)^i / m, weighted when g is given: their transform is
// the spectrum in increasing frequency order, scaled (bin k + h at k). Taken
// in pairs, an even sample then an odd one, each factor is a constant: the two
// values of a sample are paired by shuffles, then scaled together.
#if defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
// four samples a step, from an even one: e - b a multiple of 4
[[gnu::target("avx2")]] void fft2_samples_shifted4(double* __restrict w, const double* __restrict x,
                                                   const double* __restrict y, const double* __restrict g,
                                                   uint64_t b, uint64_t e, double inv) {
  const __m256d even = _mm256_set1_pd(inv), odd = _mm256_set1_pd(-inv);
  for (uint64_t i = b; i < e; i += 4) {
    __m256d xv = _mm256_loadu_pd(x + i), yv = _mm256_loadu_pd(y + i);
    if (g) {
      const __m256d gv = _mm256_loadu_pd(g + i);
      xv = _mm256_mul_pd(xv, gv);
      yv = _mm256_mul_pd(yv, gv);
    }
    // samples i and i + 2, then i + 1 and i + 3
    const __m256d lo = _mm256_mul_pd(_mm256_unpacklo_pd(xv, yv), even);
    const __m256d hi = _mm256_mul_pd(_mm256_unpackhi_pd(xv, yv), odd);
    _mm256_storeu_pd(w + 2 * i, _mm256_permute2f128_pd(lo, hi, 0x20));
    _mm256_storeu_pd(w + 2 * i + 4, _mm256_permute2f128_pd(lo, hi, 0x31));
  }
}
#endif

void fft2_samples_shifted(double* __restrict w, const double* __restrict x, const double* __restrict y,
                          const double* __restrict g, uint64_t b, uint64_t e, double inv) {
  auto one = [=](uint64_t i) {
    const double c = (i & 1) ? -inv : inv;
    const double a = g ? x[i] * g[i] : x[i], d = g ? y[i] * g[i] : y[i];
    w[2 * i] = a * c;
    w[2 * i + 1] = d * c;
  };
  if (b < e && (b & 1)) one(b++);
  while (b < e && ((e - b) & 3)) one(--e);
#if defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
  if (zlk_cpu_has(t_zlk_cpufeature::avx2)) {
    fft2_samples_shifted4(w, x, y, g, b, e, inv);
    return;
  }
#endif
#if defined(__SSE2__)
  const __m128d even = _mm_set1_pd(inv), odd = _mm_set1_pd(-inv);
  for (uint64_t i = b; i < e; i += 2) {
    __m128d xv = _mm_loadu_pd(x + i), yv = _mm_loadu_pd(y + i);
    if (g) {
      const __m128d gv = _mm_loadu_pd(g + i);
      xv = _mm_mul_pd(xv, gv);
      yv = _mm_mul_pd(yv, gv);
    }
    _mm_storeu_pd(w + 2 * i, _mm_mul_pd(_mm_unpacklo_pd(xv, yv), even));
    _mm_storeu_pd(w + 2 * i + 2, _mm_mul_pd(_mm_unpackhi_pd(xv, yv), odd));
  }
#else
  for (uint64_t i = b; i < e; ++i) one(i);
#endif
}

// The samples into the work array as complex values, weighted when g is given.
ZLK_FREQ_LOOP void fft2_samples_loop(double* __restrict w, const double* __restrict x, const double* __restrict y,
                                     const double* __restrict g, uint64_t b, uint64_t e) {
  if (g)
    for (uint64_t i = b; i < e; ++i) {
      w[2 * i] = x[i] * g[i];
      w[2 * i + 1] = y[i] * g[i];
    }
  else
    for (uint64_t i = b; i < e; ++i) {
      w[2 * i] = x[i];
      w[2 * i + 1] = y[i];
    }
}
ZLK_FREQ_DISPATCH(fft2_samples,
                  (double* __restrict w, const double* __restrict x, const double* __restrict y,
                   const double* __restrict g, uint64_t b, uint64_t e),
                  (w, x, y, g, b, e))

// A pass over the m values of a spectrum: beside a transform on the workers
// in the blocks of fft_blocks, posted as the transform's jobs are; else in the
// vectors' blocks.
template <class F>
void spectrum_blocks(uint64_t m, F& f) {
  if (fft_parallel_from() != 0 && m >= fft_parallel_from())
    fft_blocks(m, f);
  else
    zlk_vecnum_blocks(m, f);
}

// Value k of the spectrum from its bin: the phase of the origin and the scale.
template <bool zeros, class E>
inline E fft2_value(const E& bin, double fk, double phi, double inv) {
  const E v = cmul(bin, expi_or_one<zeros, E>(phi * fk));
  return E{v.re * inv, v.im * inv};
}

// The frequencies, the phases and the scale in one pass in blocks over the
// workers, on the transform in the spectrum's array: value k takes bin k + h
// (k < h), value k + h bin k, so the two halves swap, and the last value
// takes the Nyquist bin h, kept before the pass.
template <bool zeros, class E>
void fft2_finish(E* out, double* fr, uint32_t m, double step, double turn, double phi) {
  const double t = step * (double)m;
  const int64_t h = m / 2;
  // m is a power of two: the product by 1/m rounds as the quotient by m
  const double inv = 1.0 / (double)m;
  const E nyquist = out[h];
  auto pass = [out, fr, h, t, turn, phi, inv](uint64_t b, uint64_t e) {
    fft2_freqs(fr, b, e, h, t, turn);
    fft2_freqs(fr, b + h, e + h, h, t, turn);
    E* __restrict lo = out + b;
    E* __restrict hi = out + b + h;
    const double* __restrict flo = fr + b;
    const double* __restrict fhi = fr + b + h;
    if constexpr (zeros) {
      fft2_swap_zeros(reinterpret_cast<double*>(lo), reinterpret_cast<double*>(hi), flo, fhi, e - b, phi, inv);
      return;
    }
    for (uint64_t i = 0; i < e - b; ++i) {
      const E l = lo[i], u = hi[i];
      lo[i] = fft2_value<zeros>(u, flo[i], phi, inv);
      hi[i] = fft2_value<zeros>(l, fhi[i], phi, inv);
    }
  };
  // the blocks count values, two a pair: any cut of [0, 2h) halves, rounded
  // up, into a cut of the pairs [0, h)
  auto values = [&pass](uint64_t b, uint64_t e) { pass((b + 1) / 2, (e + 1) / 2); };
  zlk_vecnum_blocks((uint64_t)(2 * h), values);
  fr[2 * h] = turn * ((double)h / t);
  out[2 * h] = fft2_value<zeros>(nyquist, fr[2 * h], phi, inv);
  // one sample (h = 0): its second value is no bin
  for (uint64_t k = (uint64_t)(2 * h) + 1; k <= m; ++k) {
    fr[k] = 0.0;
    out[k] = E{0.0, 0.0};
  }
}

// The phases in one pass in blocks over the workers, on the shifted and
// scaled transform, whose frequencies below m were written with its samples:
// the last value takes the Nyquist bin again, that of value 0, kept before
// the pass. From the origin 0 there is no pass.
template <bool zeros, class E>
void fft2_finish_shifted(E* out, double* fr, uint32_t m, double step, double turn, double phi) {
  const double t = step * (double)m;
  const int64_t h = m / 2;
  const E nyquist = out[0];
  if constexpr (!zeros) {
    auto pass = [=](uint64_t b, uint64_t e) {
      for (uint64_t k = b; k < e; ++k) out[k] = cmul(out[k], expi_or_one<false, E>(phi * fr[k]));
    };
    spectrum_blocks(m, pass);
  }
  fr[m] = turn * ((double)h / t);
  out[m] = zeros ? nyquist : cmul(nyquist, expi_or_one<false, E>(phi * fr[m]));
}

// Below this many values the double spectra keep the bits of the transform
// in its own order, swapped and scaled after it, which short printed spectra
// show; from it the samples are shifted and scaled as they are read.
constexpr uint32_t SHIFT_MIN = 1024;

// spectrum and freqs on entry: vectors the results may be written into.
template <class Z, class R>
bool fft2(t_cctx* ctx, const R* re, const R* im, Z*& spectrum, R*& freqs, double step, double origin, double turn,
          int window) {
  typedef typename Z::datatype E;
  Z* into_s = spectrum;
  R* into_f = freqs;
  spectrum = nullptr;
  freqs = nullptr;
  t_fft2vectors<Z, R> v;
  if (!v.make(ctx, re, im, window, into_s, into_f)) return false;
  const uint32_t n = v.n, m = v.m;
  R* weights = v.weights;
  Z* s = v.s;
  R* f = v.f;
  E* w = s->getdata();
  const double* x = re->getdata();
  const double* y = im->getdata();
  const double* g = nullptr;
  if (weights) {
    iniwin2_dbl(origin, n, step, window, &weights->get(0));
    g = weights->getdata();
  }
  constexpr bool dbl = std::is_same_v<Z, t_vecnumzdbl>;
  const bool shifted = dbl && m >= SHIFT_MIN;
  const double inv = 1.0 / (double)m;
  // the samples read, the weights go; the shifted spectra's frequencies,
  // which the transform does not change, are written in the same blocks: one
  // pass over the workers fewer
  double* fr = f->getdata();
  const double t = step * (double)m;
  const int64_t h = m / 2;
  auto in = [=](double* to) {
    auto block = [=](uint64_t b, uint64_t e) {
      if (shifted) {
        fft2_samples_shifted(to, x, y, g, b, e, inv);
        fft2_freqs_of(fr, b, e, h, t, turn, m);
      } else {
        fft2_samples(to, x, y, g, b, e);
      }
    };
    spectrum_blocks(m, block);
    if (weights) weights->Vdelete();
  };
  if constexpr (dbl) {
    fft_spectrum_dbl_filled((int)m, reinterpret_cast<double*>(w), -1, in);
  } else {
    in(reinterpret_cast<double*>(w));
    transform(s, m, -1);
  }
  const double phi = 2 * PI_DBL * origin / turn;
  // From the origin 0 every angle phi f_k is a zero when the frequencies are
  // finite, which their ends and their middle say: the rounded quotients and
  // products grow with |j|.
  const double fend = turn * ((double)(m / 2) / t), fmid = turn * (0.0 / t);
  const bool zeros = phi == 0 && std::isfinite(fend) && std::isfinite(fmid);
  if (shifted && zeros)
    fft2_finish_shifted<true>(w, f->getdata(), m, step, turn, phi);
  else if (shifted)
    fft2_finish_shifted<false>(w, f->getdata(), m, step, turn, phi);
  else if (zeros)
    fft2_finish<true>(w, f->getdata(), m, step, turn, phi);
  else
    fft2_finish<false>(w, f->getdata(), m, step, turn, phi);
  spectrum = s;
  freqs = f;
  return true;
}

// The phases of the origin in one pass in blocks over the workers: value k
// from the spectrum's value k + h (k < h), else k - h, at the index k or k - m.
template <bool zeros, class E>
void ifft2_phases(E* w, const E* sp, uint32_t m, double c, double t) {
  const int64_t h = m / 2;
  auto phases = [=](uint64_t b, uint64_t e) {
    const uint64_t mid = std::min<uint64_t>(std::max<uint64_t>(b, (uint64_t)h), e);
    for (uint64_t k = b; k < mid; ++k) w[k] = cmul(expi_or_one<zeros, E>(c * (double)(int64_t)k / t), sp[k + h]);
    for (uint64_t k = mid; k < e; ++k)
      w[k] = cmul(expi_or_one<zeros, E>(c * (double)((int64_t)k - 2 * h) / t), sp[k - h]);
  };
  spectrum_blocks(m, phases);
}

template <class Z, class R>
bool ifft2(t_cctx* ctx, const Z* spectrum, R*& re, R*& im, double step, double origin) {
  typedef typename Z::datatype E;
  re = nullptr;
  im = nullptr;
  uint32_t m = 0;
  if (!ifft2_check(ctx, spectrum, m)) return false;
  // every value is written before it is read: nothing made zero first
  Z* work = t_fft2vectors<Z, R>::transformed(m);
  const double c = -2 * PI_DBL * origin;
  const double t = (double)m * step;
  E* w = work->getdata();
  const E* sp = spectrum->getdata();
  // from the origin 0 the angles are zeros unless the quotient is 0 / 0 or
  // by NaN
  auto phases = [=](double* to) {
    E* v = reinterpret_cast<E*>(to);
    if (c == 0 && t != 0 && !std::isnan(t))
      ifft2_phases<true>(v, sp, m, c, t);
    else
      ifft2_phases<false>(v, sp, m, c, t);
  };
  if constexpr (std::is_same_v<Z, t_vecnumzdbl>) {
    fft_spectrum_dbl_filled((int)m, reinterpret_cast<double*>(w), +1, phases);
  } else {
    phases(reinterpret_cast<double*>(w));
    transform(work, m, +1);
  }
  // the two parts apart in one pass
  R* a = t_fft2vectors<Z, R>::template unset<R>(m);
  R* b = t_fft2vectors<Z, R>::template unset<R>(m);
  double* ar = a->getdata();
  double* bi = b->getdata();
  auto parts = [=](uint64_t lo, uint64_t hi) {
    for (uint64_t k = lo; k < hi; ++k) {
      ar[k] = w[k].re;
      bi[k] = w[k].im;
    }
  };
  spectrum_blocks(m, parts);
  work->Vdelete();
  re = a;
  im = b;
  return true;
}

// ---- MPFR and MPC elements ----

// Scratch values at the working precision; &x is the value's address, as for
// the MPFR types themselves.
struct t_mpr {
  __mpfr_struct v;
  t_mpr() {
    allocate(&v);
    mpfr_set_zero(&v, 1);
  }
  ~t_mpr() { mpfr_clear(&v); }
  t_mpr(const t_mpr&) = delete;
  t_mpr& operator=(const t_mpr&) = delete;
  __mpfr_struct* operator&() { return &v; }
};
struct t_mpz {
  __mpc_struct v;
  t_mpz() { allocate(&v); }
  ~t_mpz() { mpc_clear(&v); }
  t_mpz(const t_mpz&) = delete;
  t_mpz& operator=(const t_mpz&) = delete;
  __mpc_struct* operator&() { return &v; }
};

void iniwin2_mp(uint32_t n, const __mpfr_struct* step, int window, t_vecnumfpmp* weights) {
  t_mpr tm, pist, x, cph;
  t_mppi pi;
  mpfr_mul_ui(&tm, step, n, MPFR_RNDN);
  mpfr_div_2ui(&tm, &tm, 1, MPFR_RNDN);
  mpfr_div(&pist, &pi.v, &tm, MPFR_RNDN);
  if (window == 0) {
    for (uint32_t i = 0; i < n; ++i) mpfr_set_ui(&weights->get(i), 1, MPFR_RNDN);
  } else if (window > 0) {
    if (window <= WINDOW_PRODUCT) {
      mpfr_set_ui(&cph, 1, MPFR_RNDN);
      for (int k = 1; k <= window; ++k) {
        mpfr_set_ui(&x, 2, MPFR_RNDN);
        mpfr_div_si(&x, &x, (long)k + window, MPFR_RNDN);
        mpfr_mul_si(&x, &x, k, MPFR_RNDN);
        mpfr_mul(&cph, &cph, &x, MPFR_RNDN);
      }
    } else {
      // cph 2^p, as the cosine term is taken halved (2^p leaves the range of
      // the exponents): its log 2p log 2 + 2 lngamma(p + 1) - lngamma(2p + 1)
      // has terms near p log p, whose difference the extra bits keep
      mpfr_t a, b;
      const mpfr_prec_t prec = mpfr_get_prec(&cph) + 64;
      mpfr_inits2(prec, a, b, (mpfr_ptr)0);
      mpfr_set_ui(a, (unsigned long)window + 1, MPFR_RNDN);
      mpfr_lngamma(a, a, MPFR_RNDN);
      mpfr_mul_2ui(a, a, 1, MPFR_RNDN);
      mpfr_set_ui(b, 2 * (unsigned long)window + 1, MPFR_RNDN);
      mpfr_lngamma(b, b, MPFR_RNDN);
      mpfr_sub(a, a, b, MPFR_RNDN);
      mpfr_const_log2(b, MPFR_RNDN);
      mpfr_mul_ui(b, b, 2 * (unsigned long)window, MPFR_RNDN);
      mpfr_add(a, a, b, MPFR_RNDN);
      mpfr_exp(&cph, a, MPFR_RNDN);
      mpfr_clears(a, b, (mpfr_ptr)0);
    }
    for (uint32_t i = 0; i <= n; ++i) {
      __mpfr_struct* w = &weights->get(i);
      mpfr_mul_ui(&x, step, i, MPFR_RNDN);
      mpfr_sub(&x, &x, &tm, MPFR_RNDN);
      mpfr_mul(&x, &x, &pist, MPFR_RNDN);
      mpfr_cos(&x, &x, MPFR_RNDN);
      mpfr_add_ui(&x, &x, 1, MPFR_RNDN);
      if (window > WINDOW_PRODUCT) mpfr_div_2ui(&x, &x, 1, MPFR_RNDN);
      mpfr_pow_si(&x, &x, window, MPFR_RNDN);
      mpfr_mul(w, &cph, &x, MPFR_RNDN);
    }
  } else if (window == -1) {
    mpfr_set_ui(&weights->get(0), 0, MPFR_RNDN);
    mpfr_set_ui(&weights->get(n), 0, MPFR_RNDN);
    for (uint32_t i = 1; i < n; ++i) {
      __mpfr_struct* w = &weights->get(i);
      mpfr_mul_ui(&x, step, i, MPFR_RNDN);
      mpfr_sub(&x, &x, &tm, MPFR_RNDN);
      mpfr_div(&x, &x, &tm, MPFR_RNDN);  // t
      mpfr_sqr(&x, &x, MPFR_RNDN);
      mpfr_ui_sub(&x, 1, &x, MPFR_RNDN);
      mpfr_si_div(&x, -1, &x, MPFR_RNDN);
      mpfr_exp(&x, &x, MPFR_RNDN);
      mpfr_div_d(w, &x, BUMP_CE, MPFR_RNDN);
    }
  }
}

// s = v e^(i angle) / m
void phase(__mpc_struct* s, const __mpc_struct* v, const __mpfr_struct* angle, uint32_t m, t_mpz& e) {
  mpfr_sin_cos(mpc_imagref(&e), mpc_realref(&e), angle, MPFR_RNDN);
  mpc_mul(s, v, &e, MPC_RNDNN);
  if (m != 1) mpc_div_ui(s, s, m, MPC_RNDNN);
}

bool fft2_mp(t_cctx* ctx, const t_vecnumfpmp* re, const t_vecnumfpmp* im, t_vecnumzfpmp*& spectrum,
             t_vecnumfpmp*& freqs, const __mpfr_struct* step, const __mpfr_struct* origin, const __mpfr_struct* turn,
             int window) {
  spectrum = nullptr;
  freqs = nullptr;
  t_fft2vectors<t_vecnumzfpmp, t_vecnumfpmp> v;
  if (!v.make(ctx, re, im, window)) return false;
  const uint32_t n = v.n, m = v.m;
  t_vecnumfpmp* weights = v.weights;
  t_vecnumzfpmp* work = v.work;
  t_vecnumzfpmp* s = v.s;
  t_vecnumfpmp* f = v.f;
  iniwin2_mp(n, step, window, weights);
  for (uint32_t i = 0; i < m; ++i) {
    __mpc_struct& w = work->get(i);
    mpfr_mul(mpc_realref(&w), &re->get(i), &weights->get(i), MPFR_RNDN);
    mpfr_mul(mpc_imagref(&w), &im->get(i), &weights->get(i), MPFR_RNDN);
  }
  weights->Vdelete();
  work->Vfft(m);
  t_mpr t, phi, angle;
  t_mpz e;
  t_mppi pi;
  mpfr_mul_ui(&t, step, m, MPFR_RNDN);
  const int64_t h = m / 2;
  for (int64_t j = -h; j <= h; ++j) {
    __mpfr_struct* fj = &f->get((uint64_t)(j + h));
    mpfr_set_si(fj, (long)j, MPFR_RNDN);
    mpfr_div(fj, fj, &t, MPFR_RNDN);
    mpfr_mul(fj, turn, fj, MPFR_RNDN);
  }
  mpfr_mul_2ui(&phi, &pi.v, 1, MPFR_RNDN);
  mpfr_mul(&phi, &phi, origin, MPFR_RNDN);
  mpfr_div(&phi, &phi, turn, MPFR_RNDN);
  auto put = [&](uint64_t k, uint64_t bin) {
    mpfr_mul(&angle, &phi, &f->get(k), MPFR_RNDN);
    phase(&s->get(k), &work->get(bin), &angle, m, e);
  };
  for (int64_t k = 0; k < h; ++k) put((uint64_t)k, (uint64_t)(k + h));
  for (int64_t l = 0; l <= h; ++l) put((uint64_t)(h + l), (uint64_t)l);
  work->Vdelete();
  spectrum = s;
  freqs = f;
  return true;
}

bool ifft2_mp(t_cctx* ctx, const t_vecnumzfpmp* spectrum, t_vecnumfpmp*& re, t_vecnumfpmp*& im,
              const __mpfr_struct* step, const __mpfr_struct* origin) {
  re = nullptr;
  im = nullptr;
  uint32_t m = 0;
  if (!ifft2_check(ctx, spectrum, m)) return false;
  auto* work = new t_vecnumzfpmp(nullptr, m);
  t_mpr c, t, angle;
  t_mpz e;
  t_mppi pi;
  mpfr_mul_2ui(&c, &pi.v, 1, MPFR_RNDN);
  mpfr_mul(&c, &c, origin, MPFR_RNDN);
  mpfr_neg(&c, &c, MPFR_RNDN);
  mpfr_mul_ui(&t, step, m, MPFR_RNDN);
  const int64_t h = m / 2;
  auto put = [&](uint64_t k, int64_t j, uint64_t bin) {
    mpfr_mul_si(&angle, &c, (long)j, MPFR_RNDN);
    mpfr_div(&angle, &angle, &t, MPFR_RNDN);
    phase(&work->get(k), &spectrum->get(bin), &angle, 1, e);
  };
  for (int64_t j = 0; j < h; ++j) {
    put((uint64_t)j, j, (uint64_t)(h + j));
    put((uint64_t)(h + j), j - h, (uint64_t)j);
  }
  work->Vifft(m);
  re = static_cast<t_vecnumfpmp*>(work->Vreal(ctx, 0));
  im = static_cast<t_vecnumfpmp*>(work->Vimag(ctx, 1));
  return re != nullptr;
}

// ---- the entries of the records: constants to elements ----

// The conversions report their own errors.
template <class Z, class R>
bool vecnum_vtable_fft2(t_cctx* ctx, const t_vecnum* re, const t_vecnum* im, t_vecnum*& spectrum, t_vecnum*& freqs,
                        const coef& step, const coef& origin, const coef& turn, int window) {
  // the vectors given are of these kinds (zlk_fft)
  Z* s = static_cast<Z*>(spectrum);
  R* f = static_cast<R*>(freqs);
  spectrum = freqs = nullptr;
  bool ok = false;
  if constexpr (std::is_same_v<R, t_vecnumfpmp>) {
    t_mpr h, t0, r;
    if (!zlk_vecnum_coef2elt(step, h.v) || !zlk_vecnum_coef2elt(origin, t0.v) || !zlk_vecnum_coef2elt(turn, r.v))
      return false;
    s = nullptr;
    f = nullptr;
    ok = fft2_mp(ctx, static_cast<const R*>(re), static_cast<const R*>(im), s, f, &h.v, &t0.v, &r.v, window);
  } else {
    double h = 0, t0 = 0, r = 0;
    if (!zlk_vecnum_coef2elt(step, h) || !zlk_vecnum_coef2elt(origin, t0) || !zlk_vecnum_coef2elt(turn, r))
      return false;
    ok = fft2<Z, R>(ctx, static_cast<const R*>(re), static_cast<const R*>(im), s, f, h, t0, r, window);
  }
  spectrum = s;
  freqs = f;
  return ok;
}

template <class Z, class R>
bool vecnum_vtable_ifft2(t_cctx* ctx, const t_vecnum* spectrum, t_vecnum*& re, t_vecnum*& im, const coef& step,
                         const coef& origin) {
  re = im = nullptr;
  R* a = nullptr;
  R* b = nullptr;
  bool ok = false;
  if constexpr (std::is_same_v<R, t_vecnumfpmp>) {
    t_mpr h, t0;
    if (!zlk_vecnum_coef2elt(step, h.v) || !zlk_vecnum_coef2elt(origin, t0.v)) return false;
    ok = ifft2_mp(ctx, static_cast<const Z*>(spectrum), a, b, &h.v, &t0.v);
  } else {
    double h = 0, t0 = 0;
    if (!zlk_vecnum_coef2elt(step, h) || !zlk_vecnum_coef2elt(origin, t0)) return false;
    ok = ifft2<Z, R>(ctx, static_cast<const Z*>(spectrum), a, b, h, t0);
  }
  re = a;
  im = b;
  return ok;
}

template <class Z, class R>
void register_pair() {
  t_vecnum_vtable& rec = g_zlk_vecnum_vtable[Z(nullptr, 0).getFlag()];
  rec.fft2 = vecnum_vtable_fft2<Z, R>;
  rec.ifft2 = vecnum_vtable_ifft2<Z, R>;
}

// A vector of the kind wanted, converted when it is of another one: the
// converted copy is owned by the caller (null after error 582).
const t_vecnum* of_kind(const t_vecnum* v, short kind, t_vecnum*& owned) {
  owned = nullptr;
  if (v->getFlag() == kind) return v;
  owned = g_zlk_vecnum_vtable[kind].modenum_convertcopy[v->getFlag()](v);
  return owned;
}

}  // namespace

void iniwin2(double origin, uint32_t n, double step, int window, int, double* w) {
  iniwin2_dbl(origin, n, step, window, w);
}

void vecnum_fft_register_machine() {
  register_pair<t_vecnumzdbl, t_vecnumdbl>();
  register_pair<t_vecnumzquad, t_vecnumquad>();
}
void vecnum_fft_register_fpmp() { register_pair<t_vecnumzfpmp, t_vecnumfpmp>(); }

bool zlk_fft(t_cctx* ctx, const t_vecnum* re, const t_vecnum* im, t_vecnum*& spectrum, t_vecnum*& freqs,
             const coef& step, const coef& origin, const coef& turn, int window) {
  const short z = modenum_gettabnumcompl(ctx), r = modenum_gettabnumreel(ctx);
  t_vecnum* into_s = spectrum && spectrum->getFlag() == z ? spectrum : nullptr;
  t_vecnum* into_f = freqs && freqs->getFlag() == r ? freqs : nullptr;
  spectrum = into_s;
  freqs = into_f;
  t_vecnum *cre = nullptr, *cim = nullptr;
  const t_vecnum* a = of_kind(re, r, cre);
  const t_vecnum* b = a ? of_kind(im, r, cim) : nullptr;
  const bool ok = a && b && g_zlk_vecnum_vtable[z].fft2(ctx, a, b, spectrum, freqs, step, origin, turn, window);
  if (!ok) spectrum = freqs = nullptr;
  if (cre) cre->Vdelete();
  if (cim) cim->Vdelete();
  return ok;
}

uint64_t zlk_fft_count(const t_vecnum* re, const t_vecnum* im, int window) {
  uint32_t n = 0, m = 0;
  return fft2_shape(re, im, window, n, m) ? 0 : (uint64_t)m + 1;
}

bool zlk_ifft(t_cctx* ctx, const t_vecnum* spectrum, t_vecnum*& re, t_vecnum*& im, const coef& step,
              const coef& origin) {
  re = im = nullptr;
  const short z = modenum_gettabnumcompl(ctx);
  t_vecnum* owned = nullptr;
  const t_vecnum* s = of_kind(spectrum, z, owned);
  const bool ok = s && g_zlk_vecnum_vtable[z].ifft2(ctx, s, re, im, step, origin);
  if (owned) owned->Vdelete();
  return ok;
}
