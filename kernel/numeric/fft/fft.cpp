// The radix-2 kernels: bit reversal by a running counter, then the butterfly
// stages with twiddles from the trigonometric recurrence. One routine serves
// every dimension: the data is seen as q outer blocks of d groups of p complex
// values, and the transform runs along d (1-D is p = q = 1).
//
// Built with FFTW, the double entries of 2^16 values and more run on its plans
// instead: the same unnormalised transforms, within the rounding of the
// radix-2 kernels (which take 2 pi from a recurrence and a fixed constant;
// FFTW's twiddles are closer). The radix-2 kernels stay the path for smaller
// sizes and for a shape FFTW cannot plan.
#include "numeric/fft/fft.h"
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#ifdef ZELK_HAVE_FFTW
#include <fftw3.h>
#include <atomic>
#include "parallel/zlk_parallel.h"
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "blocks/fourier/fourier.h"
#include "numbers/libs/libs.h"
#include "numbers/common/common.h"
#include "numbers/machine/machine.h"

namespace {

// Twiddles are produced by the recurrence in chunks of this many positions and
// applied block after block, so each stage walks memory forward once instead of
// once per position; every butterfly gets the value the recurrence gives it.
constexpr size_t TWIDDLE_CHUNK = 64;
// The first stages, which stay within blocks of this many reals (256 KiB), run
// block after block while the block is in cache: the same butterflies in
// another order, each with the same twiddle.
constexpr size_t BLOCK_REALS = size_t(1) << 15;

// x_j = x_i - w x_j, x_i = x_i + w x_j on s consecutive complex values; the
// two-lane form rounds every product and sum as the plain one does.
inline void butterfly(double* xi, double* xj, size_t s, double cr, double ci) {
#if defined(__SSE2__)
  const __m128d wr = _mm_set1_pd(cr), wi = _mm_set_pd(ci, -ci);
  for (size_t k = 0; k < s; ++k) {
    const __m128d a = _mm_loadu_pd(xj + 2 * k);
    const __m128d t = _mm_add_pd(_mm_mul_pd(wr, a), _mm_mul_pd(wi, _mm_shuffle_pd(a, a, 1)));
    const __m128d b = _mm_loadu_pd(xi + 2 * k);
    _mm_storeu_pd(xj + 2 * k, _mm_sub_pd(b, t));
    _mm_storeu_pd(xi + 2 * k, _mm_add_pd(b, t));
  }
#else
  for (size_t k = 0; k < s; ++k) {
    const double tr = cr * xj[2 * k] - ci * xj[2 * k + 1];
    const double ti = cr * xj[2 * k + 1] + ci * xj[2 * k];
    xj[2 * k] = xi[2 * k] - tr;
    xj[2 * k + 1] = xi[2 * k + 1] - ti;
    xi[2 * k] += tr;
    xi[2 * k + 1] += ti;
  }
#endif
}

// The butterflies of half-length L over the groups first .. first + count - 1
// of one block (count a multiple of 2L), each group p complex values.
void stage_dbl(double* blk, size_t first, size_t count, size_t L, size_t p, int sign, double twopi) {
  const size_t g = 2 * p;
  const double theta = twopi / (double)(sign * (int64_t)(2 * L));
  const double h = std::sin(0.5 * theta);
  const double wpr = -2.0 * h * h;
  const double wpi = std::sin(theta);
  double wr = 1.0, wi = 0.0;
  double wbuf[2 * TWIDDLE_CHUNK];
  for (size_t m0 = 0; m0 < L; m0 += TWIDDLE_CHUNK) {
    const size_t c = L - m0 < TWIDDLE_CHUNK ? L - m0 : TWIDDLE_CHUNK;
    for (size_t k = 0; k < c; ++k) {
      wbuf[2 * k] = wr;
      wbuf[2 * k + 1] = wi;
      const double t = wr;
      wr = wr + (wr * wpr - wi * wpi);
      wi = wi + (wi * wpr + t * wpi);
    }
    for (size_t i0 = first; i0 < first + count; i0 += 2 * L)
      for (size_t k = 0; k < c; ++k) {
        double* xi = blk + (i0 + m0 + k) * g;
        butterfly(xi, xi + L * g, p, wbuf[2 * k], wbuf[2 * k + 1]);
      }
  }
}

// q outer blocks of d groups of p complex values, transformed along d.
void radix2_dbl(double* x, size_t d, size_t p, size_t q, int sign, double twopi) {
  const size_t g = 2 * p;
  size_t bg = 2;  // groups per cached block, a power of two
  while (bg * 2 * g <= BLOCK_REALS) bg *= 2;
  if (bg > d) bg = d;
  for (size_t b = 0; b < q; ++b) {
    double* blk = x + b * d * g;
    size_t r = 0;
    for (size_t i = 0; i < d; ++i) {
      if (i < r)
        for (size_t k = 0; k < g; ++k) std::swap(blk[i * g + k], blk[r * g + k]);
      size_t m = d >> 1;
      while (m >= 1 && r >= m) {
        r -= m;
        m >>= 1;
      }
      r += m;
    }
    for (size_t s0 = 0; s0 < d; s0 += bg)
      for (size_t L = 1; L < bg; L <<= 1) stage_dbl(blk, s0, bg, L, p, sign, twopi);
    for (size_t L = bg; L < d; L <<= 1) stage_dbl(blk, 0, d, L, p, sign, twopi);
  }
}

void radix2_four1(double* x, int n, int sign, double twopi) {
  if (n > 1) radix2_dbl(x, (size_t)n, 1, 1, sign, twopi);
}

void radix2_fourn(double* x, const int* nn, int ndim, int sign, double twopi) {
  size_t total = 1;
  for (int k = 0; k < ndim; ++k) total *= (size_t)nn[k];
  size_t p = 1;
  for (int k = ndim - 1; k >= 0; --k) {
    const size_t d = (size_t)nn[k];
    if (d > 1) radix2_dbl(x, d, p, total / (d * p), sign, twopi);
    p *= d;
  }
}

#ifdef ZELK_HAVE_FFTW
// From this many complex values a transform runs on FFTW: below, the radix-2
// kernels are as quick as a plan lookup allows and keep the bits that series
// sampled at those sizes were always shown with.
constexpr size_t FFTW_MIN = size_t(1) << 16;
// From this many values a plan is made for FFTW_JOBS threads whatever the
// count of workers: one plan per shape, so that a transform's bits are the
// same on every count (FFTW's plans for other thread counts, and even for the
// same count after other plans, are other algorithms). Its parallel loops run
// on the scheduler's workers, every job posted at once (each a large share of
// one transform), or in turn on the calling thread when it has one worker or
// may not run in parallel. Below, a plan runs on one thread: its parallel
// loops would cost more than they share (measured, bench/fft_vs_fftw -script:
// at 2^15 values 8 workers took 0.98 of one worker's time, at 2^16 0.75, at
// 2^17 0.66; on one worker the plan of FFTW_JOBS runs as fast as the plan of
// one thread from 2^16).
constexpr size_t FFTW_THREADS_MIN = size_t(1) << 16;
constexpr int FFTW_JOBS = 8;
std::atomic<uint64_t> g_parallelruns{0};

// The jobs of a transform, and those of the passes beside it, call nothing of
// the kernel: they run without a context of their own, each taken alone by a
// worker.
struct t_postedjobs : VELTA_info {
  void (*job)(void*, int);
  void* data;
  void run(int first, int last) {
    for (int i = first; i <= last; ++i) job(data, i);
  }
};

// Helpers for every job but the caller's are posted at once, as many as
// there are workers and idle processors, without the grain's timed prefix:
// each job is an eighth of a transform of 2^16 values or more (tens of
// microseconds), below the grain, so the prefix kept them on the calling
// thread while the helpers were still waking (measured, bench/fft_vs_fftw
// -script on 8 workers: at 2^16 values 0.96 of one worker's time with the
// prefix, 0.84 without; at 2^17 0.82 and 0.70). The caller claims jobs
// beside them: none waits for a helper that wakes late. False, having run
// nothing, when the calling context has one worker or may not run in
// parallel (then counted, as one that may), or when no helper is there.
bool post_jobs(int njobs, void (*job)(void*, int), void* data) {
  t_cctx* c = t_cctx::getLocalCctx();
  if (njobs <= 1 || zlk_get_gcpu() <= 1 || !c || !c->couldbeparallel()) return false;
  g_parallelruns.fetch_add(1, std::memory_order_relaxed);
  VELTA_LocalThreadManager* manager = VELTA_LocalThreadManager::getlocalmanager();
  const int helpers = std::min({njobs - 1, VELTA_availableworkers(manager) - 1, VELTA_idleprocessors()});
  if (helpers <= 0) return false;
  t_postedjobs jobs;
  jobs.job = job;
  jobs.data = data;
  jobs.VELTA_setparallel();
  std::atomic<int> next{0};
  VELTADispatcherLocal_claim_for<t_postedjobs, int, true> claim(&jobs, &next, njobs, 0, njobs - 1, 1, 1);
  VELTADispatcherLocal_independant_task group(manager);
  for (int k = 0; k < helpers; ++k) group.add(claim, false);
  group.wake();
  claim.run();
  group.finish();
  return true;
}

// FFTW's parallel loops: its jobs posted, or run in turn on the calling
// thread.
void fftw_loop(void* (*work)(char*), char* jobdata, size_t elsize, int njobs, void*) {
  if (njobs <= 0) return;
  struct t_loop {
    void* (*work)(char*);
    char* jobdata;
    size_t elsize;
  } loop{work, jobdata, elsize};
  auto one = [](void* d, int i) {
    const t_loop* l = static_cast<const t_loop*>(d);
    l->work(l->jobdata + (size_t)i * l->elsize);
  };
  if (post_jobs(njobs, one, &loop)) return;
  for (int i = 0; i < njobs; ++i) one(&loop, i);
}

// The kept plan of an in-place transform of these sizes on arrays of FFTW's
// alignment, per direction, made on first use (unbuffered: without FFTW's
// buffered plans); null when FFTW refuses it or the process keeps its most
// plans.
fftw_plan fftw_plan_for(const int* nn, int ndim, int sign, size_t total, bool unbuffered) {
  if (ndim < 1 || ndim > kFftPlanMaxRank) return nullptr;
  t_fftshape shape;
  shape.kind = sign < 0 ? t_fftkind::c2c_forward : t_fftkind::c2c_backward;
  shape.rank = ndim;
  for (int k = 0; k < ndim; ++k) shape.dims[k] = nn[k];
  shape.inplace = true;
  shape.threads = total >= FFTW_THREADS_MIN ? FFTW_JOBS : 1;
  shape.unbuffered = unbuffered;
  return zlk_fft_plan(shape);
}

// An array off FFTW's alignment is transformed in an aligned copy: FFTW's
// plans differ by alignment, and a transform's bits must not depend on where
// the caller's array lies.
bool fftw_transform(double* x, const int* nn, int ndim, int sign, size_t from = FFTW_MIN,
                    size_t unbuffered = SIZE_MAX) {
  size_t total = 1;
  for (int k = 0; k < ndim; ++k) total *= (size_t)nn[k];
  if (total < from) return false;
  double* a = x;
  if (fftw_alignment_of(x) != 0) {
    a = fftw_alloc_real(2 * total);
    if (!a) return false;
    std::memcpy(a, x, 2 * total * sizeof(double));
  }
  fftw_plan p = fftw_plan_for(nn, ndim, sign, total, total >= unbuffered);
  if (p) {
    auto* c = reinterpret_cast<fftw_complex*>(a);
    fftw_execute_dft(p, c, c);
  }
  if (a != x) {
    if (p) std::memcpy(x, a, 2 * total * sizeof(double));
    fftw_free(a);
  }
  return p != nullptr;
}
#endif

void four1(double* x, int n, int sign, double twopi) {
#ifdef ZELK_HAVE_FFTW
  if (fftw_transform(x, &n, 1, sign)) return;
#endif
  radix2_four1(x, n, sign, twopi);
}

#ifdef ZELK_HAVE_FFTW
// The spectra of the fft command go to FFTW from this many values: the
// radix-2 kernels keep the bits of the short spectra scripts print.
constexpr size_t SPECTRUM_FFTW_MIN = size_t(1) << 10;
// From this many values a spectrum runs in place on a plan made without
// FFTW's buffered plans: its estimate then picks another algorithm, quicker
// than those of its plans out of place and in place (measured with FFTW
// 3.3.10 on one core, both directions: at 2^13 values 0.5 of their time, at
// 2^14 0.67, at 2^15 0.69; at 2^12 forward 1.0, inverse 0.65).
constexpr size_t SPECTRUM_UNBUFFERED_MIN = size_t(1) << 13;
#endif

void fourn(double* x, const int* nn, int ndim, int sign, double twopi) {
#ifdef ZELK_HAVE_FFTW
  if (fftw_transform(x, nn, ndim, sign)) return;
#endif
  radix2_fourn(x, nn, ndim, sign, twopi);
}

double quad_twopi() { return 2.0 * *gc_quadpi; }
constexpr double NAF_TWOPI = 6.28318530717959;
constexpr double DBL_PI = 3.141592653589793;

// The eight temporaries of the multiprecision kernels, at the context's precision.
struct t_mpfrwork {
  __mpfr_struct tr, ti, wr, wi, wpr, wpi, theta, wtemp;
  t_mpfrwork() {
    for (__mpfr_struct* v : {&tr, &ti, &wr, &wi, &wpr, &wpi, &theta, &wtemp}) allocate(v);
  }
  ~t_mpfrwork() {
    for (__mpfr_struct* v : {&tr, &ti, &wr, &wi, &wpr, &wpi, &theta, &wtemp}) mpfr_clear(v);
  }
  t_mpfrwork(const t_mpfrwork&) = delete;
  t_mpfrwork& operator=(const t_mpfrwork&) = delete;
};

void radix2_mpfr(__mpfr_struct* x, size_t d, size_t p, size_t q, int sign, const __mpfr_struct& pi, t_mpfrwork& w) {
  const size_t g = 2 * p;
  for (size_t b = 0; b < q; ++b) {
    __mpfr_struct* blk = x + b * d * g;
    size_t r = 0;
    for (size_t i = 0; i < d; ++i) {
      if (i < r)
        for (size_t k = 0; k < g; ++k) mpfr_swap(&blk[i * g + k], &blk[r * g + k]);
      size_t m = d >> 1;
      while (m >= 1 && r >= m) {
        r -= m;
        m >>= 1;
      }
      r += m;
    }
  }
  for (size_t L = 1; L < d; L <<= 1) {
    // theta = (pi / (sign 2L)) * 2
    mpfr_div_si(&w.theta, &pi, (long)(sign * (int64_t)(2 * L)), MPFR_RNDN);
    mpfr_mul_2ui(&w.theta, &w.theta, 1, MPFR_RNDN);
    mpfr_div_2ui(&w.wtemp, &w.theta, 1, MPFR_RNDN);
    mpfr_sin(&w.wtemp, &w.wtemp, MPFR_RNDN);
    mpfr_sqr(&w.wpr, &w.wtemp, MPFR_RNDN);
    mpfr_mul_si(&w.wpr, &w.wpr, -2, MPFR_RNDN);
    mpfr_sin(&w.wpi, &w.theta, MPFR_RNDN);
    mpfr_set_ui(&w.wr, 1, MPFR_RNDN);
    mpfr_set_ui(&w.wi, 0, MPFR_RNDN);
    for (size_t m = 0; m < L; ++m) {
      for (size_t b = 0; b < q; ++b) {
        __mpfr_struct* blk = x + b * d * g;
        for (size_t i = m; i < d; i += 2 * L) {
          __mpfr_struct* xi = blk + i * g;
          __mpfr_struct* xj = xi + L * g;
          for (size_t s = 0; s < p; ++s) {
            __mpfr_struct* jr = &xj[2 * s];
            __mpfr_struct* ji = &xj[2 * s + 1];
            __mpfr_struct* ir = &xi[2 * s];
            __mpfr_struct* ii = &xi[2 * s + 1];
            // tr = wr re(xj) - wi im(xj), ti = wr im(xj) + wi re(xj), each with
            // a fused second step
            mpfr_mul(&w.tr, &w.wr, jr, MPFR_RNDN);
            mpfr_fms(&w.tr, &w.wi, ji, &w.tr, MPFR_RNDN);
            mpfr_neg(&w.tr, &w.tr, MPFR_RNDN);
            mpfr_mul(&w.ti, &w.wr, ji, MPFR_RNDN);
            mpfr_fma(&w.ti, &w.wi, jr, &w.ti, MPFR_RNDN);
            mpfr_sub(jr, ir, &w.tr, MPFR_RNDN);
            mpfr_sub(ji, ii, &w.ti, MPFR_RNDN);
            mpfr_add(ir, ir, &w.tr, MPFR_RNDN);
            mpfr_add(ii, ii, &w.ti, MPFR_RNDN);
          }
        }
      }
      mpfr_set(&w.wtemp, &w.wr, MPFR_RNDN);
      mpfr_fma(&w.wr, &w.wr, &w.wpr, &w.wr, MPFR_RNDN);
      mpfr_fms(&w.wr, &w.wi, &w.wpi, &w.wr, MPFR_RNDN);
      mpfr_neg(&w.wr, &w.wr, MPFR_RNDN);
      mpfr_fma(&w.wi, &w.wi, &w.wpr, &w.wi, MPFR_RNDN);
      mpfr_fma(&w.wi, &w.wtemp, &w.wpi, &w.wi, MPFR_RNDN);
    }
  }
}

}  // namespace

void naf_four1(double* data, int n, int sign) { four1(data + 1, n, sign, NAF_TWOPI); }
void quad_four1(double* data, int n, int sign) { four1(data + 1, n, sign, quad_twopi()); }
void dbl_fourn(double* data, const int* nn, int ndim, int sign) { fourn(data + 1, nn + 1, ndim, sign, 2.0 * DBL_PI); }
void quad_fourn(double* data, const int* nn, int ndim, int sign) { fourn(data + 1, nn + 1, ndim, sign, quad_twopi()); }

void fft_spectrum_dbl(int n, double* x, int sign) {
#ifdef ZELK_HAVE_FFTW
  if (fftw_transform(x, &n, 1, sign, SPECTRUM_FFTW_MIN, SPECTRUM_UNBUFFERED_MIN)) return;
#endif
  radix2_four1(x, n, sign, NAF_TWOPI);
}

#ifdef ZELK_HAVE_FFTW
namespace {
// The array the values are written into before a transform out of place,
// kept by each thread for its next spectrum (below 2^13 values, 128 KiB):
// taking and freeing one cost the fft statement at 2^10 values about 2 % of
// its time. A call that finds it taken (a spectrum within a spectrum) makes
// one of its own.
struct t_spectrumwork {
  double* data = nullptr;
  size_t values = 0;
  ~t_spectrumwork() { std::free(data); }
};
thread_local t_spectrumwork g_spectrumwork;

// At least the given complex values at 64 bytes (every alignment of FFTW's
// plans), the kept array when it is large enough; null when none can be had.
double* take_spectrumwork(size_t values) {
  t_spectrumwork& w = g_spectrumwork;
  if (w.data && w.values >= values) {
    double* d = w.data;
    w.data = nullptr;
    w.values = 0;
    return d;
  }
  return static_cast<double*>(std::aligned_alloc(64, values * 2 * sizeof(double)));
}

// The array back to the thread, which keeps the larger of it and its own.
void give_spectrumwork(double* d, size_t values) {
  t_spectrumwork& w = g_spectrumwork;
  if (w.data && w.values >= values) {
    std::free(d);
    return;
  }
  std::free(w.data);
  w.data = d;
  w.values = values;
}
}  // namespace
#endif

void fft_spectrum_dbl_filled(int n, double* out, int sign, void (*fill)(double*, void*), void* data) {
#ifdef ZELK_HAVE_FFTW
  const size_t total = (size_t)n;
  // plans of one alignment run on arrays of that one: off it, in place
  if (total >= SPECTRUM_FFTW_MIN && total < SPECTRUM_UNBUFFERED_MIN && fftw_alignment_of(out) == 0) {
    const t_fftkind kind = sign < 0 ? t_fftkind::c2c_forward : t_fftkind::c2c_backward;
    fftw_plan p = zlk_fft_plan(kind, n);
    double* in = p ? take_spectrumwork(total) : nullptr;
    if (in) {
      fill(in, data);
      fftw_execute_dft(p, reinterpret_cast<fftw_complex*>(in), reinterpret_cast<fftw_complex*>(out));
      give_spectrumwork(in, total);
      return;
    }
  }
#endif
  fill(out, data);
  fft_spectrum_dbl(n, out, sign);
}

void fft_dbl(int n, double* x) { four1(x, n, -1, NAF_TWOPI); }
void ifft_dbl(int n, double* x) { four1(x, n, +1, NAF_TWOPI); }
void fft_quad(int n, double* x) { four1(x, n, -1, quad_twopi()); }
void ifft_quad(int n, double* x) { four1(x, n, +1, quad_twopi()); }
void fftn_dbl(int ndim, const int* sizes, double* x) { fourn(x, sizes, ndim, -1, 2.0 * DBL_PI); }
void ifftn_dbl(int ndim, const int* sizes, double* x) { fourn(x, sizes, ndim, +1, 2.0 * DBL_PI); }
void fftn_quad(int ndim, const int* sizes, double* x) { fourn(x, sizes, ndim, -1, quad_twopi()); }
void ifftn_quad(int ndim, const int* sizes, double* x) { fourn(x, sizes, ndim, +1, quad_twopi()); }

template <class T, class P>
void fft_tmpl(P x, int n, int sign, const T& pi) {
  if (n <= 1) return;
  t_mpfrwork w;
  radix2_mpfr(x, (size_t)n, 1, 1, sign, pi, w);
}

template <class T, class P>
void fftn_tmpl(P x, const int* sizes, int ndim, int sign, const T& pi) {
  size_t total = 1;
  for (int k = 0; k < ndim; ++k) total *= (size_t)sizes[k];
  if (total <= 1) return;
  t_mpfrwork w;
  size_t p = 1;
  for (int k = ndim - 1; k >= 0; --k) {
    const size_t d = (size_t)sizes[k];
    if (d > 1) radix2_mpfr(x, d, p, total / (d * p), sign, pi, w);
    p *= d;
  }
}

template void fft_tmpl<__mpfr_struct, __mpfr_struct*>(__mpfr_struct*, int, int, const __mpfr_struct&);
template void fftn_tmpl<__mpfr_struct, __mpfr_struct*>(__mpfr_struct*, const int*, int, int, const __mpfr_struct&);

void fft_radix2(double* x, int n, int sign, double twopi) { radix2_four1(x, n, sign, twopi); }
void fftn_radix2(double* x, const int* sizes, int ndim, int sign, double twopi) {
  radix2_fourn(x, sizes, ndim, sign, twopi);
}

bool fft_on_fftw() {
#ifdef ZELK_HAVE_FFTW
  return true;
#else
  return false;
#endif
}

uint64_t fft_parallel_runs() {
#ifdef ZELK_HAVE_FFTW
  return g_parallelruns.load(std::memory_order_relaxed);
#else
  return 0;
#endif
}

uint64_t fft_parallel_from() {
#ifdef ZELK_HAVE_FFTW
  return FFTW_THREADS_MIN;
#else
  return 0;
#endif
}

// The vectors' blocks posted helpers for these passes only when the caller,
// timing a first block alone, found the rest worth a grain to each, which a
// pass bound by memory seldom is: the spectrum's samples of 2^17 values took
// 228 us on the calling thread of 8 workers, 85 us posted at once (the
// statement fft(x, y, S, F, 1, 0, 2*pi, 0) 0.58 ms, then 0.34).
void fft_blocks(uint64_t n, void (*f)(void*, uint64_t, uint64_t), void* data) {
#ifdef ZELK_HAVE_FFTW
  // blocks of whole lines of 64 bytes (4 complex values), the last one the rest
  struct t_cut {
    void (*f)(void*, uint64_t, uint64_t);
    void* data;
    uint64_t n, len;
  } cut{f, data, n, ((n + FFTW_JOBS - 1) / FFTW_JOBS + 3) & ~uint64_t(3)};
  auto one = [](void* d, int i) {
    const t_cut* c = static_cast<const t_cut*>(d);
    const uint64_t b = std::min(c->n, (uint64_t)i * c->len), e = std::min(c->n, b + c->len);
    if (b < e) c->f(c->data, b, e);
  };
  if (n >= FFTW_THREADS_MIN && post_jobs(FFTW_JOBS, one, &cut)) return;
#endif
  if (n) f(data, 0, n);
}

void fft_reset() {}

// The Fourier blocks sample through these transforms, and FFTW's threads
// run on the workers.
void fft_register() {
  cf_register_fft(fftn_dbl, ifftn_dbl, fft_reset);
#ifdef ZELK_HAVE_FFTW
  zlk_fft_setthreadloop(fftw_loop);
#endif
}
