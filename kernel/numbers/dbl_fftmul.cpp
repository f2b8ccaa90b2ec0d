#include "numbers/dbl_fftmul.h"
#include "numbers/fft_plans.h"
#include "numbers/vecmachine.h"
#include "runtime/zlk_os.h"
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>
#ifdef ZELK_HAVE_FFTW
#include <fftw3.h>
#include <atomic>
#include <mutex>
#endif

#ifndef ZELK_HAVE_FFTW

bool zlk_dbl_fftband(double*, int64_t, int64_t, const double*, int64_t, const double*, int64_t) { return false; }
bool zlk_dbl_fft_available() { return false; }
bool zlk_dbl_fft_intmul(t_dbl_fftint_sink&, int64_t, const int64_t*, int64_t, const int64_t*, int64_t) { return false; }

#else

// Its own namespace, not a file-local one: builds that compile a folder's
// sources as one unit meet no clash of names.
namespace dbl_fftmul_detail {

// The rows form at least this many products per unit of transform work
// (L log2 L) before the transform is taken: measured where both take the same
// time on operands of equal length.
constexpr double kWorkRatio = 30.0;
// The transform's error bound, in units of log2(L) 2^-53 |x|_2 |y|_2.
constexpr double kFftBound = 16.0;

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
  for (int64_t k = 0; k <= q; ++k) {
    const double t = (double)(step * (long double)k);
    tw[2 * k] = std::cos(t);
    tw[2 * k + 1] = -std::sin(t);
  }
  p.tw = tw;
  ls.made[now] = p;
  ls.count.store(now + 1, std::memory_order_release);
  out = p;
  return true;
}

// X[0..n/2] = the transform of the n doubles of in, as FFTW's real forward
// transform gives it.
void rfft(const t_plan& p, fftw_complex* in, fftw_complex* X) {
  const int64_t m = p.n / 2;
  fftw_execute_dft(p.fwd, in, X);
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
  fftw_execute_dft(p.inv, X, out);
}

// Pieces per operand at most: past them the integer product is faster.
constexpr int kMaxPieces = 3;

// Arrays with the alignment the plans were made for, each of L/2 + 1
// complex values: the values of an operand or a product (L doubles), and the
// transforms of the operands, their pieces and the product. Each thread keeps those of its last product up
// to a bounded length, so that repeated products do not map fresh pages.
struct t_arrays {
  int64_t h = 0;
  fftw_complex* s[2 * kMaxPieces + 2] = {};
  void release() {
    for (auto& p : s)
      if (p) fftw_free(p), p = nullptr;
    h = 0;
  }
  // the first cnt of L/2 + 1 values each at least
  bool reserve(int64_t L, int cnt) {
    const int64_t need = L / 2 + 1;
    if (h < need) release(), h = need;
    for (int i = 0; i < cnt; ++i)
      if (!s[i] && !(s[i] = fftw_alloc_complex((size_t)h))) {
        release();
        return false;
      }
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

// The largest magnitude of v[0..n) and the exponent of the lowest bit set
// among its numbers (v[i] a multiple of 2^low); false for a value that is not
// finite or an operand of zeros.
bool scan(const double* v, int64_t n, double& most, int& low) {
  for (int64_t i = 0; i < n; ++i) {
    uint64_t bits;
    std::memcpy(&bits, &v[i], sizeof bits);
    const int be = (int)((bits >> 52) & 0x7ff);
    uint64_t mant = bits & ((uint64_t(1) << 52) - 1);
    if (be == 0x7ff) return false;
    if (be) mant |= uint64_t(1) << 52;
    if (!mant) continue;
    low = std::min(low, (be ? be : 1) - 1075 + __builtin_ctzll(mant));
    most = std::max(most, std::fabs(v[i]));
  }
  return most > 0;
}

}  // namespace dbl_fftmul_detail

bool zlk_dbl_fft_available() { return true; }

bool zlk_dbl_fftband(double* r, int64_t a, int64_t b, const double* x, int64_t nx, const double* y, int64_t ny) {
  using namespace dbl_fftmul_detail;
  nx = std::min(nx, b + 1);
  ny = std::min(ny, b + 1);
  if (a < 0 || b < a || nx < kDblFftMinLen || ny < kDblFftMinLen) return false;
  const int64_t top = std::min(b, nx + ny - 2);
  if (top - a + 1 < kDblFftMinLen || nx + ny - 1 > (int64_t)INT32_MAX) return false;
  // products of index sum s, and the rows' whole work
  auto count = [&](int64_t s) { return std::min(s, nx - 1) - std::max<int64_t>(0, s - ny + 1) + 1; };
  double work = 0;
  for (int64_t s = a; s <= top; ++s) work += (double)count(s);
  const int64_t L = smooth_at_least(nx + ny - 1);
  const double lg = std::log2((double)L);
  if (work < kWorkRatio * (double)L * lg) return false;
  double mx = 0, my = 0;
  int lx = INT_MAX, ly = INT_MAX;
  if (!scan(x, nx, mx, lx) || !scan(y, ny, my, ly)) return false;
  const int ex = std::ilogb(mx), ey = std::ilogb(my);
  if (std::abs(ex) > 400 || std::abs(ey) > 400) return false;
  double sx = 0, sy = 0;
  const double fx = std::ldexp(1.0, -ex), fy = std::ldexp(1.0, -ey);
  for (int64_t i = 0; i < nx; ++i) sx += (x[i] * fx) * (x[i] * fx);
  for (int64_t i = 0; i < ny; ++i) sy += (y[i] * fy) * (y[i] * fy);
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
  t_plan p;
  if (!plan_for(L, p)) return false;
  t_use use(L);
  t_arrays& w = use.get();
  if (!w.reserve(L, 3)) return false;
  const double* out = convolve(p, x, nx, ex, y, ny, ey, false, w.s[0], w.s[1], w.s[2]);
  if (exact) {
    const double toint = 1 / unit, back = std::ldexp(1.0, lx + ly);
    for (int64_t s = a; s <= top; ++s) r[s - a] = r[s - a] + std::nearbyint(out[s] * toint) * back;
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
}  // namespace dbl_fftmul_detail

bool zlk_dbl_fft_intmul(t_dbl_fftint_sink& out, int64_t len, const int64_t* x, int64_t nx, const int64_t* y,
                        int64_t ny) {
  using namespace dbl_fftmul_detail;
  if (nx < 1 || ny < 1 || len < 1 || len > nx + ny - 1 || nx + ny - 1 > (int64_t)INT32_MAX) return false;
  const bool square = x == y && nx == ny;
  const int bx = bitsof(x, nx), by = square ? bx : bitsof(y, ny);
  if (!bx || !by || bx > 62 || by > 62) return false;
  // every sum below 2^126
  if (bx + by + 64 - __builtin_clzll((uint64_t)std::min(nx, ny)) > 126) return false;
  const int64_t L = smooth_at_least(nx + ny - 1);
  const double lg = std::log2((double)L), u = std::ldexp(1.0, -53);
  // the fewest pieces whose every sum of products the bound certifies
  int b = 0, kx = 0, ky = 0;
  double nxs[kMaxPieces], nys[kMaxPieces];
  for (int k = 1; k <= kMaxPieces && !b; ++k) {
    const int w = (std::max(bx, by) + k - 1) / k;
    const int cx = (bx + w - 1) / w, cy = (by + w - 1) / w;
    piecenorms(x, nx, w, cx, nxs);
    if (square) std::copy(nxs, nxs + cx, nys);
    else piecenorms(y, ny, w, cy, nys);
    bool fits = true;
    for (int s = 0; s <= cx + cy - 2 && fits; ++s) {
      double e = 0;
      for (int m = std::max(0, s - cy + 1); m <= std::min(s, cx - 1); ++m) e += nxs[m] * nys[s - m];
      fits = kFftBound * lg * u * e < 0.25;
    }
    if (fits) b = w, kx = cx, ky = cy;
  }
  if (!b) return false;
  t_plan p;
  if (!plan_for(L, p)) return false;
  t_use use(L);
  t_arrays& sp = use.get();
  const int64_t h = L / 2 + 1;
  // one piece each: the product's transform in the first operand's
  const bool one = kx == 1 && ky == 1;
  if (!sp.reserve(L, (one ? 1 : 2) + kx + (square ? 0 : ky))) return false;
  fftw_complex* A = sp.s[0];
  fftw_complex** X = sp.s + (one ? 1 : 2);
  fftw_complex** Y = square ? X : X + kx;
  fftw_complex* Z = one ? X[0] : sp.s[1];
  for (int m = 0; m < kx; ++m) {
    loadpiece(A, x, nx, L, b, m);
    rfft(p, A, X[m]);
  }
  if (!square)
    for (int m = 0; m < ky; ++m) {
      loadpiece(A, y, ny, L, b, m);
      rfft(p, A, Y[m]);
    }
  const double inv = 1.0 / (double)L;
  const int64_t n = nx + ny - 1;
  // the bound puts each value within a quarter of its integer, below 2^47:
  // rounded whatever the rounding mode
  auto near = [](double v) { return (int64_t)(v + (v >= 0 ? 0.5 : -0.5)); };
  std::vector<__int128> ownsums;
  std::vector<__int128>& sums = use.mine() ? t_keptsums : ownsums;
  if (!one) sums.assign((size_t)n, 0);
  const double* o = reinterpret_cast<const double*>(A);
  for (int s = 0; s <= kx + ky - 2; ++s) {
    const int m0 = std::max(0, s - ky + 1), m1 = std::min(s, kx - 1);
    for (int64_t k = 0; k < h; ++k) {
      double zr = 0, zi = 0;
      for (int m = m0; m <= m1; ++m) {
        const double ar = X[m][k][0], ai = X[m][k][1], br = Y[s - m][k][0], bi = Y[s - m][k][1];
        zr += ar * br - ai * bi;
        zi += ar * bi + ai * br;
      }
      Z[k][0] = zr * inv;
      Z[k][1] = zi * inv;
    }
    irfft(p, Z, A);
    if (!one) {
      const int sh = b * s;
      for (int64_t k = 0; k < n; ++k) sums[(size_t)k] += (__int128)near(o[k]) << sh;
    }
  }
  // every degree, those from len on formed for the checks only
  t_checks got;
  if (one)
    for (int64_t k = 0; k < n; ++k) got.add(k, (uint64_t)near(o[k]));
  else
    for (int64_t k = 0; k < n; ++k) got.add(k, (uint64_t)sums[(size_t)k]);
  if (!(got == expected(x, nx, y, ny))) return false;
  if (one)
    for (int64_t k = 0; k < len; ++k) out.sum(k, near(o[k]));
  else
    for (int64_t k = 0; k < len; ++k) out.sum(k, sums[(size_t)k]);
  return true;
}

#endif

bool zlk_dbl_fft_intmul(__int128* r, int64_t len, const int64_t* x, int64_t nx, const int64_t* y, int64_t ny) {
  struct t_into final : t_dbl_fftint_sink {
    __int128* r;
    explicit t_into(__int128* r) : r(r) {}
    void sum(int64_t k, __int128 v) override { r[k] = v; }
  } into(r);
  return zlk_dbl_fft_intmul(into, len, x, nx, y, ny);
}
