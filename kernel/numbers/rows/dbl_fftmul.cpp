#include "numbers/rows/dbl_fftmul.h"
#include "numbers/rows/dbl_fftown.h"
#include "numbers/libs/fft_plans.h"
#include "numbers/libs/fftwlib.h"
#include "numbers/rows/mp_kron.h"
#include "numbers/rows/vecmachine.h"
#include "parallel/zlk_parallel.h"
#include "runtime/system/system.h"
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>
#ifdef ZELK_HAVE_FFTW
#include <fftw3.h>
#include <immintrin.h>
#include <atomic>
#include <mutex>
#endif

eFftOwn g_zlk_dbl_fftown = eFftOwn::rule;

#ifndef ZELK_HAVE_FFTW

bool zlk_dbl_fftband(double*, int64_t, int64_t, const double*, int64_t, const double*, int64_t) { return false; }
bool zlk_dbl_fftband_exact(double*, int64_t, int64_t, const double*, int64_t, const double*, int64_t) {
  return false;
}
bool zlk_dbl_fft_available() { return false; }
int64_t zlk_dbl_fft_firstcost(int64_t, int64_t) { return 0; }
bool zlk_dbl_fft_askedbefore(int64_t, int64_t) { return true; }
bool zlk_dbl_fft_intmul(t_dbl_fftint_reader&, int64_t, const int64_t*, int64_t, const int64_t*, int64_t, bool) {
  return false;
}

#else

// Its own namespace, not a file-local one: builds that compile a folder's
// sources as one unit meet no clash of names.
namespace dbl_fftmul_detail {

// The transform's error bound, in units of log2(L) 2^-53 |x|_2 |y|_2.
constexpr double kFftBound = 16.0;

// The times of an exact product of one piece each (three transforms), in ns
// a cell of its transform's length, on the kernel's own transform and on
// FFTW's planned one (from 2,000 to 260,000 cells); and the own transform's
// turns and the pages of their array, a cell.
constexpr double kOwnCellNs = 12.0, kFftwCellNs = 10.0, kOwnTurnNs = 1.5;
// Past this length the own transform's passes leave the caches, where FFTW's
// recursive plans stay in them (at 2^19, half as slow again): FFTW's road.
constexpr int64_t kOwnMostLength = int64_t(1) << 18;
int64_t ownlength(int64_t nx, int64_t ny, int transforms, bool note);

// The least 2^p 3^q 5^r (p >= 1) at least m: lengths FFTW transforms at full
// speed.
int64_t smooth_at_least(int64_t m) {
  int64_t best = INT64_MAX;
  for (int64_t p2 = 2; p2 < 2 * m + 2; p2 *= 2)
    for (int64_t p3 = p2;; p3 *= 3) {
      int64_t p5 = p3;
      while (p5 < m) p5 *= 5;
      best = std::min(best, p5);
      if (p3 >= m) break;
    }
  return best;
}

// The real transforms of even length n as complex ones of n/2 on the pairs
// of neighbouring values: FFTW plans a complex transform of n/2 in a tenth of
// the time it takes for the real one of n (most of a first product's time),
// and runs it faster. Out of place: in place, FFTW copies the values once
// more. The forward and backward plans come from the process's
// cache, with the turns w^k = e^(-2 pi i k/n), 0 <= k <= n/4, that join the
// halves, made once per length.
struct t_plan {
  int64_t n;
  fftw_plan fwd, inv;
  const double* tw;  // cos and -sin of 2 pi k/n, interleaved
  bool own = false;  // the kernel's own transform (zlk_fftown_length), tw its turns
};
constexpr int kMaxLengths = 256;
struct t_lengths {
  std::mutex lock;
  t_plan made[kMaxLengths];
  std::atomic<int> count{0};
};
t_lengths& lengths() {
  static t_lengths* l = new t_lengths;
  return *l;
}
bool plan_for(int64_t n, t_plan& out) {
  t_lengths& ls = lengths();
  const int seen = ls.count.load(std::memory_order_acquire);
  for (int i = 0; i < seen; ++i)
    if (ls.made[i].n == n) return out = ls.made[i], true;
  std::lock_guard<std::mutex> hold(ls.lock);
  const int now = ls.count.load(std::memory_order_relaxed);
  for (int i = seen; i < now; ++i)
    if (ls.made[i].n == n) return out = ls.made[i], true;
  if (now >= kMaxLengths || n % 2) return false;
  const int64_t m = n / 2, q = m / 2;
  t_plan p{n, zlk_fft_plan(t_fftkind::c2c_forward, m), zlk_fft_plan(t_fftkind::c2c_backward, m), nullptr};
  if (!p.fwd || !p.inv) return false;
  // kept for the process; none to be had leaves the product to the rows
  auto* tw = static_cast<double*>(zlk_trycalloc((size_t)(2 * q + 2), sizeof(double)));
  if (!tw) return false;
  const long double step = 2 * 3.141592653589793238462643383279502884L / (long double)n;
  // a quarter turn of whole steps (n = 4q): the turn of q - k is that of k
  // with cos and sin swapped, so half the angles are enough
  const int64_t direct = n % 4 ? q : q / 2;
  for (int64_t k = 0; k <= direct; ++k) {
    const double t = (double)(step * (long double)k);
    double sn, cs;
    sincos(t, &sn, &cs);
    tw[2 * k] = cs;
    tw[2 * k + 1] = -sn;
    if (n % 4 == 0) {
      tw[2 * (q - k)] = sn;
      tw[2 * (q - k) + 1] = -cs;
    }
  }
  p.tw = tw;
  ls.made[now] = p;
  ls.count.store(now + 1, std::memory_order_release);
  out = p;
  return true;
}

// X[0..n/2] = the transform of the n doubles of in, as FFTW's real forward
// transform gives it; the own transform overwrites in.
void rfft(const t_plan& p, fftw_complex* in, fftw_complex* X) {
  const int64_t m = p.n / 2;
  if (p.own) zlk_fftown(reinterpret_cast<double*>(in), reinterpret_cast<double*>(X), m, p.tw, false);
  else fftw_execute_dft(p.fwd, in, X);
  // the transforms E of the even values and O of the odd ones, from Z and its
  // mirror: X[k] = E[k] + w^k O[k], X[m - k] = conj(E[k] - w^k O[k])
  const double z0r = X[0][0], z0i = X[0][1];
  X[0][0] = z0r + z0i, X[0][1] = 0;
  X[m][0] = z0r - z0i, X[m][1] = 0;
  for (int64_t k = 1, j = m - 1; k <= j; ++k, --j) {
    const double ar = X[k][0], ai = X[k][1], br = X[j][0], bi = X[j][1];
    const double er = 0.5 * (ar + br), ei = 0.5 * (ai - bi);  // E = (Z[k] + conj Z[j]) / 2
    const double orr = 0.5 * (ai + bi), oi = 0.5 * (br - ar);  // O = (Z[k] - conj Z[j]) / 2i
    const double wr = p.tw[2 * k], wi = p.tw[2 * k + 1];
    const double tr = wr * orr - wi * oi, ti = wr * oi + wi * orr;
    X[k][0] = er + tr, X[k][1] = ei + ti;
    if (j != k) X[j][0] = er - tr, X[j][1] = -(ei - ti);
  }
}

// n times the values whose transform is X[0..n/2] (X's imaginary ends
// ignored), as FFTW's real backward transform gives them, into the n
// doubles of out; X is overwritten.
void irfft(const t_plan& p, fftw_complex* X, fftw_complex* out) {
  const int64_t m = p.n / 2;
  // Z[k] = E + i O, E = X[k] + conj X[j], O = (X[k] - conj X[j]) conj(w^k);
  // Z[j] = conj(E) + i conj(O)
  const double x0 = X[0][0], xm = X[m][0];
  X[0][0] = x0 + xm, X[0][1] = x0 - xm;
  for (int64_t k = 1, j = m - 1; k <= j; ++k, --j) {
    const double ar = X[k][0], ai = X[k][1], br = X[j][0], bi = X[j][1];
    const double er = ar + br, ei = ai - bi, dr = ar - br, di = ai + bi;
    const double wr = p.tw[2 * k], wi = -p.tw[2 * k + 1];
    const double orr = dr * wr - di * wi, oi = dr * wi + di * wr;
    X[k][0] = er - oi, X[k][1] = ei + orr;
    if (j != k) X[j][0] = er + oi, X[j][1] = -ei + orr;
  }
  if (p.own) zlk_fftown(reinterpret_cast<double*>(X), reinterpret_cast<double*>(out), m, p.tw, true);
  else fftw_execute_dft(p.inv, X, out);
}

// Pieces per operand at most: past them the integer product is faster.
constexpr int kMaxPieces = 3;

// Arrays with the alignment the plans were made for, each of L/2 + 1
// complex values: the values of an operand or a product (L doubles), and the
// transforms of the operands, their pieces and the product. Those a call
// adds come in one block of whole pages, faulted in by one call to the
// system rather than a fault a page (most of a first product's time). Each
// thread keeps those of its last product up to a bounded length, so that
// repeated products do not map fresh pages.
constexpr int kMaxArrays = 2 * kMaxPieces + 3;  // and the own transform's turns
struct t_arrays {
  int64_t h = 0;
  fftw_complex* s[kMaxArrays] = {};
  void* blocks[kMaxArrays] = {};
  int nblocks = 0;
  void release() {
    for (int i = 0; i < nblocks; ++i) free(blocks[i]);
    for (auto& p : s) p = nullptr;
    nblocks = 0;
    h = 0;
  }
  // the first cnt of L/2 + 1 values each at least
  bool reserve(int64_t L, int cnt) {
    const int64_t need = L / 2 + 1;
    if (h < need) release(), h = need;
    int have = 0;
    while (have < cnt && s[have]) ++have;
    if (have == cnt) return true;
    constexpr size_t page = 4096;
    // 64-byte steps keep every array at FFTW's alignment
    const size_t each = ((size_t)h * sizeof(fftw_complex) + 63) & ~size_t(63);
    const size_t bytes = (each * (size_t)(cnt - have) + page - 1) & ~(page - 1);
    char* b = static_cast<char*>(aligned_alloc(page, bytes));
    if (!b) {
      release();
      return false;
    }
    zlk_advise_populate(b, bytes);
    blocks[nblocks++] = b;
    for (int i = have; i < cnt; ++i) s[i] = reinterpret_cast<fftw_complex*>(b + each * (size_t)(i - have));
    return true;
  }
  ~t_arrays() { release(); }
};
constexpr int64_t kKeptLength = int64_t(1) << 18;
thread_local t_arrays t_kept;
thread_local bool t_keptbusy = false;
// The thread's kept arrays for a product of length L, or the call's own when
// they are longer or in use (a product made while a caller's sink takes the
// sums of another).
class t_use {
 public:
  explicit t_use(int64_t L) : mine_(L <= kKeptLength && !t_keptbusy) {
    if (mine_) t_keptbusy = true;
  }
  ~t_use() {
    if (mine_) t_keptbusy = false;
  }
  t_use(const t_use&) = delete;
  t_use& operator=(const t_use&) = delete;
  t_arrays& get() { return mine_ ? t_kept : own_; }
  bool mine() const { return mine_; }

 private:
  const bool mine_;
  t_arrays own_;
};

// v[0..n) times 2^-e (or its magnitudes) into re, zeros up to L.
void load(fftw_complex* to, const double* v, int64_t n, int64_t L, int e, bool mag) {
  double* re = reinterpret_cast<double*>(to);
  const double f = std::ldexp(1.0, -e);
  if (mag)
    for (int64_t i = 0; i < n; ++i) re[i] = std::fabs(v[i]) * f;
  else
    for (int64_t i = 0; i < n; ++i) re[i] = v[i] * f;
  std::fill(re + n, re + L, 0.0);
}

// The cyclic convolution of the scaled x and y (their magnitudes with mag),
// L doubles, into A; X and Y are overwritten.
const double* convolve(const t_plan& p, const double* x, int64_t nx, int ex, const double* y, int64_t ny, int ey,
                       bool mag, fftw_complex* A, fftw_complex* X, fftw_complex* Y) {
  const int64_t L = p.n, h = L / 2 + 1;
  const double inv = 1.0 / (double)L;
  load(A, x, nx, L, ex, mag);
  rfft(p, A, X);
  const bool square = x == y && nx == ny;
  if (!square) {
    load(A, y, ny, L, ey, mag);
    rfft(p, A, Y);
  }
  const fftw_complex* B = square ? X : Y;
  for (int64_t k = 0; k < h; ++k) {
    const double ar = X[k][0], ai = X[k][1], br = B[k][0], bi = B[k][1];
    X[k][0] = (ar * br - ai * bi) * inv;
    X[k][1] = (ar * bi + ai * br) * inv;
  }
  irfft(p, X, A);
  return reinterpret_cast<const double*>(A);
}

// The largest magnitude of v[0..n), the sum of its squares and the exponent
// of the lowest bit set among its numbers (v[i] a multiple of 2^low); false
// for a value that is not finite or an operand of zeros. Four lanes of
// each, so that no chain of dependent steps sets the pace.
// Numbers that are all integers below 2^51 (the usual exact operands) take
// a lighter pass: their lowest bit is that of the OR of all of them, as
// words (x + 1.5 2^52, exact, holds x in its low bits). False, with nothing
// set, at the first block holding any other number. The lanes and blocks are
// the same in both forms, so both give the same sums.
constexpr int kScanLanes = 4;
constexpr int64_t kScanBlock = 256;
struct t_intscan {
  double m[kScanLanes] = {}, q[kScanLanes] = {};
  uint64_t bits[kScanLanes] = {};
  // one number into lane w; false when it is no integer below 2^51
  bool one(int w, double x) {
    const double a = std::fabs(x);
    const bool in = a < 0x1p51;
    const int64_t k = (int64_t)(in ? x : 0.0);
    bits[w] |= (uint64_t)k;
    m[w] = std::max(m[w], a);
    q[w] += x * x;
    return in && (double)k == x;
  }
  void finish(double& most, double& squares, int& low) const {
    const uint64_t all = bits[0] | bits[1] | bits[2] | bits[3];
    most = std::max(std::max(m[0], m[1]), std::max(m[2], m[3]));
    squares = (q[0] + q[1]) + (q[2] + q[3]);
    if (all) low = __builtin_ctzll(all);
  }
};
bool scanints_base(const double* v, int64_t n, double& most, double& squares, int& low) {
  t_intscan t;
  for (int64_t b = 0; b < n; b += kScanBlock) {
    const int64_t e = std::min(n, b + kScanBlock);
    bool ints = true;
    int64_t i = b;
    for (; i + kScanLanes <= e; i += kScanLanes)
      for (int w = 0; w < kScanLanes; ++w) ints &= t.one(w, v[i + w]);
    for (; i < e; ++i) ints &= t.one(0, v[i]);
    if (!ints) return false;
  }
  t.finish(most, squares, low);
  return true;
}
__attribute__((target("avx2"))) bool scanints_avx2(const double* v, int64_t n, double& most, double& squares,
                                                   int& low) {
  const __m256d absmask = _mm256_castsi256_pd(_mm256_set1_epi64x(INT64_MAX));
  const __m256d lim = _mm256_set1_pd(0x1p51), magic = _mm256_set1_pd(0x1.8p52);
  __m256d m = _mm256_setzero_pd(), q = _mm256_setzero_pd();
  __m256i bits = _mm256_setzero_si256();
  t_intscan t;  // the lane 0 of the blocks' tails
  for (int64_t b = 0; b < n; b += kScanBlock) {
    const int64_t e = std::min(n, b + kScanBlock);
    __m256d ok = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    int64_t i = b;
    for (; i + kScanLanes <= e; i += kScanLanes) {
      const __m256d x = _mm256_loadu_pd(v + i), a = _mm256_and_pd(x, absmask);
      const __m256d in = _mm256_cmp_pd(a, lim, _CMP_LT_OQ);
      const __m256d whole = _mm256_cmp_pd(_mm256_round_pd(x, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC), x, _CMP_EQ_OQ);
      ok = _mm256_and_pd(ok, _mm256_and_pd(in, whole));
      const __m256d xin = _mm256_and_pd(x, in);
      bits = _mm256_or_si256(bits, _mm256_sub_epi64(_mm256_castpd_si256(_mm256_add_pd(xin, magic)),
                                                    _mm256_castpd_si256(magic)));
      m = _mm256_max_pd(m, a);
      q = _mm256_add_pd(q, _mm256_mul_pd(x, x));
    }
    bool ints = _mm256_movemask_pd(ok) == 0xf;
    for (; i < e; ++i) {
      // the tail's lane 0 joins the vector's lane 0 in order: add it there now
      alignas(32) double qq[4], mm[4];
      _mm256_store_pd(qq, q);
      _mm256_store_pd(mm, m);
      t.q[0] = qq[0], t.m[0] = mm[0];
      ints &= t.one(0, v[i]);
      qq[0] = t.q[0], mm[0] = t.m[0];
      q = _mm256_load_pd(qq);
      m = _mm256_load_pd(mm);
    }
    if (!ints) return false;
  }
  alignas(32) uint64_t bb[4];
  _mm256_store_si256(reinterpret_cast<__m256i*>(bb), bits);
  _mm256_store_pd(t.q, q);
  _mm256_store_pd(t.m, m);
  t.bits[0] |= bb[0], t.bits[1] = bb[1], t.bits[2] = bb[2], t.bits[3] = bb[3];
  t.finish(most, squares, low);
  return true;
}
bool scanints(const double* v, int64_t n, double& most, double& squares, int& low) {
  const bool avx2 = zlk_cpu_has(t_zlk_cpufeature::avx2);
  return (avx2 ? scanints_avx2 : scanints_base)(v, n, most, squares, low);
}

bool scan(const double* v, int64_t n, double& most, double& squares, int& low) {
  if (scanints(v, n, most, squares, low)) return most > 0;
  constexpr int W = 4;
  double m[W] = {}, q[W] = {};
  int lo[W] = {INT_MAX, INT_MAX, INT_MAX, INT_MAX};
  bool finite = true;
  auto one = [&](int w, double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const int be = (int)((bits >> 52) & 0x7ff);
    const uint64_t mant = (bits & ((uint64_t(1) << 52) - 1)) | (be ? uint64_t(1) << 52 : 0);
    finite &= be != 0x7ff;
    const int l = (be ? be : 1) - 1075 + __builtin_ctzll(mant | (uint64_t(1) << 63));
    lo[w] = mant ? std::min(lo[w], l) : lo[w];
    m[w] = std::max(m[w], std::fabs(x));
    q[w] += x * x;
  };
  int64_t i = 0;
  for (; i + W <= n; i += W)
    for (int w = 0; w < W; ++w) one(w, v[i + w]);
  for (; i < n; ++i) one(0, v[i]);
  if (!finite) return false;
  for (int w = 0; w < W; ++w) most = std::max(most, m[w]), low = std::min(low, lo[w]);
  squares = (q[0] + q[1]) + (q[2] + q[3]);
  return most > 0;
}

// The products of index sum s for a <= s <= b, summed over the cells: the
// rows' whole work.
double rowsworkof(int64_t a, int64_t b, int64_t nx, int64_t ny) {
  // products of index sum at most t
  auto upto = [&](int64_t t) -> double {
    if (t < 0) return 0;
    const double c = (double)(nx - 1), d = (double)(ny - 1), tt = (double)t;
    double r = tt <= c ? (tt + 1) * (tt + 2) / 2 : (c + 1) * (c + 2) / 2 + (tt - c) * (c + 1);
    if (tt > d) r -= (tt - d) * (tt - d + 1) / 2;
    return r;
  };
  return upto(b) - upto(a - 1);
}

inline int64_t nearest(double v) { return t_dbl_fftint_sums::nearest(v); }

// r[s - a] += the integer nearest out[s] toint, times back, for a <= s <= top
// (each within a quarter of its integer, below 2^51).
void exactcells_base(double* r, int64_t a, int64_t top, const double* out, double toint, double back) {
  for (int64_t s = a; s <= top; ++s) r[s - a] = r[s - a] + (double)nearest(out[s] * toint) * back;
}
__attribute__((target("avx2"))) void exactcells_avx2(double* r, int64_t a, int64_t top, const double* out,
                                                     double toint, double back) {
  const __m256d ti = _mm256_set1_pd(toint), bk = _mm256_set1_pd(back);
  int64_t s = a;
  for (; s + 3 <= top; s += 4) {
    // to nearest by the instruction's own mode, not the caller's
    const __m256d v = _mm256_round_pd(_mm256_mul_pd(_mm256_loadu_pd(out + s), ti),
                                      _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    _mm256_storeu_pd(r + (s - a), _mm256_add_pd(_mm256_loadu_pd(r + (s - a)), _mm256_mul_pd(v, bk)));
  }
  exactcells_base(r + (s - a), s, top, out, toint, back);
}
void exactcells(double* r, int64_t a, int64_t top, const double* out, double toint, double back) {
  const bool avx2 = zlk_cpu_has(t_zlk_cpufeature::avx2);
  (avx2 ? exactcells_avx2 : exactcells_base)(r, a, top, out, toint, back);
}

// The exact form by FLINT's product where the rule takes it before the
// transform (numbers/rows/mp_kron.h): the numbers of x over 2^lx and of y
// over 2^ly as words, every cell r + its sum times 2^(lx + ly), as
// exactcells leaves it (a zero sum too).
bool byflint(double* r, int64_t a, int64_t top, const double* x, int64_t nx, int lx, const double* y, int64_t ny,
             int ly) {
  if (!zlk_kron_words_flintfirst(nx, ny)) return false;
  const bool square = x == y && nx == ny;
  std::vector<int64_t> wx((size_t)nx), wy(square ? 0 : (size_t)ny), sums((size_t)(top - a + 1), 0);
  for (int64_t i = 0; i < nx; ++i) wx[(size_t)i] = (int64_t)std::ldexp(x[i], -lx);
  for (int64_t j = 0; j < (int64_t)wy.size(); ++j) wy[(size_t)j] = (int64_t)std::ldexp(y[j], -ly);
  struct t_into final : t_mpz_kronsink {
    int64_t* s;
    explicit t_into(int64_t* s) : s(s) {}
    void word(int64_t k, int64_t v) override { s[k] = v; }
    void big(int64_t k, const __mpz_struct* v) override { s[k] = (int64_t)mpz_get_si(v); }  // none: below 2^51
  } into(sums.data());
  zlk_kron_words_byflint(a, top, wx.data(), nx, square ? wx.data() : wy.data(), ny, into);
  const double back = std::ldexp(1.0, lx + ly);
  for (int64_t s = a; s <= top; ++s) r[s - a] = r[s - a] + (double)sums[(size_t)(s - a)] * back;
  return true;
}

// zlk_dbl_fftband; with exactonly, only its exact form.
bool band(double* r, int64_t a, int64_t b, const double* x, int64_t nx, const double* y, int64_t ny, bool exactonly) {
  nx = std::min(nx, b + 1);
  ny = std::min(ny, b + 1);
  if (a < 0 || b < a || nx < kDblFftMinLen || ny < kDblFftMinLen) return false;
  const int64_t top = std::min(b, nx + ny - 2);
  if (top - a + 1 < kDblFftMinLen || nx + ny - 1 > (int64_t)INT32_MAX) return false;
  // products of index sum s, and the rows' whole work
  auto count = [&](int64_t s) { return std::min(s, nx - 1) - std::max<int64_t>(0, s - ny + 1) + 1; };
  const double work = rowsworkof(a, top, nx, ny);
  const int64_t L = smooth_at_least(nx + ny - 1);
  const double lg = std::log2((double)L);
  if (work < kDblFftWorkRatio * (double)L * lg) return false;
  double mx = 0, my = 0, sx = 0, sy = 0;
  int lx = INT_MAX, ly = INT_MAX;
  if (!scan(x, nx, mx, sx, lx) || !scan(y, ny, my, sy, ly)) return false;
  const int ex = std::ilogb(mx), ey = std::ilogb(my);
  if (std::abs(ex) > 400 || std::abs(ey) > 400) return false;
  // the squares in the scaled units: a power of two, exact (a square below
  // 2^-1022 of the magnitudes lost to underflow weighs nothing beside the
  // largest one's)
  const double fx = std::ldexp(1.0, -ex), fy = std::ldexp(1.0, -ey);
  sx *= fx * fx;
  sy *= fy * fy;
  // E in the scaled units, and the least lower bound of a cell's magnitudes
  // for which E <= m 2^-53 times it
  const double u = std::ldexp(1.0, -53);
  const double E = kFftBound * lg * u * std::sqrt(sx) * std::sqrt(sy) * (1 + 1e-12);
  const double gamma = (double)std::min(nx, ny) * u;
  const double keep = E + E / gamma;
  // Every product a multiple of 2^(lx + ly), every sum below 2^52 of them and
  // E below half of one: the nearest multiple is the exact sum.
  const double unit = std::ldexp(1.0, lx + ly - ex - ey);
  const bool exact = E < 0.25 * unit && mx * my * (double)std::min(nx, ny) < std::ldexp(1.0, 51 + lx + ly);
  if (exactonly && !exact) return false;
  if (exact && byflint(r, a, top, x, nx, lx, y, ny, ly)) return true;
  // the own transform for exact cells alone, its longer length within the bound
  int64_t P = exact ? ownlength(nx, ny, x == y && nx == ny ? 2 : 3, true) : 0;
  if (P && !(E * std::log2((double)P) / lg < 0.25 * unit)) P = 0;
  t_plan p;
  if (!P && !plan_for(L, p)) return false;
  t_use use(P ? P : L);
  t_arrays& w = use.get();
  if (!w.reserve(P ? P : L, P ? 4 : 3)) return false;
  if (P) {
    zlk_fftown_turns(reinterpret_cast<double*>(w.s[3]), P / 2);
    p = {P, nullptr, nullptr, reinterpret_cast<const double*>(w.s[3]), true};
  }
  const double* out = convolve(p, x, nx, ex, y, ny, ey, false, w.s[0], w.s[1], w.s[2]);
  if (exact) {
    exactcells(r, a, top, out, 1 / unit, std::ldexp(1.0, lx + ly));
    return true;
  }
  std::vector<int64_t> rows;
  double rowwork = 0;
  for (int64_t s = a; s <= top; ++s)
    if (!(std::fabs(out[s]) >= keep)) rows.push_back(s), rowwork += (double)count(s);
  if (rowwork > (double)L * lg) {
    // cells that cancel: their magnitudes tell whether the value holds
    if (!w.reserve(L, 4)) return false;
    const double* mags = convolve(p, x, nx, ex, y, ny, ey, true, w.s[3], w.s[1], w.s[2]);
    size_t n = 0;
    for (int64_t s : rows)
      if (!(mags[s] >= keep)) rows[n++] = s;
    rows.resize(n);
  }
  const double back = std::ldexp(1.0, ex + ey);
  size_t next = 0;
  for (int64_t s = a; s <= top;) {
    if (next < rows.size() && rows[next] == s) {
      // a run of cells summed by the rows
      size_t end = next + 1;
      while (end < rows.size() && rows[end] == rows[end - 1] + 1) ++end;
      const int64_t last = rows[end - 1];
      vdbl_fmaccband_rows(r + (s - a), s, last, x, (int)nx, y, (int)ny);
      next = end;
      s = last + 1;
    } else {
      r[s - a] = r[s - a] + out[s] * back;
      ++s;
    }
  }
  return true;
}
}  // namespace dbl_fftmul_detail

bool zlk_dbl_fftband(double* r, int64_t a, int64_t b, const double* x, int64_t nx, const double* y, int64_t ny) {
  return dbl_fftmul_detail::band(r, a, b, x, nx, y, ny, false);
}
bool zlk_dbl_fftband_exact(double* r, int64_t a, int64_t b, const double* x, int64_t nx, const double* y,
                           int64_t ny) {
  return dbl_fftmul_detail::band(r, a, b, x, nx, y, ny, true);
}

bool zlk_dbl_fft_available() { return true; }

namespace dbl_fftmul_detail {
// The lengths asked for, each slot written once (0 while free).
constexpr int kAskedLengths = 256;
std::atomic<int64_t> g_asked[kAskedLengths];

// Whether FFTW planned the length L.
bool planned(int64_t L) {
  t_lengths& ls = lengths();
  const int seen = ls.count.load(std::memory_order_acquire);
  for (int i = 0; i < seen; ++i)
    if (ls.made[i].n == L) return true;
  return false;
}
// Whether a product asked for L before (a full table says yes), and with
// note, L noted.
bool asked(int64_t L, bool note) {
  for (std::atomic<int64_t>& slot : g_asked) {
    int64_t v = slot.load(std::memory_order_acquire);
    if (!v && (!note || slot.compare_exchange_strong(v, L))) return false;
    if (v == L) return true;
  }
  return true;
}

// What FFTW's first product of the length L costs beyond its later ones (ns).
int64_t fftwfirst(int64_t L) {
  // measured on lengths of 4,000 to 200,000: both plans and the turns about
  // 50 us and 4 ns a cell; FFTW's planner about 250 us, its loading as much
  const int64_t plans = 50000 + 4 * L;
  if (zlk_fft_plans_made()) return plans;
  return plans + (zlk_fftwlib_ifloaded() ? 250000 : 500000);
}

// What a product on the kernel's own transform of the length P costs
// more than on FFTW's planned one of the smooth length L (ns), `transforms`
// of each, the own turns included.
int64_t ownmore(int64_t P, int64_t L, int transforms) {
  return (int64_t)((kOwnCellNs * (double)P - kFftwCellNs * (double)L) * transforms / 3 + kOwnTurnNs * (double)P);
}

// The road of a product of nx by ny cells whose sums come out exact on either
// road: 0 for FFTW's plans (already made, or the length asked for before: a
// length that comes back is planned), else the length of the kernel's own
// transform, where it costs less than FFTW's first product. `transforms`:
// those of the product; note: the length noted as asked for.
int64_t ownlength(int64_t nx, int64_t ny, int transforms, bool note) {
  if (!zlk_fftown_available()) return 0;
  if (g_zlk_dbl_fftown != eFftOwn::rule) return g_zlk_dbl_fftown == eFftOwn::always ? zlk_fftown_length(nx + ny - 1) : 0;
  const int64_t L = smooth_at_least(nx + ny - 1);
  if (planned(L) || asked(L, note)) return 0;
  const int64_t P = zlk_fftown_length(nx + ny - 1);
  return P <= kOwnMostLength && ownmore(P, L, transforms) < fftwfirst(L) ? P : 0;
}
}  // namespace dbl_fftmul_detail

int64_t zlk_dbl_fft_firstcost(int64_t nx, int64_t ny) {
  using namespace dbl_fftmul_detail;
  if (nx < 1 || ny < 1 || nx + ny - 1 > (int64_t)INT32_MAX) return 0;
  const int64_t L = smooth_at_least(nx + ny - 1);
  if (planned(L)) return 0;
  // the exact products of one piece each, the most common (three transforms)
  if (const int64_t P = ownlength(nx, ny, 3, false)) return std::max<int64_t>(1, ownmore(P, L, 3));
  return fftwfirst(L);
}

bool zlk_dbl_fft_askedbefore(int64_t nx, int64_t ny) {
  using namespace dbl_fftmul_detail;
  if (nx < 1 || ny < 1 || nx + ny - 1 > (int64_t)INT32_MAX) return true;
  return asked(smooth_at_least(nx + ny - 1), true);
}

namespace dbl_fftmul_detail {


inline uint64_t mag(int64_t v) { return v < 0 ? 0 - (uint64_t)v : (uint64_t)v; }

int bitsof(const int64_t* v, int64_t n) {
  uint64_t m = 0;
  for (int64_t i = 0; i < n; ++i) m |= mag(v[i]);
  return m ? 64 - __builtin_clzll(m) : 0;
}

// The 2-norms of the k pieces of b bits of v.
void piecenorms(const int64_t* v, int64_t n, int b, int k, double* norm) {
  double s[kMaxPieces] = {};
  const uint64_t mask = b >= 64 ? ~uint64_t(0) : (uint64_t(1) << b) - 1;
  for (int64_t i = 0; i < n; ++i) {
    uint64_t a = mag(v[i]);
    for (int m = 0; m < k; ++m, a = b >= 64 ? 0 : a >> b) {
      const double p = (double)(a & mask);
      s[m] += p * p;
    }
  }
  for (int m = 0; m < k; ++m) norm[m] = std::sqrt(s[m]) * (1 + 1e-12);
}

// Piece m of v into the doubles of to, zeros up to L.
void loadpiece(fftw_complex* to, const int64_t* v, int64_t n, int64_t L, int b, int m) {
  double* re = reinterpret_cast<double*>(to);
  const uint64_t mask = (uint64_t(1) << b) - 1;
  const int sh = b * m;
  for (int64_t i = 0; i < n; ++i) {
    const double p = (double)((mag(v[i]) >> sh) & mask);
    re[i] = v[i] < 0 ? -p : p;
  }
  std::fill(re + n, re + L, 0.0);
}

// The product's values at 1 and -1 and the derivative's at 1, modulo 2^64.
struct t_checks {
  uint64_t at1 = 0, atm1 = 0, d1 = 0;
  void add(int64_t k, uint64_t c) {
    at1 += c;
    atm1 += k & 1 ? 0 - c : c;
    d1 += (uint64_t)k * c;
  }
  bool operator==(const t_checks&) const = default;
};
t_checks expected(const int64_t* x, int64_t nx, const int64_t* y, int64_t ny) {
  uint64_t x1 = 0, xm = 0, xd = 0, y1 = 0, ym = 0, yd = 0;
  for (int64_t i = 0; i < nx; ++i) {
    const uint64_t v = (uint64_t)x[i];
    x1 += v, xm += i & 1 ? 0 - v : v, xd += (uint64_t)i * v;
  }
  for (int64_t j = 0; j < ny; ++j) {
    const uint64_t v = (uint64_t)y[j];
    y1 += v, ym += j & 1 ? 0 - v : v, yd += (uint64_t)j * v;
  }
  return {x1 * y1, xm * ym, xd * y1 + x1 * yd};
}

}  // namespace dbl_fftmul_detail

namespace dbl_fftmul_detail {
// The sums of every degree, for products of several pieces, kept per thread
// like the arrays.
thread_local std::vector<__int128> t_keptsums;

// f(0), ..., f(n - 1) over the workers of ctx (null: on the caller, in order).
template <class F>
void each(t_cctx* ctx, int n, F f) {
  if (!ctx || n < 2) {
    for (int i = 0; i < n; ++i) f(i);
    return;
  }
  parallel_loop_for_fast3(*ctx, 0, n - 1, [&f](int i, t_cctx*) {
    f(i);
    return true;
  });
}
}  // namespace dbl_fftmul_detail

bool zlk_dbl_fft_intmul(t_dbl_fftint_reader& out, int64_t len, const int64_t* x, int64_t nx, const int64_t* y,
                        int64_t ny, bool workers) {
  using namespace dbl_fftmul_detail;
  if (nx < 1 || ny < 1 || len < 1 || len > nx + ny - 1 || nx + ny - 1 > (int64_t)INT32_MAX) return false;
  const bool square = x == y && nx == ny;
  const int bx = bitsof(x, nx), by = square ? bx : bitsof(y, ny);
  if (!bx || !by || bx > 62 || by > 62) return false;
  // every sum below 2^126
  if (bx + by + 64 - __builtin_clzll((uint64_t)std::min(nx, ny)) > 126) return false;
  // the own transform's length, or FFTW's
  const int64_t P = ownlength(nx, ny, square ? 2 : 3, true);
  const int64_t L = P ? P : smooth_at_least(nx + ny - 1);
  const double lg = std::log2((double)L), u = std::ldexp(1.0, -53);
  // The pieces: wx bits of x in cx pieces, wy of y in cy, the fewest
  // transforms (cx + cy forward, one backward per shift wx m + wy l of the
  // piece products) whose every sum of products of one shift the bound
  // certifies. A square splits both alike, its transforms shared.
  struct t_split {
    int cx, cy, wx, wy, shifts, cost;
  };
  t_split splits[kMaxPieces * kMaxPieces];
  int nsplits = 0;
  for (int cx = 1; cx <= kMaxPieces; ++cx)
    for (int cy = 1; cy <= kMaxPieces; ++cy) {
      if (square && cx != cy) continue;
      const int wx = (bx + cx - 1) / cx, wy = square ? wx : (by + cy - 1) / cy;
      if ((cx > 1 && wx * (cx - 1) >= bx) || (cy > 1 && wy * (cy - 1) >= by)) continue;  // an empty piece
      // shifts wx m + wy l, one backward transform each
      int shifts[kMaxPieces * kMaxPieces], ns = 0;
      for (int m = 0; m < cx; ++m)
        for (int l = 0; l < cy; ++l) {
          const int sh = wx * m + wy * l;
          if (std::find(shifts, shifts + ns, sh) == shifts + ns) shifts[ns++] = sh;
        }
      splits[nsplits++] = {cx, cy, wx, wy, ns, cx + (square ? 0 : cy) + ns};
    }
  std::stable_sort(splits, splits + nsplits, [](const t_split& p, const t_split& q) { return p.cost < q.cost; });
  int kx = 0, ky = 0, bwx = 0, bwy = 0, nshifts = 0;
  double nxs[kMaxPieces], nys[kMaxPieces];
  for (int i = 0; i < nsplits && !kx; ++i) {
    const t_split& c = splits[i];
    piecenorms(x, nx, c.wx, c.cx, nxs);
    if (square) std::copy(nxs, nxs + c.cx, nys);
    else piecenorms(y, ny, c.wy, c.cy, nys);
    bool fits = true;
    for (int m0 = 0; m0 < c.cx && fits; ++m0)
      for (int l0 = 0; l0 < c.cy && fits; ++l0) {
        const int sh = c.wx * m0 + c.wy * l0;
        double e = 0;
        for (int m = 0; m < c.cx; ++m)
          for (int l = 0; l < c.cy; ++l)
            if (c.wx * m + c.wy * l == sh) e += nxs[m] * nys[l];
        fits = kFftBound * lg * u * e < 0.25;
      }
    if (fits) kx = c.cx, ky = c.cy, bwx = c.wx, bwy = c.wy, nshifts = c.shifts;
  }
  if (!kx) return false;
  t_plan p;
  if (!P && !plan_for(L, p)) return false;
  t_use use(L);
  t_arrays& sp = use.get();
  const int64_t h = L / 2 + 1;
  // one piece each: the product's transform in the first operand's; two
  // shifts (two pieces of one operand, the other whole, one pair a shift):
  // each product's transform in that of the piece that only it multiplies,
  // the first's values then in the whole operand's transform, joined to the
  // second's as they are read, with no array of sums
  const bool one = kx == 1 && ky == 1, two = nshifts == 2;
  const int arrays = (one || two ? 1 : 2) + kx + (square ? 0 : ky);
  if (!sp.reserve(L, arrays + (P ? 1 : 0))) return false;
  if (P) {
    zlk_fftown_turns(reinterpret_cast<double*>(sp.s[arrays]), P / 2);
    p = {P, nullptr, nullptr, reinterpret_cast<const double*>(sp.s[arrays]), true};
  }
  fftw_complex* A = sp.s[0];
  fftw_complex** X = sp.s + (one || two ? 1 : 2);
  fftw_complex** Y = square ? X : X + kx;
  fftw_complex* B = two ? (kx == 2 ? Y[0] : X[0]) : nullptr;
  fftw_complex* Z = one ? X[0] : two ? nullptr : sp.s[1];
  t_cctx* ctx = workers ? t_cctx::getLocalCctx() : nullptr;
  if (ctx && !ctx->couldbeparallel()) ctx = nullptr;
  // The forward transforms, x's pieces then y's. On workers two at a time,
  // the second loading its values into an array still free: the product's
  // (several shifts), or that of the last transform (two shifts), which
  // then runs last.
  const int nfwd = kx + (square ? 0 : ky);
  auto forward = [&](int j, fftw_complex* in) {
    if (j < kx) loadpiece(in, x, nx, L, bwx, j);
    else loadpiece(in, y, ny, L, bwy, j - kx);
    rfft(p, in, j < kx ? X[j] : Y[j - kx]);
  };
  fftw_complex* spare = !ctx || one ? nullptr : two ? Y[ky - 1] : Z;
  const int paired = !spare ? 0 : two ? (nfwd - 1) / 2 * 2 : nfwd / 2 * 2;
  for (int j = 0; j < paired; j += 2) each(ctx, 2, [&](int i) { forward(j + i, i ? spare : A); });
  for (int j = paired; j < nfwd; ++j) forward(j, A);
  const double inv = 1.0 / (double)L;
  const int64_t n = nx + ny - 1;
  // the bound puts each value within a quarter of its integer, below 2^47
  auto near = nearest;
  std::vector<__int128> ownsums;
  std::vector<__int128>& sums = use.mine() ? t_keptsums : ownsums;
  if (!one && !two) {
    if (sums.capacity() < (size_t)n) {
      sums.clear();
      sums.reserve((size_t)n);
      zlk_advise_populate(sums.data(), (size_t)n * sizeof(__int128));
    }
    sums.assign((size_t)n, 0);
  }
  const double* o = reinterpret_cast<const double*>(A);
  const double* o0 = reinterpret_cast<const double*>(B);
  int sh1 = 0;  // the second shift of two
  if (two) {
    fftw_complex* own[2] = {kx == 2 ? X[0] : Y[0], kx == 2 ? X[1] : Y[1]};
    for (fftw_complex* P : own)
      for (int64_t k = 0; k < h; ++k) {
        const double ar = P[k][0], ai = P[k][1], br = B[k][0], bi = B[k][1];
        P[k][0] = (ar * br - ai * bi) * inv;
        P[k][1] = (ar * bi + ai * br) * inv;
      }
    each(ctx, 2, [&](int i) { irfft(p, own[i], i ? A : B); });
    sh1 = kx == 2 ? bwx : bwy;
  }
  bool done[kMaxPieces][kMaxPieces] = {};
  for (int m0 = 0; m0 < kx && !two; ++m0)
    for (int l0 = 0; l0 < ky; ++l0) {
      if (done[m0][l0]) continue;
      const int sh = bwx * m0 + bwy * l0;
      // the pairs of this shift
      int pm[kMaxPieces * kMaxPieces], pl[kMaxPieces * kMaxPieces], np = 0;
      for (int m = 0; m < kx; ++m)
        for (int l = 0; l < ky; ++l)
          if (bwx * m + bwy * l == sh) pm[np] = m, pl[np++] = l, done[m][l] = true;
      for (int64_t k = 0; k < h; ++k) {
        double zr = 0, zi = 0;
        for (int q = 0; q < np; ++q) {
          const double ar = X[pm[q]][k][0], ai = X[pm[q]][k][1], br = Y[pl[q]][k][0], bi = Y[pl[q]][k][1];
          zr += ar * br - ai * bi;
          zi += ar * bi + ai * br;
        }
        Z[k][0] = zr * inv;
        Z[k][1] = zi * inv;
      }
      irfft(p, Z, A);
      if (!one)
        for (int64_t k = 0; k < n; ++k) sums[(size_t)k] += (__int128)near(o[k]) << sh;
    }
  const t_dbl_fftint_sums sum = one ? t_dbl_fftint_sums(o, nullptr, 0, nullptr)
                                : two ? t_dbl_fftint_sums(o0, o, sh1, nullptr)
                                      : t_dbl_fftint_sums(nullptr, nullptr, 0, sums.data());
  // every degree, those from len on formed for the checks only, in ranges
  // on workers (sums modulo 2^64: the same in any order)
  constexpr int kRanges = 16;
  t_checks part[kRanges];
  const int ranges = ctx ? kRanges : 1;
  each(ctx, ranges, [&](int i) {
    for (int64_t k = n * i / ranges, e = n * (i + 1) / ranges; k < e; ++k) part[i].add(k, (uint64_t)sum(k));
  });
  t_checks got;
  for (int i = 0; i < ranges; ++i)
    got.at1 += part[i].at1, got.atm1 += part[i].atm1, got.d1 += part[i].d1;
  if (!(got == expected(x, nx, y, ny))) return false;
  out.read(sum);
  return true;
}

#endif

bool zlk_dbl_fft_intmul(t_dbl_fftint_sink& out, int64_t len, const int64_t* x, int64_t nx, const int64_t* y,
                        int64_t ny) {
  struct t_each final : t_dbl_fftint_reader {
    t_dbl_fftint_sink& out;
    int64_t len;
    t_each(t_dbl_fftint_sink& o, int64_t l) : out(o), len(l) {}
    void read(const t_dbl_fftint_sums& s) override {
      for (int64_t k = 0; k < len; ++k) out.sum(k, s(k));
    }
  } each(out, len);
  return zlk_dbl_fft_intmul(each, len, x, nx, y, ny);
}

bool zlk_dbl_fft_intmul(__int128* r, int64_t len, const int64_t* x, int64_t nx, const int64_t* y, int64_t ny) {
  struct t_into final : t_dbl_fftint_sink {
    __int128* r;
    explicit t_into(__int128* r) : r(r) {}
    void sum(int64_t k, __int128 v) override { r[k] = v; }
  } into(r);
  return zlk_dbl_fft_intmul(into, len, x, nx, y, ny);
}
