/*
 * Works on arrays of doubles and complex pairs, element by element or through index arrays, and
 * adds polynomial products into a destination. Products of double arrays go to vdbl_fmaccband,
 * which offers them to the FFT transform first and otherwise runs rows in blocks, with AVX2 where
 * the processor has it. Complex products and short runs of pointers use plain nested loops
 * instead. The block code keeps the order of additions of the plain loops, so the choice between
 * its scalar and vector forms does not change a result.
 */
#include "numbers/rows/vecmachine.h"
#include "numbers/rows/dbl_fftmul.h"
#include <immintrin.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>
#include <type_traits>
#include <vector>
#include "runtime/system/system.h"

namespace {

// The plain four-multiplication formula, with no special treatment of infinities or NaN:
// (1+2i)(3+4i) gives 3-8 = -5 and 4+6 = 10.
inline complexe cm(complexe a, complexe b) { return complexe{a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
inline zquad zm(zquad a, zquad b) { return zquad{a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
// Smith's method
inline zquad zd(zquad a, zquad b) {
  // Dividing by the larger component keeps |r| at most 1, so the squares of b are never formed and
  // cannot overflow on their own. For (1+2i)/(3+4i), r = 0.75 and d = 4 * 1.5625 = 6.25, giving
  // 2.75/6.25 = 0.44 and 0.5/6.25 = 0.08. A zero divisor also lands here, and its 0/0 makes both
  // parts NaN.
  if (std::fabs(b.re) <= std::fabs(b.im)) {
    double r = b.re / b.im, d = b.im * (r * r + 1);
    return zquad{(a.re * r + a.im) / d, (a.im * r - a.re) / d};
  }
  double r = b.im / b.re, d = b.re * (r * r + 1);
  return zquad{(a.re + a.im * r) / d, (a.im - a.re * r) / d};
}
// Real power in polar form: the modulus is raised to p and the angle multiplied by it. The angle
// from atan2 lies between -pi and pi, so the result is on the principal branch: -1 to the power
// 0.5 comes out near i, not -i.
inline zquad zpolar(zquad z, double p) {
  const double m = std::pow(std::hypot(z.re, z.im), p), t = std::atan2(z.im, z.re) * p;
  return zquad{m * std::cos(t), m * std::sin(t)};
}
// Binary powering, lowest bit first. For e = 5 (binary 101), r takes base, skips base^2, then
// takes base^4. An exponent of 0 returns 1.
inline zquad zpowu(zquad base, unsigned int e) {
  zquad r{1.0, 0.0};
  for (;;) {
    if (e & 1) r = zm(r, base);
    // Leaving before the squaring spares a last square that no bit would use and that might
    // overflow.
    if (e < 2) break;
    base = zquad{base.re * base.re - base.im * base.im, 2 * base.re * base.im};
    e /= 2;
  }
  return r;
}

// Calls f for 0 to n-1 in ascending order, and not at all when n is 0 or less. The scatter loops
// below rely on this order when an index occurs twice.
template <class F>
inline void each(int n, F f) {
  for (int i = 0; i < n; ++i) f(i);
}

}  // namespace

void vdbl_add(double* r, const double* x, const double* y, int n) { each(n, [&](int i) { r[i] = x[i] + y[i]; }); }
void vdbl_mul_dbl(double* r, const double* x, double s, int n) { each(n, [&](int i) { r[i] = x[i] * s; }); }
// A repeated index accumulates: with k = {2, 2}, r[2] gains x[0] and then x[1]. The caller must
// make r long enough for the largest index, as nothing checks it.
void vdbl_add_vdbl_ui(double* r, const double* x, const uint32_t* k, int n) { each(n, [&](int i) { r[k[i]] += x[i]; }); }
void vdbl_add_vdbl_usi(double* r, const double* x, const uint16_t* k, int n) { each(n, [&](int i) { r[k[i]] += x[i]; }); }
// With a repeated index the last value written stays, so the ascending order decides the result.
void vdbl_set_ui(double* r, const double* x, const uint32_t* k, int n) { each(n, [&](int i) { r[k[i]] = x[i]; }); }
// One accumulator in index order: splitting the sum into several partial sums would change its
// rounding. Only y is read through k; x is read densely.
double vdbl_dotprod_ui(const double* x, const double* y, const uint32_t* k, int n) {
  double s = 0;
  for (int i = 0; i < n; ++i) s = s + x[i] * y[k[i]];
  return s;
}
double vdbl_dotprod_usi(const double* x, const double* y, const uint16_t* k, int n) {
  double s = 0;
  for (int i = 0; i < n; ++i) s = s + x[i] * y[k[i]];
  return s;
}

// Results are the doubles 1.0 and 0.0, the form vdbl_cmpand and vdbl_cmpor expect. A NaN on either
// side gives 0.0 in every comparison but !=, which gives 1.0.
#define ZLK_VCMP_DBL(name, op) \
  void name(double* r, const double* x, double s, int n) { each(n, [&](int i) { r[i] = (x[i] op s) ? 1.0 : 0.0; }); }
ZLK_VCMP_DBL(vdbl_cmpeq_dbl, ==)
ZLK_VCMP_DBL(vdbl_cmpne_dbl, !=)
ZLK_VCMP_DBL(vdbl_cmpge_dbl, >=)
ZLK_VCMP_DBL(vdbl_cmple_dbl, <=)
ZLK_VCMP_DBL(vdbl_cmpgt_dbl, >)
ZLK_VCMP_DBL(vdbl_cmplt_dbl, <)
#undef ZLK_VCMP_DBL
#define ZLK_VCMP(name, op)                                    \
  void name(double* r, const double* x, const double* y, int n) { \
    each(n, [&](int i) { r[i] = (x[i] op y[i]) ? 1.0 : 0.0; });  \
  }
ZLK_VCMP(vdbl_cmplt, <)
ZLK_VCMP(vdbl_cmpgt, >)
ZLK_VCMP(vdbl_cmple, <=)
ZLK_VCMP(vdbl_cmpge, >=)
#undef ZLK_VCMP
void vdbl_cmpand(double* r, const double* x, const double* y, int n) {
  // Only exactly 1.0 counts as true; a 2.0 counts as false, so the inputs should be masks made by
  // the comparisons above.
  each(n, [&](int i) { r[i] = (x[i] == 1.0 && y[i] == 1.0) ? 1.0 : 0.0; });
}
void vdbl_cmpor(double* r, const double* x, const double* y, int n) {
  each(n, [&](int i) { r[i] = (x[i] == 1.0 || y[i] == 1.0) ? 1.0 : 0.0; });
}
void vdbl_erf(double* r, const double* x, int n) { each(n, [&](int i) { r[i] = std::erf(x[i]); }); }
void vdbl_erfc(double* r, const double* x, int n) { each(n, [&](int i) { r[i] = std::erfc(x[i]); }); }
void vdbl_sign(double* r, const double* x, int n) {
  // A zero is passed through as it is, so -0.0 keeps its sign; other numbers give 1.0 or -1.0.
  each(n, [&](int i) { r[i] = x[i] == 0.0 ? x[i] : std::copysign(1.0, x[i]); });
}

// Double products row block by row block: a block of kRows rows loads each
// destination cell once and adds the block's products into it in ascending
// row order, so every cell takes the same products in the same order, each
// product and each sum rounded on its own, as row by row. The cells that
// every row of the block reaches run four at a time where the machine has
// 256-bit vectors.
namespace {
// Eight broadcast coefficients, the running sum and a product fit together in the sixteen vector
// registers of x86-64.
constexpr int kRows = 8;
// Cell k of r (degree a + k) takes rows i0 .. i0 + n - 1 in ascending order.
inline void bandcell(double* r, int64_t k, int64_t a, int64_t i0, int n, const double* x, const double* y, int ny) {
  double v = r[k];
  for (int q = 0; q < n; ++q) {
    // The column is the cell's degree less the row: with a = 10, k = 2, i0 = 8 and q = 1, degree
    // 12 in row 9 needs y[3]. Rows whose column falls outside y add nothing.
    const int64_t j = k + a - i0 - q;
    if (j >= 0 && j < ny) v = v + x[i0 + q] * y[j];
  }
  r[k] = v;
}
// The cells of the block that every row reaches: [m0, m1]; the others, in
// [k0, k1], take the rows that reach them.
struct t_block {
  int64_t k0, k1, m0, m1;
  // Bounds are offsets from degree a, both ends included. With i0 = 8, R = 8, a = 0, ny = 20 and a
  // large b, the rows touch cells 8 to 34, and all eight reach 15 to 27. When ny < R, or the band
  // cuts the block short, m0 may exceed m1; the middle range is then empty and the edge loops do
  // all the work.
  t_block(int64_t i0, int R, int64_t a, int64_t b, int ny) {
    k0 = std::max<int64_t>(0, i0 - a);
    k1 = std::min<int64_t>(b - a, i0 + R - 2 + ny - a);
    m0 = std::max<int64_t>(k0, i0 + R - 1 - a);
    m1 = std::min<int64_t>(k1, i0 + ny - 1 - a);
  }
};
// Rows past the last whole block, one by one.
inline void tailrows(double* r, int64_t i0, int64_t rows, int64_t a, int64_t b, const double* x, const double* y,
                     int ny) {
  for (int64_t i = i0; i < rows; ++i) {
    // Columns are clipped so that the degree i + j stays within a to b; when j1 is not above j0
    // the row adds nothing.
    const int64_t j0 = std::max<int64_t>(0, a - i), j1 = std::min<int64_t>(ny, b - i + 1);
    const double xi = x[i];
    double* rr = r + i - a;
    for (int64_t j = j0; j < j1; ++j) rr[j] = rr[j] + xi * y[j];
  }
}
template <int R>
void band_base(double* r, int64_t a, int64_t b, const double* x, int nx, const double* y, int ny) {
  // Row i starts at degree i, so rows beyond b cannot reach the band. Blocks wholly below degree a
  // need no test: their k1 is negative and the loops are empty.
  const int64_t rows = std::min<int64_t>(nx, b + 1);
  int64_t i0 = 0;
  for (; i0 + R <= rows; i0 += R) {
    const t_block B(i0, R, a, b, ny);
    double xv[R];
    for (int q = 0; q < R; ++q) xv[q] = x[i0 + q];
    int64_t k = B.k0;
    // The left edge ends at m0, or just past k1 when the band stops before the full range begins;
    // without that second limit, cells beyond the band would be written.
    for (; k < std::min(B.m0, B.k1 + 1); ++k) bandcell(r, k, a, i0, R, x, y, ny);
    for (; k <= B.m1; ++k) {
      // yy is the factor for row i0, and each later row needs the one before it, hence yy[-q].
      // From m0 to m1 these indices stay within 0 to ny - 1 for every q, so no check is needed.
      const double* yy = y + (k + a - i0);
      double v = r[k];
      for (int q = 0; q < R; ++q) v = v + xv[q] * yy[-q];
      r[k] = v;
    }
    for (; k <= B.k1; ++k) bandcell(r, k, a, i0, R, x, y, ny);
  }
  tailrows(r, i0, rows, a, b, x, y, ny);
}
// The same with the cells every row reaches four at a time; products and sums
// stay separate roundings (no fused multiply-add).
template <int R>
__attribute__((target("avx2"))) void band_avx2(double* r, int64_t a, int64_t b, const double* x, int nx,
                                               const double* y, int ny) {
  // This function is compiled for AVX2 alone, so it may run only after the processor check in
  // vdbl_fmaccband_rows. Its block layout is that of band_base.
  const int64_t rows = std::min<int64_t>(nx, b + 1);
  int64_t i0 = 0;
  for (; i0 + R <= rows; i0 += R) {
    const t_block B(i0, R, a, b, ny);
    __m256d xv[R];
    for (int q = 0; q < R; ++q) xv[q] = _mm256_set1_pd(x[i0 + q]);
    int64_t k = B.k0;
    for (; k < std::min(B.m0, B.k1 + 1); ++k) bandcell(r, k, a, i0, R, x, y, ny);
    // All four cells must lie in the full range, hence k + 3. Lane c of row q reads y[k + c + a -
    // i0 - q], so each lane adds its products in the same row order as the scalar code. The loads
    // are unaligned because r + k and yy - q can start anywhere.
    for (; k + 3 <= B.m1; k += 4) {
      const double* yy = y + (k + a - i0);
      __m256d v = _mm256_loadu_pd(r + k);
      for (int q = 0; q < R; ++q) v = _mm256_add_pd(v, _mm256_mul_pd(xv[q], _mm256_loadu_pd(yy - q)));
      _mm256_storeu_pd(r + k, v);
    }
    // Takes the up to three middle cells that did not fill a vector as well as the right edge;
    // bandcell adds in the same order, so they get the same sums.
    for (; k <= B.k1; ++k) bandcell(r, k, a, i0, R, x, y, ny);
  }
  tailrows(r, i0, rows, a, b, x, y, ny);
}
}  // namespace
void vdbl_fmaccband_rows(double* r, int64_t a, int64_t b, const double* x, int nx, const double* y, int ny) {
  // The choice is made at run time, so one build serves processors with and without AVX2.
  const bool avx2 = zlk_cpu_has(t_zlk_cpufeature::avx2);
  (avx2 ? band_avx2<kRows> : band_base<kRows>)(r, a, b, x, nx, y, ny);
}
void vdbl_fmaccband(double* r, int64_t a, int64_t b, const double* x, int nx, const double* y, int ny) {
  // The rows run only when the transform returns false. Such a return must leave r as it was, or
  // products would be added twice.
  if (!zlk_dbl_fftband(r, a, b, x, nx, y, ny)) vdbl_fmaccband_rows(r, a, b, x, nx, y, ny);
}
// Schoolbook product added into r: i outer, j inner, no fused multiply-add.
template <class R, class A, class B, class MUL>
static void fmacc(R* r, const A* a, int na, const B* b, int nb, MUL mul) {
  for (int i = 0; i < na; ++i)
    for (int j = 0; j < nb; ++j) mul(r[i + j], a[i], b[j]);
}
template <class R, class A, class B, class MUL>
static void pfmacc(R* const* r, A* const* a, int na, B* const* b, int nb, MUL mul) {
  for (int i = 0; i < na; ++i)
    for (int j = 0; j < nb; ++j) mul(*r[i + j], *a[i], *b[j]);
}
static void acc_d(double& r, double a, double b) { r = r + a * b; }
static void acc_z(complexe& r, complexe a, complexe b) {
  complexe p = cm(a, b);
  r = complexe{r.re + p.re, r.im + p.im};
}
// A real factor scales each part directly. Widening it to a complex number with a zero imaginary
// part would add products by zero, which turn an infinite part into NaN.
static void acc_zd(complexe& r, complexe a, double b) { r = complexe{r.re + a.re * b, r.im + a.im * b}; }
static void acc_dz(complexe& r, double a, complexe b) { r = complexe{r.re + a * b.re, r.im + a * b.im}; }
static void acc_q(zquad& r, zquad a, zquad b) {
  zquad p = zm(a, b);
  r = zquad{r.re + p.re, r.im + p.im};
}
static void acc_qd(zquad& r, zquad a, double b) { r = zquad{r.re + a.re * b, r.im + a.im * b}; }
static void acc_dq(zquad& r, double a, zquad b) { r = zquad{r.re + a * b.re, r.im + a * b.im}; }

void vfmaccnotr(double* r, const double* a, int na, const double* b, int nb) {
  // The guard keeps empty operands out, for which na + nb - 2 is no valid last degree.
  if (na > 0 && nb > 0) vdbl_fmaccband(r, 0, (int64_t)na + nb - 2, a, na, b, nb);
}
// Runs gathered into arrays, for the vector rows or the transform (the same
// sums in the same order as the loop through the pointers); only the
// shortest stay in place, where the copies cost more than the vectors save.
void pvfmaccnotr(double* const* r, double* const* a, int na, double* const* b, int nb) {
  // A 4 by 63 product (252 terms) stays in place, and a 4 by 64 one (256) is gathered. Empty
  // operands also leave here, before the array sizes below are computed.
  if (std::min(na, nb) < 4 || (int64_t)na * nb < 256) return pfmacc(r, a, na, b, nb, acc_d);
  std::vector<double> x((size_t)na), y((size_t)nb), s((size_t)na + nb - 1);
  for (int i = 0; i < na; ++i) x[i] = *a[i];
  for (int i = 0; i < nb; ++i) y[i] = *b[i];
  // The current destination values are gathered too, so the products are added onto them in the
  // usual order rather than summed apart and added at the end, which would round differently.
  for (size_t k = 0; k < s.size(); ++k) s[k] = *r[k];
  vdbl_fmaccband(s.data(), 0, (int64_t)na + nb - 2, x.data(), na, y.data(), nb);
  // Whole sums are stored back, so the pointers in r must be distinct: of two entries naming one
  // number, only the last sum would remain.
  for (size_t k = 0; k < s.size(); ++k) *r[k] = s[k];
}
void vfmaccnotr(complexe* r, const complexe* a, int na, const complexe* b, int nb) { fmacc(r, a, na, b, nb, acc_z); }
void pvfmaccnotr(complexe* const* r, complexe* const* a, int na, complexe* const* b, int nb) {
  pfmacc(r, a, na, b, nb, acc_z);
}
void pvfmaccnotr(complexe* const* r, complexe* const* a, int na, double* const* b, int nb) {
  pfmacc(r, a, na, b, nb, acc_zd);
}
void pvfmaccnotr(complexe* const* r, double* const* a, int na, complexe* const* b, int nb) {
  pfmacc(r, a, na, b, nb, acc_dz);
}
void vfmaccnotr(zquad* r, const zquad* a, int na, const zquad* b, int nb) { fmacc(r, a, na, b, nb, acc_q); }
void pvfmaccnotr(zquad* const* r, zquad* const* a, int na, zquad* const* b, int nb) { pfmacc(r, a, na, b, nb, acc_q); }
void pvfmaccnotr(zquad* const* r, zquad* const* a, int na, double* const* b, int nb) {
  pfmacc(r, a, na, b, nb, acc_qd);
}
void pvfmaccnotr(zquad* const* r, double* const* a, int na, zquad* const* b, int nb) {
  pfmacc(r, a, na, b, nb, acc_dq);
}

void vzdbl_mul_zdbl(complexe* r, const complexe* x, complexe s, int n) { each(n, [&](int i) { r[i] = cm(x[i], s); }); }
void vzdbl_mul_dbl(complexe* r, const complexe* x, double s, int n) {
  each(n, [&](int i) { r[i] = complexe{x[i].re * s, x[i].im * s}; });
}
void vdbl2vzdbl(complexe* r, const double* x, int n) { each(n, [&](int i) { r[i] = complexe{x[i], 0.0}; }); }

namespace {
inline complexe part(const complexe& z) { return z; }
inline complexe part(const double& d) { return complexe{d, 0.0}; }
// Two sums in index order; a real operand contributes no cross term.
template <class X, class Y, class K>
complexe zdotp(const X* x, const Y* y, const K* k, int n) {
  double sre = 0, sim = 0;
  for (int i = 0; i < n; ++i) {
    const complexe a = part(x[i]), b = part(y[k[i]]);
    // The branch is chosen at compile time from the operand types. The mixed forms drop the terms
    // of the zero imaginary part instead of computing them, since an infinity times zero would
    // spoil the sum with NaN.
    if constexpr (std::is_same_v<X, complexe> && std::is_same_v<Y, complexe>) {
      sre = sre + (a.re * b.re - a.im * b.im);
      sim = sim + (a.im * b.re + a.re * b.im);
    } else if constexpr (std::is_same_v<X, complexe>) {
      sre = sre + a.re * b.re;
      sim = sim + a.im * b.re;
    } else {
      sre = sre + a.re * b.re;
      sim = sim + a.re * b.im;
    }
  }
  return complexe{sre, sim};
}
}  // namespace

complexe vzdbl_dotprod_ui(const complexe* x, const complexe* y, const uint32_t* k, int n) { return zdotp(x, y, k, n); }
complexe vzdbl_dotprod_usi(const complexe* x, const complexe* y, const uint16_t* k, int n) { return zdotp(x, y, k, n); }
complexe vzdbl_dotprod_vdbl_ui(const complexe* x, const double* y, const uint32_t* k, int n) { return zdotp(x, y, k, n); }
complexe vzdbl_dotprod_vdbl_usi(const complexe* x, const double* y, const uint16_t* k, int n) {
  return zdotp(x, y, k, n);
}
complexe vdbl_dotprod_vzdbl_ui(const double* x, const complexe* y, const uint32_t* k, int n) { return zdotp(x, y, k, n); }
complexe vdbl_dotprod_vzdbl_usi(const double* x, const complexe* y, const uint16_t* k, int n) {
  return zdotp(x, y, k, n);
}

void vquad_add(double* r, const double* x, const double* y, int n) { each(n, [&](int i) { r[i] = x[i] + y[i]; }); }
void vquad_sub(double* r, const double* x, const double* y, int n) { each(n, [&](int i) { r[i] = x[i] - y[i]; }); }
void vquad_mul(double* r, const double* x, const double* y, int n) { each(n, [&](int i) { r[i] = x[i] * y[i]; }); }
void vquad_div(double* r, const double* x, const double* y, int n) { each(n, [&](int i) { r[i] = x[i] / y[i]; }); }
void vquad_pow(double* r, const double* x, const double* y, int n) { each(n, [&](int i) { r[i] = std::pow(x[i], y[i]); }); }
void vquad_neg(double* r, const double* x, int n) { each(n, [&](int i) { r[i] = -x[i]; }); }
// The scalar is copied before the loop, here and in the functions like it, so s may point into r.
// Dividing an array in place by its own first cell, for instance, still uses the old value after
// that cell has become 1.
void vquad_add_quad(double* r, const double* x, const double* s, int n) { const double v = *s; each(n, [&](int i) { r[i] = x[i] + v; }); }
void vquad_sub_quad(double* r, const double* x, const double* s, int n) { const double v = *s; each(n, [&](int i) { r[i] = x[i] - v; }); }
void vquad_mul_quad(double* r, const double* x, const double* s, int n) { const double v = *s; each(n, [&](int i) { r[i] = x[i] * v; }); }
void vquad_div_quad(double* r, const double* x, const double* s, int n) { const double v = *s; each(n, [&](int i) { r[i] = x[i] / v; }); }
void vquad_pow_quad(double* r, const double* x, const double* s, int n) {
  const double v = *s;
  each(n, [&](int i) { r[i] = std::pow(x[i], v); });
}
void quad_sub_vquad(double* r, const double* s, const double* y, int n) { const double v = *s; each(n, [&](int i) { r[i] = v - y[i]; }); }
void quad_div_vquad(double* r, const double* s, const double* y, int n) { const double v = *s; each(n, [&](int i) { r[i] = v / y[i]; }); }
void quad_pow_vquad(double* r, const double* s, const double* y, int n) {
  const double v = *s;
  each(n, [&](int i) { r[i] = std::pow(v, y[i]); });
}
// Every 32-bit int is exact as a double, so the conversion does not alter the exponent.
void vquad_pow_int(double* r, const double* x, int e, int n) { each(n, [&](int i) { r[i] = std::pow(x[i], (double)e); }); }
void vquad_setzero(double* r, int n) { each(n, [&](int i) { r[i] = 0.0; }); }
// Writes x reversed into r, which may be x itself: both ends of a pair are read before either is
// overwritten.
void vquad_swap(double* r, const double* x, int n) {
  for (int i = 0; i < n / 2; ++i) {
    const double t = x[n - 1 - i];
    r[n - 1 - i] = x[i];
    r[i] = t;
  }
  // An odd length leaves the middle cell, x[2] for n = 5, which the loop does not reach. The test
  // n > 0 is needed because n % 2 is also nonzero for negative odd n.
  if (n > 0 && n % 2) r[n / 2] = x[n / 2];
}
void vquad_add_vquad_ui(double* r, const double* x, const uint32_t* k, int n) { each(n, [&](int i) { r[k[i]] += x[i]; }); }
void vquad_add_vquad_usi(double* r, const double* x, const uint16_t* k, int n) { each(n, [&](int i) { r[k[i]] += x[i]; }); }
void vquad_set_ui(double* r, const double* x, const uint32_t* k, int n) { each(n, [&](int i) { r[k[i]] = x[i]; }); }
void vquad2vdbl(double* r, const double* x, int n) { each(n, [&](int i) { r[i] = x[i]; }); }
void vdbl2vquad(double* r, const double* x, int n) { each(n, [&](int i) { r[i] = x[i]; }); }
// Both parts are converted before dividing, so 1/2 gives 0.5 and not a truncated quotient.
void vrat2vquad(double* r, const rationnel* x, int n) { each(n, [&](int i) { r[i] = (double)x[i].num / (double)x[i].den; }); }
void vrat2vquad(double* r, const ratovf* x, int n) { each(n, [&](int i) { r[i] = ratovf2dbl(x[i]); }); }
int vquad_imaxabs(const double* x, int n) {
  // Returns before reading x[0], so an empty array is allowed. Below, the strict comparison keeps
  // the first of equal magnitudes: -3, 3 gives 0.
  if (n <= 1) return 0;
  double m = std::fabs(x[0]);
  int idx = 0;
  for (int i = 1; i < n; ++i)
    if (std::fabs(x[i]) > m) {
      m = std::fabs(x[i]);
      idx = i;
    }
  return idx;
}
// Adds from left to right without compensation, so the rounding depends on the order of the
// elements; an empty array gives 0.0.
double vquad_sum(const double* x, int n) {
  double s = 0.0;
  for (int i = 0; i < n; ++i) s += x[i];
  return s;
}
// The empty product is 0.0, not 1.0.
double vquad_prod(const double* x, int n) {
  if (n <= 0) return 0.0;
  double p = x[0];
  for (int i = 1; i < n; ++i) p *= x[i];
  return p;
}

void vzquad2vzdbl(complexe* r, const zquad* x, int n) { each(n, [&](int i) { r[i] = complexe{x[i].re, x[i].im}; }); }
void vzdbl2vzquad(zquad* r, const complexe* x, int n) { each(n, [&](int i) { r[i] = zquad{x[i].re, x[i].im}; }); }
void vzquad2vquad(double* r, const zquad* x, int n) { each(n, [&](int i) { r[i] = x[i].re; }); }
void vquad2vzquad(zquad* r, const double* x, int n) { each(n, [&](int i) { r[i] = zquad{x[i], 0.0}; }); }
void vdbl2vzquad(zquad* r, const double* x, int n) { each(n, [&](int i) { r[i] = zquad{x[i], 0.0}; }); }
void vrat2vzquad(zquad* r, const rationnel* x, int n) {
  each(n, [&](int i) { r[i] = zquad{(double)x[i].num / (double)x[i].den, 0.0}; });
}
void vzrat2vzquad(zquad* r, const zratovf* x, int n) {
  each(n, [&](int i) {
    complexe c = zratovf2zdbl(x[i]);
    r[i] = zquad{c.re, c.im};
  });
}
void vzquad_sub(zquad* r, const zquad* x, const zquad* y, int n) {
  each(n, [&](int i) { r[i] = zquad{x[i].re - y[i].re, x[i].im - y[i].im}; });
}
// zm takes its operands by value and the result is stored whole, so r may be x or y. Writing the
// real part first would corrupt the imaginary one.
void vzquad_mul(zquad* r, const zquad* x, const zquad* y, int n) { each(n, [&](int i) { r[i] = zm(x[i], y[i]); }); }
void vzquad_neg(zquad* r, const zquad* x, int n) { each(n, [&](int i) { r[i] = zquad{-x[i].re, -x[i].im}; }); }
void vzquad_add_zquad(zquad* r, const zquad* x, const zquad* s, int n) {
  const zquad v = *s;
  each(n, [&](int i) { r[i] = zquad{x[i].re + v.re, x[i].im + v.im}; });
}
void vzquad_sub_zquad(zquad* r, const zquad* x, const zquad* s, int n) {
  const zquad v = *s;
  each(n, [&](int i) { r[i] = zquad{x[i].re - v.re, x[i].im - v.im}; });
}
void vzquad_mul_zquad(zquad* r, const zquad* x, const zquad* s, int n) { const zquad v = *s; each(n, [&](int i) { r[i] = zm(x[i], v); }); }
void vzquad_div_zquad(zquad* r, const zquad* x, const zquad* s, int n) { const zquad v = *s; each(n, [&](int i) { r[i] = zd(x[i], v); }); }
void zquad_sub_vzquad(zquad* r, const zquad* s, const zquad* y, int n) {
  const zquad v = *s;
  each(n, [&](int i) { r[i] = zquad{v.re - y[i].re, v.im - y[i].im}; });
}
void zquad_div_vzquad(zquad* r, const zquad* s, const zquad* y, int n) { const zquad v = *s; each(n, [&](int i) { r[i] = zd(v, y[i]); }); }
void vzquad_add_vquad(zquad* r, const zquad* x, const double* y, int n) {
  each(n, [&](int i) { r[i] = zquad{x[i].re + y[i], x[i].im}; });
}
void vzquad_mul_vquad(zquad* r, const zquad* x, const double* y, int n) {
  each(n, [&](int i) { r[i] = zquad{x[i].re * y[i], x[i].im * y[i]}; });
}
void vzquad_div_vquad(zquad* r, const zquad* x, const double* y, int n) {
  each(n, [&](int i) { r[i] = zquad{x[i].re / y[i], x[i].im / y[i]}; });
}
void vzquad_mul_quad(zquad* r, const zquad* x, const double* s, int n) {
  const double v = *s;
  each(n, [&](int i) { r[i] = zquad{x[i].re * v, x[i].im * v}; });
}
void vzquad_sub_quad(zquad* r, const zquad* x, const double* s, int n) {
  const double v = *s;
  each(n, [&](int i) { r[i] = zquad{x[i].re - v, x[i].im}; });
}
void vzquad_div_quad(zquad* r, const zquad* x, const double* s, int n) {
  const double v = *s;
  each(n, [&](int i) { r[i] = zquad{x[i].re / v, x[i].im / v}; });
}
void zquad_add_vquad(zquad* r, const zquad* s, const double* y, int n) {
  const zquad v = *s;
  each(n, [&](int i) { r[i] = zquad{v.re + y[i], v.im}; });
}
void zquad_sub_vquad(zquad* r, const zquad* s, const double* y, int n) {
  const zquad v = *s;
  each(n, [&](int i) { r[i] = zquad{v.re - y[i], v.im}; });
}
void zquad_mul_vquad(zquad* r, const zquad* s, const double* y, int n) {
  const zquad v = *s;
  each(n, [&](int i) { r[i] = zquad{v.re * y[i], v.im * y[i]}; });
}
void zquad_div_vquad(zquad* r, const zquad* s, const double* y, int n) {
  const zquad v = *s;
  each(n, [&](int i) { r[i] = zquad{v.re / y[i], v.im / y[i]}; });
}
void vquad_div_vzquad(zquad* r, const double* x, const zquad* y, int n) {
  // The real numerator is widened to a complex one so that zd's scaling also protects this
  // quotient from overflow in the squares of y.
  each(n, [&](int i) { r[i] = zd(zquad{x[i], 0.0}, y[i]); });
}
void quad_div_vzquad(zquad* r, const double* s, const zquad* y, int n) {
  const double v = *s;
  each(n, [&](int i) { r[i] = zd(zquad{v, 0.0}, y[i]); });
}
void quad_sub_vzquad(zquad* r, const double* s, const zquad* y, int n) {
  const double v = *s;
  // The real scalar has no imaginary part, so that of the result is just the negated one of y.
  each(n, [&](int i) { r[i] = zquad{v - y[i].re, -y[i].im}; });
}
void vquad_div_zquad(zquad* r, const double* x, const zquad* s, int n) {
  const zquad v = *s;
  each(n, [&](int i) { r[i] = zd(zquad{x[i], 0.0}, v); });
}
void vquad_sub_zquad(zquad* r, const double* x, const zquad* s, int n) {
  const zquad v = *s;
  each(n, [&](int i) { r[i] = zquad{x[i] - v.re, -v.im}; });
}
// Goes through modulus and angle even when the exponent is a whole number, so results carry the
// rounding of the trigonometric functions; vzquad_pow_int multiplies instead.
void vzquad_pow_quad(zquad* r, const zquad* x, const double* s, int n) {
  const double v = *s;
  each(n, [&](int i) { r[i] = zpolar(x[i], v); });
}
void vzquad_pow_vquad(zquad* r, const zquad* x, const double* y, int n) { each(n, [&](int i) { r[i] = zpolar(x[i], y[i]); }); }
void zquad_pow_vquad(zquad* r, const zquad* s, const double* y, int n) {
  const zquad v = *s;
  each(n, [&](int i) { r[i] = zpolar(v, y[i]); });
}
void vzquad_pow_int(zquad* r, const zquad* x, int e, int n) {
  each(n, [&](int i) {
    // Handled before x is read, so a zero base also gives 1 and is never inverted.
    if (e == 0) {
      r[i] = zquad{1.0, 0.0};
      return;
    }
    // For a negative exponent the base is inverted once and then raised, so x^-3 is computed as
    // (1/x)^3.
    const zquad base = e > 0 ? x[i] : zd(zquad{1.0, 0.0}, x[i]);
    // The unsigned subtraction gives the magnitude of any negative e: -3 becomes 3, and the
    // smallest int becomes 2^31, where a signed negation would overflow.
    r[i] = zpowu(base, e > 0 ? (unsigned int)e : 0U - (unsigned int)e);
  });
}
void vzquad_pow_nint(zquad* r, const zquad* x, int e, int n) {
  each(n, [&](int i) {
    if (e == 0) {
      r[i] = zquad{1.0, 0.0};
      return;
    }
    // Always inverts, so e must not be positive: -2 becomes the exponent 2, whereas 2 would wrap
    // to 4294967294.
    r[i] = zpowu(zd(zquad{1.0, 0.0}, x[i]), 0U - (unsigned int)e);
  });
}
void vzquad_setzero(zquad* r, int n) { each(n, [&](int i) { r[i] = zquad{0.0, 0.0}; }); }

// Position of the lowest set bit, counted from 1, with x[0] the low word. ffs takes a 32-bit int,
// so the chosen word is searched in halves. For x = {0, 2^40}, h is 1 and the upper half holds
// 2^8, giving 64 + 32 + 9 = 105.
int zlk_ffs(const uint64_t (&x)[2]) {
  const int h = x[0] == 0 ? 1 : 0;
  const uint64_t w = x[h];
  const uint32_t lo = (uint32_t)w, hi = (uint32_t)(w >> 32);
  if (lo) return 64 * h + ffs((int)lo);
  if (hi) return 64 * h + 32 + ffs((int)hi);
  return 128;
}
int zlk_ffs(const uint64_t (&x)[4]) {
  const uint64_t low[2] = {x[0], x[1]}, high[2] = {x[2], x[3]};
  // The low words are tested directly because the two-word result 128 stands both for no bit and
  // for the top bit. For {0, 0, 1, 0} the answer is 128 + 1 = 129.
  if (low[0] == 0 && low[1] == 0) return 128 + zlk_ffs(high);
  return zlk_ffs(low);
}
