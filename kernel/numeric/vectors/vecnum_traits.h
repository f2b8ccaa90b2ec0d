// Element-kind traits of the numerical vectors: the element type of each kind,
// its coefficient kind and constants, the text parser of the real machine
// kinds, and the element operations the typed vectors run, written once per
// element type (the quad kind computes in double here, so it shares double's).
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <mpc.h>
#include <mpfr.h>
#include "coef/coef_numtypes.h"
#include "coef/coefkind.h"
#include "coef/dbl_ops.h"
#include "numbers/intervals/intervals.h"
#include "numbers/complex/complex.h"
#include "numbers/machine/machine.h"
#include "runtime/records/records.h"
// the multiprecision elements first: the templates below find their overloads
#include "numeric/vectors/vecnum_traits_mp.h"

// The real machine kinds, double and quad, both held as doubles here.
struct t_machinerealtype {
  typedef double datatype;
  typedef double steptype;
  static constexpr double zero = 0.0;
  static constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  static constexpr double infinity = std::numeric_limits<double>::infinity();
  // One number of text in base 10 into v; *end is the first character not
  // used (text itself when none was read). The length is not used.
  static void strtodata(const char* text, char** end, int length, double& v) { v = std::strtod(text, end); }
};
struct t_dbltype : t_machinerealtype {
  // information messages: a named vector, an unnamed one, its statistics
  static constexpr int msg_named = 3, msg_unnamed = 4, msg_stat = 16;
  static constexpr int kind = BH_DBL;
};
struct t_quadtype : t_machinerealtype {
  static constexpr int msg_named = 5, msg_unnamed = 6, msg_stat = 14;
  static constexpr int kind = BH_QUAD;
  static constexpr double un = 1.0;
};
// The MPFR kind: an element is one MPFR record, which carries its own precision.
struct t_fpmptype {
  typedef __mpfr_struct datatype;
  typedef __mpfr_struct steptype;
  // information messages: a named vector, an unnamed one, its statistics
  static constexpr int msg_named = 58, msg_unnamed = 57, msg_stat = 59;
  static constexpr int kind = BH_FPMP;
  // One number of text in base 10 into v, rounded to nearest at v's own
  // precision; *end is the first character not used (text itself when none
  // was read). The length is not used.
  static void strtodata(const char* text, char** end, int, __mpfr_struct& v) {
    mpfr_strtofr(&v, text, end, 10, MPFR_RNDN);
  }
};

// The complex machine kinds: Z is the pair of parts of the kind's precision.
template <class Z, int KIND, int NAMED, int UNNAMED, int STAT>
struct t_machinecplxtype {
  typedef Z datatype;
  typedef double steptype;
  // information messages: a named vector, an unnamed one, its statistics
  static constexpr int msg_named = NAMED, msg_unnamed = UNNAMED, msg_stat = STAT;
  static constexpr int kind = KIND;
  static constexpr Z zero = {0.0, 0.0};
};
// The MPC kind: an element is one MPC record (two MPFR parts).
struct t_zfpmptype {
  typedef __mpc_struct datatype;
  typedef __mpfr_struct steptype;
  static constexpr int msg_named = 61, msg_unnamed = 60, msg_stat = 62;
  static constexpr int kind = BH_ZFPMP;
};
typedef t_machinecplxtype<complexe, BH_ZDBL, 1, 2, 15> t_zdbltype;
typedef t_machinecplxtype<zquad, BH_ZQUAD, 7, 8, 13> t_zquadtype;
struct t_intdbltype {
  typedef t_dbiasinterval datatype;
  typedef t_dbiasinterval steptype;
  // information messages: a named vector, an unnamed one, its statistics
  static constexpr int msg_named = 58, msg_unnamed = 57, msg_stat = 59;
  static constexpr int kind = BH_INTDBL;
  static constexpr t_dbiasinterval zero = {0.0, 0.0};
  static constexpr double dbl_infinity = std::numeric_limits<double>::infinity();
  // The identifier flag of the interval vectors, handed out at start-up.
  static short flag;
};

// ---- element operations, one overload per element type ----
namespace vnelt {

inline bool iszero(double x) { return x == 0.0; }
inline bool iszero(const complexe& x) { return x.re == 0.0 && x.im == 0.0; }
inline bool iszero(const zquad& x) { return x.re == 0.0 && x.im == 0.0; }
inline bool iszero(const t_dbiasinterval& x) { return x.inf == 0.0 && x.sup == 0.0; }

// Doubles compare through ::cmpeq of the machine kinds' door (a == b): a
// second overload here would make every call on doubles ambiguous.
inline bool cmpeq(const zquad& a, const zquad& b) { return a.re == b.re && a.im == b.im; }
inline bool cmpeq(const t_dbiasinterval& a, const t_dbiasinterval& b) { return a.inf == b.inf && a.sup == b.sup; }
using ::cmpeq;
template <class T>
bool cmpne(const T& a, const T& b) {
  return !cmpeq(a, b);
}

// The certain order of the real kinds: intervals compare only apart.
inline bool cmpgt(double a, double b) { return a > b; }
inline bool cmplt(double a, double b) { return a < b; }
inline bool cmple(double a, double b) { return a <= b; }
inline bool cmpge(double a, double b) { return a >= b; }
inline bool cmpgt(const t_dbiasinterval& a, const t_dbiasinterval& b) { return a.inf > b.sup; }
inline bool cmplt(const t_dbiasinterval& a, const t_dbiasinterval& b) { return a.sup < b.inf; }
inline bool cmple(const t_dbiasinterval& a, const t_dbiasinterval& b) { return a.sup <= b.inf; }
inline bool cmpge(const t_dbiasinterval& a, const t_dbiasinterval& b) { return a.inf >= b.sup; }

inline bool finite(double x) { return std::isfinite(x); }
inline bool finite(const t_dbiasinterval& x) { return std::isfinite(x.inf) && std::isfinite(x.sup); }
// Conversion to an index: truncation toward zero; an interval by its midpoint.
inline int64_t toindex(double x) { return (int64_t)x; }
int64_t toindex(const t_dbiasinterval& x);
// n! of the element n truncated toward zero (an interval by its midpoint): NaN
// for a negative n, and for NaN or a value beyond 64 bits, which count as the
// most negative 64-bit integer.
void fac(double& r, const double& x);
void fac(t_dbiasinterval& r, const t_dbiasinterval& x);

// The kinds' own arithmetic (the destination may be an operand).
using ::add;
using ::sub;
using ::mul;
using ::neg;
// Products and quotients by a real of the kind's precision (the step type: a
// double, an interval for intervals) and by a small integer.
inline void scale(double& r, const double& a, double s) { r = a * s; }
inline void scale(complexe& r, const complexe& a, double s) { r = {a.re * s, a.im * s}; }
inline void scale(zquad& r, const zquad& a, double s) { r = {a.re * s, a.im * s}; }
inline void scale(t_dbiasinterval& r, const t_dbiasinterval& a, const t_dbiasinterval& s) { ::mul(r, a, s); }
inline void divint(double& r, int d) { r = r / d; }
inline void divint(complexe& r, int d) { r = {r.re / d, r.im / d}; }
inline void divint(zquad& r, int d) { r = {r.re / d, r.im / d}; }
inline void divint(t_dbiasinterval& r, int d) { ::div(r, r, d); }
inline void steptoint(double& h, int k) { h = k; }
inline void steptoint(t_dbiasinterval& h, int k) { h = {(double)k, (double)k}; }
// r = r + w * s with the product rounded first.
template <class T, class H>
void fminc(T& r, const H& w, const T& s) {
  scratch<T> p;
  scale(p.v, s, w);
  add(r, r, p.v);
}

// Element from a machine integer.
inline void setint(double& r, int v) { r = v; }
inline void setint(complexe& r, int v) { r = {(double)v, 0.0}; }
inline void setint(zquad& r, int v) { r = {(double)v, 0.0}; }
inline void setint(t_dbiasinterval& r, int v) { r = {(double)v, (double)v}; }

// The elementary functions, result first; the result may be the operand. The
// double forms are inline so that the element loops can be unrolled.
#define ZLK_VNELT_DECL(F, LIBM)                                     \
  inline void f_##F(double& r, const double& x) { r = LIBM(x); }    \
  void f_##F(complexe& r, const complexe& x);                       \
  void f_##F(zquad& r, const zquad& x);                             \
  void f_##F(t_dbiasinterval& r, const t_dbiasinterval& x);
ZLK_VNELT_DECL(cos, std::cos)
ZLK_VNELT_DECL(sin, std::sin)
ZLK_VNELT_DECL(tan, std::tan)
ZLK_VNELT_DECL(acos, std::acos)
ZLK_VNELT_DECL(asin, std::asin)
ZLK_VNELT_DECL(atan, std::atan)
ZLK_VNELT_DECL(cosh, std::cosh)
ZLK_VNELT_DECL(sinh, std::sinh)
ZLK_VNELT_DECL(tanh, std::tanh)
ZLK_VNELT_DECL(acosh, std::acosh)
ZLK_VNELT_DECL(asinh, std::asinh)
ZLK_VNELT_DECL(atanh, std::atanh)
ZLK_VNELT_DECL(exp, std::exp)
ZLK_VNELT_DECL(log, std::log)
ZLK_VNELT_DECL(log10, std::log10)
ZLK_VNELT_DECL(sqrt, std::sqrt)
ZLK_VNELT_DECL(conj, )
#undef ZLK_VNELT_DECL

// The real-valued functions of the real kinds.
void f_abs(double& r, const double& x);
void f_arg(double& r, const double& x);
void f_erf(double& r, const double& x);
void f_erfc(double& r, const double& x);
void f_nint(double& r, const double& x);
void f_pent(double& r, const double& x);
void f_sign(double& r, const double& x);
void f_abs(t_dbiasinterval& r, const t_dbiasinterval& x);
void f_arg(t_dbiasinterval& r, const t_dbiasinterval& x);
void f_nint(t_dbiasinterval& r, const t_dbiasinterval& x);
void f_pent(t_dbiasinterval& r, const t_dbiasinterval& x);
void f_sign(t_dbiasinterval& r, const t_dbiasinterval& x);
// exp(i x) of the real and complex machine kinds.
void f_expi(complexe& r, const double& x);
void f_expi(complexe& r, const complexe& x);
void f_expi(zquad& r, const double& x);
void f_expi(zquad& r, const zquad& x);
// The parts of a complex element.
void f_abs(double& r, const complexe& x);
void f_abs(double& r, const zquad& x);
void f_arg(double& r, const complexe& x);
void f_arg(double& r, const zquad& x);
inline void f_real(double& r, const complexe& x) { r = x.re; }
inline void f_real(double& r, const zquad& x) { r = x.re; }
inline void f_imag(double& r, const complexe& x) { r = x.im; }
inline void f_imag(double& r, const zquad& x) { r = x.im; }

// Conversions between element types: machine and interval kinds.
inline void convert(double& r, const double& x) { r = x; }
inline void convert(complexe& r, const double& x) { r = {x, 0.0}; }
inline void convert(complexe& r, const complexe& x) { r = x; }
inline void convert(complexe& r, const zquad& x) { r = {x.re, x.im}; }
inline void convert(zquad& r, const double& x) { r = {x, 0.0}; }
inline void convert(zquad& r, const zquad& x) { r = x; }
inline void convert(zquad& r, const complexe& x) { r = {x.re, x.im}; }
inline void convert(t_dbiasinterval& r, const t_dbiasinterval& x) { r = x; }
inline void convert(t_dbiasinterval& r, const double& x) { r = {x, x}; }
inline void convert(double& r, const t_dbiasinterval& x) { r = 0.5 * x.inf + 0.5 * x.sup; }
inline void convert(double& r, const complexe& x) { r = x.re; }
inline void convert(double& r, const zquad& x) { r = x.re; }
// Machine integers into the real kinds: 64-bit values into an interval are
// enclosed by the narrowest interval of doubles.
void convert(t_dbiasinterval& r, long long x);
void convert(t_dbiasinterval& r, unsigned long long x);

// The compensated summation step: s += x carrying the lost low part in c.
template <class T>
void add_kahan(T& s, T& c, T& y, T& t, const T& x) {
  sub(y, x, c);
  add(t, s, y);
  sub(c, t, s);
  sub(c, c, y);
  T u = s;
  s = t;
  t = u;
}

}  // namespace vnelt
