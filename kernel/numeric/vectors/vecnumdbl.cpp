/*
 * Computes single elements and writes file lines for the vectors of doubles, quads, double
 * intervals and their complex forms. The fac, convert and f_ functions in vnelt are overloaded on
 * the element type and hand their result out through the first argument, so one name serves
 * several kinds. The line writers fetch one element by index, put the zero of the kind in its
 * place past the count, and return nonzero when the write succeeded. The separated form goes
 * through a temporary coefficient instead. The state held here is the flag of the interval kind,
 * which interval vectors read when they are built.
 */
#include "numeric/vectors/vecnumdbl.h"
#include <cmath>
#include <limits>
#include <type_traits>
#include "coef/coefutil.h"
#include "numbers/intlib/intlib.h"
#include "numbers/intervals/intervals.h"
#include "numbers/machine/machine.h"
#include "numbers/text/text.h"
#include "numbers/complex/complex.h"
#include "numeric/vectors/vecnum_vtable.h"
#include "output/affiche.h"

// Stays 0 until start-up assigns the kind its number; an interval vector built before that would
// carry the flag 0.
short t_intdbltype::flag = 0;

namespace vnelt {

// The midpoint cut toward zero: [2, 3] gives 2.5, hence 2. Halving before adding keeps two bounds
// near the largest double from overflowing.
int64_t toindex(const t_dbiasinterval& x) { return (int64_t)(0.5 * x.inf + 0.5 * x.sup); }

namespace {
// The integer part of x, or INT64_MIN when it has none in range, which the callers recognise as a
// negative argument. So 5.9 gives 5 and -0.5 gives 0.
int64_t fac_arg(double x) {
  // The test is written in the negative so that NaN, which fails both comparisons, is turned away
  // too; casting such a value to int64_t would be undefined.
  if (!(x > -9223372036854775808.0 && x < 9223372036854775808.0)) return INT64_MIN;
  return (int64_t)x;
}
}  // namespace

// The factorial of the integer part: 4.7 gives 24, and 0 and 1 skip the loop and give 1. Negative
// integer parts, NaN and infinities give NaN.
void fac(double& r, const double& x) {
  const int64_t n = fac_arg(x);
  if (n < 0) {
    r = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  // from 171! on the product is +inf: further factors change nothing
  double p = 1.0;
  for (int64_t k = 2; k <= n && !std::isinf(p); ++k) p *= (double)k;
  r = p;
}

// The factorial of the truncated midpoint, as an enclosure: the width of x plays no part, but the
// rounding of the products does. An invalid midpoint gives NaN in both bounds.
void fac(t_dbiasinterval& r, const t_dbiasinterval& x) {
  const int64_t n = fac_arg(0.5 * x.inf + 0.5 * x.sup);
  if (n < 0) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    r = t_dbiasinterval{nan, nan};
    return;
  }
  t_dbiasinterval p{1.0, 1.0};
  for (int64_t k = 2; k <= n; ++k) {
    // An infinite upper bound alone does not end the loop, since the lower one can still grow.
    // Once p.inf * k would pass the largest double neither bound can change any more, and stopping
    // here spares a loop of up to n steps. Dividing the maximum by k makes the test without
    // overflowing.
    if (std::isinf(p.sup) && p.inf > std::numeric_limits<double>::max() / (double)k) {
      // the enclosure has reached [largest double, +inf]
      p.inf = std::numeric_limits<double>::max();
      break;
    }
    const t_dbiasinterval f{(double)k, (double)k};
    // The product is written over p, so the operand is read from a copy.
    const t_dbiasinterval a = p;
    dBiasMulII(&p, &a, &f);
  }
  r = p;
}

// ---- the elementary functions ----
#define ZLK_VNELT_MACHINE(F, DBL, ZDBL, ZQUAD, INTV)                         \
  void f_##F(complexe& r, const complexe& x) { ZDBL(r, x); }                \
  void f_##F(zquad& r, const zquad& x) { r = ZQUAD(x); }                    \
  void f_##F(t_dbiasinterval& r, const t_dbiasinterval& x) {                \
    const t_dbiasinterval a = x;                                            \
    INTV(&r, &a);                                                           \
  }
// Each line defines three overloads of f_ plus the name: complex doubles written through the
// reference, complex quads returned by value and then assigned, and intervals. The interval form
// works from a copy of x, so r and x may be the same element.
ZLK_VNELT_MACHINE(cos, std::cos, zlk_cos, ccoslemul, dBiasCos)
ZLK_VNELT_MACHINE(sin, std::sin, zlk_sin, csinlemul, dBiasSin)
ZLK_VNELT_MACHINE(tan, std::tan, zlk_tan, ctanlemul, dBiasTan)
ZLK_VNELT_MACHINE(acos, std::acos, zlk_acos, cacoslemul, dBiasArcCos)
ZLK_VNELT_MACHINE(asin, std::asin, zlk_asin, casinlemul, dBiasArcSin)
ZLK_VNELT_MACHINE(atan, std::atan, zlk_atan, catanlemul, dBiasArcTan)
ZLK_VNELT_MACHINE(cosh, std::cosh, zlk_cosh, ccoshlemul, dBiasCosh)
ZLK_VNELT_MACHINE(sinh, std::sinh, zlk_sinh, csinhlemul, dBiasSinh)
ZLK_VNELT_MACHINE(tanh, std::tanh, zlk_tanh, ctanhlemul, dBiasTanh)
ZLK_VNELT_MACHINE(acosh, std::acosh, zlk_acosh, cacoshlemul, dBiasArCosh)
ZLK_VNELT_MACHINE(asinh, std::asinh, zlk_asinh, casinhlemul, dBiasArSinh)
ZLK_VNELT_MACHINE(atanh, std::atanh, zlk_atanh, catanhlemul, dBiasArTanh)
ZLK_VNELT_MACHINE(exp, std::exp, zlk_exp, cexplemul, dBiasExp)
ZLK_VNELT_MACHINE(log, std::log, zlk_log, cloglemul, dBiasLog)
ZLK_VNELT_MACHINE(log10, std::log10, zlk_log10, clog10lemul, dBiasLog10)
ZLK_VNELT_MACHINE(sqrt, std::sqrt, zlk_sqrt, csqrtlemul, dBiasSqrt)
#undef ZLK_VNELT_MACHINE
void f_conj(complexe& r, const complexe& x) { r = {x.re, -x.im}; }
void f_conj(zquad& r, const zquad& x) { r = {x.re, -x.im}; }
void f_conj(t_dbiasinterval& r, const t_dbiasinterval& x) { r = x; }

void f_abs(double& r, const double& x) { r = std::fabs(x); }
// The angle of a real number: 0 for positive x, pi for negative x. The sign of zero counts, so
// -0.0 gives pi.
void f_arg(double& r, const double& x) { r = std::atan2(0.0, x); }
void f_erf(double& r, const double& x) { r = std::erf(x); }
void f_erfc(double& r, const double& x) { r = std::erfc(x); }
void f_nint(double& r, const double& x) { r = std::nearbyint(x); }
void f_pent(double& r, const double& x) { r = std::floor(x); }
// Both zeros give 0, which is why zero is tested before the sign bit.
void f_sign(double& r, const double& x) { r = x == 0.0 ? 0.0 : std::signbit(x) ? -1.0 : 1.0; }
void f_abs(t_dbiasinterval& r, const t_dbiasinterval& x) {
  const t_dbiasinterval a = x;
  dBiasIAbs(&r, &a);
}
void f_arg(t_dbiasinterval& r, const t_dbiasinterval& x) {
  const t_dbiasinterval zero = {0.0, 0.0}, a = x;
  dBiasArcTan2(&r, &zero, &a);
}
// Rounding never reverses the order of two numbers, so the bounds can be rounded one by one and
// still form an interval; f_pent relies on the same.
void f_nint(t_dbiasinterval& r, const t_dbiasinterval& x) { r = {std::nearbyint(x.inf), std::nearbyint(x.sup)}; }
void f_pent(t_dbiasinterval& r, const t_dbiasinterval& x) { r = {std::floor(x.inf), std::floor(x.sup)}; }
void f_sign(t_dbiasinterval& r, const t_dbiasinterval& x) {
  const double s = sign(x);
  r = {s, s};
}
void f_expi(complexe& r, const double& x) { r = {std::cos(x), std::sin(x)}; }
void f_expi(complexe& r, const complexe& x) { r = i_compl_expi(x); }
void f_expi(zquad& r, const double& x) { r = {std::cos(x), std::sin(x)}; }
// Multiplies by i before the exponential: i(a + ib) = -b + ia, hence the swapped parts and the
// minus sign.
void f_expi(zquad& r, const zquad& x) { r = cexplemul(zquad{-x.im, x.re}); }
void f_abs(double& r, const complexe& x) { r = i_compl_module(x); }
// hypot avoids squaring the parts directly: 3e200 and 4e200 give 5e200, where the squares would
// overflow.
void f_abs(double& r, const zquad& x) { r = std::hypot(x.re, x.im); }
void f_arg(double& r, const complexe& x) { r = i_compl_angle(x); }
void f_arg(double& r, const zquad& x) { r = std::atan2(x.im, x.re); }

// The leading :: is needed: without it the call would find this very overload and recurse.
void convert(t_dbiasinterval& r, long long x) { ::convert(r, x); }
// Values that fit a signed 64-bit integer take the signed conversion; larger ones are enclosed
// here between neighbouring doubles.
void convert(t_dbiasinterval& r, unsigned long long x) {
  if (x <= (unsigned long long)INT64_MAX) return ::convert(r, (long long)x);
  const double d = (double)x;
  r = {d, d};
  // above 2^63 the doubles are 2^11 apart: the nearest one may lie on either side
  const unsigned __int128 back = (unsigned __int128)d;
  // Only the side on which the nearest double missed x is widened; an exact value keeps two equal
  // bounds. For x = 2^63 + 1, d is 2^63 and sup becomes 2^63 + 2048. For x = 2^64 - 1, d is 2^64,
  // which needs the 128-bit type to be compared, and inf becomes 2^64 - 2048.
  if (back > x) r.inf = std::nextafter(d, -INFINITY);
  if (back < x) r.sup = std::nextafter(d, INFINITY);
}

}  // namespace vnelt


// The element becomes a temporary coefficient so that aff_fact_coef can write it; annulcoef then
// releases it.
#define ZLK_VECNUM_LINE_SEP(V)                                               \
  int V::Vwritefile_line_sep(t_cctx* cctx, FILE* f, uint64_t i) const {      \
    coef c = zlk_vecnum_data2coef(this, i);                                  \
    aff_fact_coef(cctx, f, c);                                               \
    annulcoef(&c);                                                           \
    return 1;                                                                \
  }
ZLK_VECNUM_LINE_SEP(t_vecnumdbl)
ZLK_VECNUM_LINE_SEP(t_vecnumquad)
ZLK_VECNUM_LINE_SEP(t_vecnumintdbl)
ZLK_VECNUM_LINE_SEP(t_vecnumzdbl)
ZLK_VECNUM_LINE_SEP(t_vecnumzquad)
#undef ZLK_VECNUM_LINE_SEP

// ---- numerical file lines: element i, or the zero of the kind beyond the count ----
namespace {
template <class V>
typename V::datatype elt_or_zero(const V* v, uint64_t i, const typename V::datatype& zero) {
  // With 3 elements, index 3 and beyond give zero rather than a read past the data.
  return i < v->getSize() ? v->get(i) : zero;
}
int quad_field(FILE* f, double x) { return real16_fprintfmt(f, 0, 'E', 26, 16, x); }
int bound_field(FILE* f, double x, int direction) {
  // The tab is written only after the bound itself went out, so a failed write returns 0 at once.
  const int n = intdbl_write(f, x, direction, 16);
  return n > 0 && fputc('\t', f) != EOF;
}
}  // namespace

int t_vecnumdbl::Vwritefile_line(FILE* f, unsigned long long i) const {
  // One digit before the point and 16 after make 17 significant digits, enough to read back the
  // same double. 1.5 fills the 23 columns exactly: +1.5000000000000000E+00.
  return fprintf(f, "%+-23.16E\t", elt_or_zero(this, i, 0.0)) > 0;
}
int t_vecnumzdbl::Vwritefile_line(FILE* f, unsigned long long i) const {
  const complexe z = elt_or_zero(this, i, t_zdbltype::zero);
  return fprintf(f, "%+-23.16E\t%+-23.16E\t", z.re, z.im) > 0;
}
int t_vecnumquad::Vwritefile_line(FILE* f, unsigned long long i) const {
  return quad_field(f, elt_or_zero(this, i, 0.0)) > 0;
}
int t_vecnumzquad::Vwritefile_line(FILE* f, unsigned long long i) const {
  const zquad z = elt_or_zero(this, i, t_zquadtype::zero);
  // Real part, tab, imaginary part, tab: the chain stops at the first write that fails and returns
  // 0.
  return quad_field(f, z.re) > 0 && fputc('\t', f) != EOF && quad_field(f, z.im) > 0 && fputc('\t', f) != EOF;
}
int t_vecnumintdbl::Vwritefile_line(FILE* f, unsigned long long i) const {
  const t_dbiasinterval x = elt_or_zero(this, i, t_intdbltype::zero);
  return bound_field(f, x.inf, -1) && bound_field(f, x.sup, 1);
}

int t_vecnumdbl::Vwritefmtfile_line_vecnum(FILE* f, const char* fmt, const char*, uint64_t i) const {
  return dblcoef_export_msgfmt(elt_or_zero(this, i, 0.0), f, fmt);
}
int t_vecnumzdbl::Vwritefmtfile_line_vecnum(FILE* f, const char* fmt, const char* fmt2, uint64_t i) const {
  const complexe z = elt_or_zero(this, i, t_zdbltype::zero);
  // A null fmt2 leaves the imaginary part out and still counts as success.
  return dblcoef_export_msgfmt(z.re, f, fmt) && (!fmt2 || dblcoef_export_msgfmt(z.im, f, fmt2));
}
int t_vecnumquad::Vwritefmtfile_line_vecnum(FILE* f, const char* fmt, const char*, uint64_t i) const {
  return quad_fprintfmt(f, fmt, elt_or_zero(this, i, 0.0)) > 0;
}
int t_vecnumzquad::Vwritefmtfile_line_vecnum(FILE* f, const char* fmt, const char* fmt2, uint64_t i) const {
  const zquad z = elt_or_zero(this, i, t_zquadtype::zero);
  return quad_fprintfmt(f, fmt, z.re) > 0 && (!fmt2 || quad_fprintfmt(f, fmt2, z.im) > 0);
}
// The interval writes its bounds whatever the formats.
int t_vecnumintdbl::Vwritefmtfile_line_vecnum(FILE* f, const char*, const char*, uint64_t i) const {
  return Vwritefile_line(f, i);
}
