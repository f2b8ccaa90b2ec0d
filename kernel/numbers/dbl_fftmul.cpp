#include "numbers/dbl_fftmul.h"
#include "numbers/vecmachine.h"
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>
#ifdef ZELK_HAVE_FFTW
#include <fftw3.h>
#include <mutex>
#endif

namespace {
bool g_fftw_threads = false;  // under the planner lock
}  // namespace

std::mutex& zlk_fftw_planlock() {
  static std::mutex m;
  return m;
}
void zlk_fftw_threads_started() { g_fftw_threads = true; }

#ifndef ZELK_HAVE_FFTW

bool zlk_dbl_fftband(double*, int64_t, int64_t, const double*, int64_t, const double*, int64_t) { return false; }
bool zlk_dbl_fft_available() { return false; }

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

// Plans of each length, made once under the planner lock and then run by
// every thread on arrays of its own; they live as long as the process.
struct t_plan {
  int64_t n;
  fftw_plan fwd, inv;
};
std::vector<t_plan>& plans() {
  static std::vector<t_plan>* v = new std::vector<t_plan>;
  return *v;
}
bool plan_for(int64_t n, t_plan& out) {
  std::lock_guard<std::mutex> hold(zlk_fftw_planlock());
  for (const t_plan& p : plans())
    if (p.n == n) {
      out = p;
      return true;
    }
  double* re = fftw_alloc_real((size_t)n);
  fftw_complex* c = fftw_alloc_complex((size_t)n / 2 + 1);
  t_plan p{n, nullptr, nullptr};
  if (g_fftw_threads) fftw_plan_with_nthreads(1);
  if (re && c) {
    p.fwd = fftw_plan_dft_r2c_1d((int)n, re, c, FFTW_ESTIMATE);
    p.inv = fftw_plan_dft_c2r_1d((int)n, c, re, FFTW_ESTIMATE);
  }
  if (re) fftw_free(re);
  if (c) fftw_free(c);
  if (!p.fwd || !p.inv) {
    if (p.fwd) fftw_destroy_plan(p.fwd);
    if (p.inv) fftw_destroy_plan(p.inv);
    return false;
  }
  plans().push_back(p);
  out = p;
  return true;
}

// Arrays with the alignment the plans were made for: two real ones of L and
// two complex ones of L/2 + 1. Each thread keeps those of its last product up
// to a bounded length, so that repeated products do not map fresh pages.
struct t_arrays {
  int64_t n = 0;
  double *re = nullptr, *out = nullptr;
  fftw_complex *X = nullptr, *Y = nullptr;
  void release() {
    for (void* p : {(void*)re, (void*)out, (void*)X, (void*)Y})
      if (p) fftw_free(p);
    re = out = nullptr;
    X = Y = nullptr;
    n = 0;
  }
  bool reserve(int64_t L) {
    if (n >= L) return true;
    release();
    re = fftw_alloc_real((size_t)L);
    out = fftw_alloc_real((size_t)L);
    X = fftw_alloc_complex((size_t)L / 2 + 1);
    Y = fftw_alloc_complex((size_t)L / 2 + 1);
    if (!re || !out || !X || !Y) {
      release();
      return false;
    }
    n = L;
    return true;
  }
  ~t_arrays() { release(); }
};
constexpr int64_t kKeptLength = int64_t(1) << 18;
thread_local t_arrays t_kept;

// v[0..n) times 2^-e (or its magnitudes) into re, zeros up to L.
void load(double* re, const double* v, int64_t n, int64_t L, int e, bool mag) {
  const double f = std::ldexp(1.0, -e);
  if (mag)
    for (int64_t i = 0; i < n; ++i) re[i] = std::fabs(v[i]) * f;
  else
    for (int64_t i = 0; i < n; ++i) re[i] = v[i] * f;
  std::fill(re + n, re + L, 0.0);
}

// out[0..L) = the cyclic convolution of the scaled x and y (their magnitudes
// with mag); re may be out.
void convolve(const t_plan& p, double* out, const double* x, int64_t nx, int ex, const double* y, int64_t ny, int ey,
              bool mag, double* re, fftw_complex* X, fftw_complex* Y) {
  const int64_t L = p.n, h = L / 2 + 1;
  const double inv = 1.0 / (double)L;
  load(re, x, nx, L, ex, mag);
  fftw_execute_dft_r2c(p.fwd, re, X);
  const bool square = x == y && nx == ny;
  if (!square) {
    load(re, y, ny, L, ey, mag);
    fftw_execute_dft_r2c(p.fwd, re, Y);
  }
  const fftw_complex* B = square ? X : Y;
  for (int64_t k = 0; k < h; ++k) {
    const double ar = X[k][0], ai = X[k][1], br = B[k][0], bi = B[k][1];
    X[k][0] = (ar * br - ai * bi) * inv;
    X[k][1] = (ar * bi + ai * br) * inv;
  }
  fftw_execute_dft_c2r(p.inv, X, out);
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
  t_arrays own;
  t_arrays& w = L <= kKeptLength ? t_kept : own;
  if (!w.reserve(L)) return false;
  double *const re = w.re, *const out = w.out;
  convolve(p, out, x, nx, ex, y, ny, ey, false, re, w.X, w.Y);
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
    convolve(p, re, x, nx, ex, y, ny, ey, true, re, w.X, w.Y);
    size_t n = 0;
    for (int64_t s : rows)
      if (!(re[s] >= keep)) rows[n++] = s;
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

#endif
