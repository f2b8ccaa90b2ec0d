// Typed interface of the real interval records (double and quad intervals) for
// the generic number templates: arithmetic, elementary functions, powers and the
// certain order. Both records are computed by their own half of the interval
// library, so one set of declarations and one set of definitions serve both,
// expanded once per record type (T) and library prefix (L: dBias or ldBias).
#pragma once
#include <cmath>
#include <cstdint>
#include "coef/coef_numtypes.h"
#include "coef/coefvalue.h"
#include "numbers/intlib/bias.h"
#include "numbers/common/numlife_machine.h"
#include "runtime/errors/errors.h"

// Gives the two real interval records overloads for arithmetic, elementary functions, comparisons
// and signs, and hands most of the computing to the dBias and ldBias routines. One macro declares
// the pointer forms, a second defines them with the help of a third for the elementary functions,
// and a fourth writes the inline value forms. Operands are copied before a library call, so a
// destination may alias an operand. erf, erfc and the signs are worked out here from the bounds
// themselves. The pointer forms defined by ZLK_INTREEL_DEFS are not inline, so that macro must be
// expanded in just one source file per record type.
#define ZLK_INTREEL_DECL(T)                                                    \
  void add(T*& r, T* const& x, T* const& y);                                   \
  void sub(T*& r, T* const& x, T* const& y);                                   \
  void mul(T*& r, T* const& x, T* const& y);                                   \
  void div(T*& r, T* const& x, T* const& y);                                   \
  void fminc(T*& r, T* const& x, T* const& y);                                 \
  inline bool imagiszero(T* const&) { return true; }                           \
  inline coef copy2coef(const T* x) { return copy2coef(*x); }                  \
  void zlk_cos(T*& r, T* const& x);                                            \
  void zlk_sin(T*& r, T* const& x);                                            \
  void zlk_tan(T*& r, T* const& x);                                            \
  void zlk_acos(T*& r, T* const& x);                                           \
  void zlk_asin(T*& r, T* const& x);                                           \
  void zlk_atan(T*& r, T* const& x);                                           \
  void zlk_cosh(T*& r, T* const& x);                                           \
  void zlk_sinh(T*& r, T* const& x);                                           \
  void zlk_tanh(T*& r, T* const& x);                                           \
  void zlk_acosh(T*& r, T* const& x);                                          \
  void zlk_asinh(T*& r, T* const& x);                                          \
  void zlk_atanh(T*& r, T* const& x);                                          \
  void zlk_exp(T*& r, T* const& x);                                            \
  void zlk_log(T*& r, T* const& x);                                            \
  void zlk_log10(T*& r, T* const& x);                                          \
  void zlk_abs(T*& r, T* const& x);                                            \
  void zlk_erf(T*& r, T* const& x);                                            \
  void zlk_erfc(T*& r, T* const& x);                                           \
  void zlk_pow_ui(T*& r, T* const& x, unsigned n);                             \
  void zlk_pow_ui(T*& x, unsigned n);                                          \
  bool cmpeq(T* const& a, T* const& b);                                        \
  bool cmplt(T* const& a, T* const& b);                                        \
  bool cmple(T* const& a, T* const& b);                                        \
  bool cmpgt(T* const& a, T* const& b);                                        \
  bool cmpge(T* const& a, T* const& b);                                        \
  bool cmpeq0(T* const& a);                                                    \
  bool cmplt0(T* const& a);                                                    \
  bool cmple0(T* const& a);                                                    \
  bool cmpgt0(T* const& a);                                                    \
  bool cmpge0(T* const& a);                                                    \
  inline bool cmp0eq(T* const& b) { return cmpeq0(b); }                        \
  inline bool cmp0lt(T* const& b) { return cmpgt0(b); }                        \
  inline bool cmp0le(T* const& b) { return cmpge0(b); }                        \
  inline bool cmp0gt(T* const& b) { return cmplt0(b); }                        \
  inline bool cmp0ge(T* const& b) { return cmple0(b); }                        \
  bool cmpeqneg1(T* const& a);                                                 \
  void zlk_atan2(T*& r, T* const& y, T* const& x);                             \
  void zlk_arg(T*& r, T* const& x);                                            \
  /* the sign: 0 only for [0, 0], -1 or +1 when the whole interval lies      \
     strictly on that side, otherwise 2147483647 (not determined) */          \
  int sign(const T& x);                                                        \
  /* the same as an interval: [s, s], or [-1, 1] for a sign not determined */ \
  void zlk_sign(T& r, const T& x);                                             \
  inline bool number_p(const T& x) { return std::isfinite(x.inf) && std::isfinite(x.sup); }

ZLK_INTREEL_DECL(t_dbiasinterval)
ZLK_INTREEL_DECL(t_ldbiasinterval)

namespace intreel_detail {
// A value of the C library moved `steps` doubles toward `to`.
inline double widen(double x, double to, int steps) {
  // nextafter moves one representable double per pass, so the distance covered depends on the size
  // of x: upward from 1.0, eight passes add 8 * 2^-52, about 1.8e-15, while from 0 they reach only
  // eight times the smallest subnormal. An x equal to `to` stays where it is, and NaN stays NaN.
  for (int i = 0; i < steps; ++i) x = std::nextafter(x, to);
  return x;
}
// erf rises and erfc falls on the whole line: the images of the two bounds,
// computed to nearest and moved outward by more doubles than the C library's
// documented error, then kept within the functions' ranges. NaN gives NaN.
template <class T>
void erf_enclose(T& r, const T& x, bool complement) {
  // The enclosure holds as long as the C library's erf and erfc are off by fewer than eight
  // neighbouring doubles; porting to a library with a larger error needs a larger count here.
  constexpr int steps = 8;
  // For the falling erfc the bounds swap roles, so its smallest value comes from x.sup. With x =
  // [0, 1], erfc gives lo = erfc(1), about 0.157, and hi = erfc(0) = 1, while erf gives lo =
  // erf(0) = 0 and hi = erf(1), about 0.843.
  const double lo = complement ? std::erfc(x.sup) : std::erf(x.inf);
  const double hi = complement ? std::erfc(x.inf) : std::erf(x.sup);
  // This test has to come before the clamping below, because fmax and fmin return the other
  // operand when one is NaN: an undefined bound would turn into a range limit, such as -1 for erf,
  // and look like a valid enclosure.
  if (std::isnan(lo) || std::isnan(hi)) {
    // Both bounds become NaN even if one image was a number, in line with the library's form of an
    // undefined result. zlk_erf and zlk_erfc pass this on to the caller and raise no run-time
    // error for it.
    r = {NAN, NAN};
    return;
  }
  // Without these limits a large bound would leave the function's range: erf(10) rounds to 1 and
  // would be widened to 1 + 8 * 2^-52, a value erf cannot take. The local names floor and ceil
  // hide the C functions of the same name inside this template.
  const double floor = complement ? 0.0 : -1.0, ceil = complement ? 2.0 : 1.0;
  // The lower bound moves even where the C library is exact. For erf on [0, 1], lo is 0 and
  // becomes minus eight smallest subnormals, so cmpge0 on the result is false although erf is not
  // negative there.
  r.inf = std::fmax(widen(lo, -INFINITY, steps), floor);
  // For erfc with x.inf = 0, hi is 1 and becomes 1 + 8 * 2^-52, well below the limit 2; with x.inf
  // = -10, hi already rounds to 2 and fmin cancels the widening.
  r.sup = std::fmin(widen(hi, INFINITY, steps), ceil);
}
// The value is positive, so a test such as sign(x) > 0 would take an undetermined sign for a
// positive one. Callers have to compare with 1, or rule this value out first.
constexpr int undetermined = INT32_MAX;
template <class T>
int sign(const T& x) {
  // Negative zero compares equal to 0.0, so [-0.0, 0.0] counts as zero too. An interval that
  // merely touches zero, such as [0, 2] or [-2, 0], fails this test and both strict ones below,
  // and ends as undetermined.
  if (x.inf == 0.0 && x.sup == 0.0) return 0;
  // Looking at one bound is enough because inf <= sup is taken for granted; a record with its
  // bounds reversed would get a meaningless sign.
  if (x.sup < 0.0) return -1;
  if (x.inf > 0.0) return 1;
  // Reached by intervals with zero inside or at one end, such as [-1, 2], and also by NaN bounds,
  // since comparisons with NaN are false. NaN is therefore not told apart from an ordinary mixed
  // sign.
  return undetermined;
}
// Encloses the signs of the points in x: [2, 5] gives [1, 1] and [0, 0] gives [0, 0]. [0, 3],
// whose points have sign 0 or 1, gives the wider [-1, 1], which still contains the right answer
// but is not the tightest one.
template <class T>
void sign_enclose(T& r, const T& x) {
  // The sign is taken before r is written, so r and x may be the same record.
  const int s = sign(x);
  // The casts are required: inside braces, a conversion of a non-constant int to double counts as
  // narrowing and would not compile without them.
  r = s == undetermined ? T{-1.0, 1.0} : T{(double)s, (double)s};
}
}  // namespace intreel_detail

// The library's routines read their operands before writing the result, but a
// product or quotient reads each bound more than once: work on copies.
#define ZLK_INTREEL_DEFS(T, L)                                                           \
  void add(T*& r, T* const& x, T* const& y) {                                            \
    T a = *x, b = *y;                                                                    \
    L##AddII(r, &a, &b);                                                                 \
  }                                                                                      \
  void sub(T*& r, T* const& x, T* const& y) {                                            \
    T a = *x, b = *y;                                                                    \
    L##SubII(r, &a, &b);                                                                 \
  }                                                                                      \
  void mul(T*& r, T* const& x, T* const& y) {                                            \
    T a = *x, b = *y;                                                                    \
    L##MulII(r, &a, &b);                                                                 \
  }                                                                                      \
  void div(T*& r, T* const& x, T* const& y) {                                            \
    T a = *x, b = *y;                                                                    \
    L##DivII(r, &a, &b);                                                                 \
  }                                                                                      \
  void fminc(T*& r, T* const& x, T* const& y) {                                          \
    T a = *x, b = *y;                                                                    \
    L##MacII(r, &a, &b);                                                                 \
  }                                                                                      \
  ZLK_INTREEL_FUNC(T, zlk_cos, L##Cos)                                                   \
  ZLK_INTREEL_FUNC(T, zlk_sin, L##Sin)                                                   \
  ZLK_INTREEL_FUNC(T, zlk_tan, L##Tan)                                                   \
  ZLK_INTREEL_FUNC(T, zlk_acos, L##ArcCos)                                               \
  ZLK_INTREEL_FUNC(T, zlk_asin, L##ArcSin)                                               \
  ZLK_INTREEL_FUNC(T, zlk_atan, L##ArcTan)                                               \
  ZLK_INTREEL_FUNC(T, zlk_cosh, L##Cosh)                                                 \
  ZLK_INTREEL_FUNC(T, zlk_sinh, L##Sinh)                                                 \
  ZLK_INTREEL_FUNC(T, zlk_tanh, L##Tanh)                                                 \
  ZLK_INTREEL_FUNC(T, zlk_acosh, L##ArCosh)                                              \
  ZLK_INTREEL_FUNC(T, zlk_asinh, L##ArSinh)                                              \
  ZLK_INTREEL_FUNC(T, zlk_atanh, L##ArTanh)                                              \
  ZLK_INTREEL_FUNC(T, zlk_exp, L##Exp)                                                   \
  ZLK_INTREEL_FUNC(T, zlk_log, L##Log)                                                   \
  ZLK_INTREEL_FUNC(T, zlk_log10, L##Log10)                                               \
  ZLK_INTREEL_FUNC(T, zlk_abs, L##IAbs)                                                  \
  void zlk_erf(T*& r, T* const& x) { intreel_detail::erf_enclose(*r, T(*x), false); }    \
  void zlk_erfc(T*& r, T* const& x) { intreel_detail::erf_enclose(*r, T(*x), true); }    \
  /* the power is taken once, not as repeated products: [-2, 3]^2 is [0, 9] */          \
  void zlk_pow_ui(T*& r, T* const& x, unsigned n) {                                      \
    T a = *x;                                                                            \
    if (n <= (unsigned)INT32_MAX) return L##PowerN(r, &a, (int)n);                       \
    /* beyond the library's exponent range: the square of the half power */             \
    T h, *ph = &h;                                                                       \
    zlk_pow_ui(ph, &a, n / 2);                                                           \
    L##PowerN(r, &h, 2);                                                                 \
    if (n % 2) {                                                                         \
      T s = *r;                                                                          \
      L##MulII(r, &s, &a);                                                               \
    }                                                                                    \
  }                                                                                      \
  void zlk_pow_ui(T*& x, unsigned n) { zlk_pow_ui(x, x, n); }                            \
  bool cmpeq(T* const& a, T* const& b) { return a->inf == b->inf && a->sup == b->sup; } \
  bool cmplt(T* const& a, T* const& b) { return a->sup < b->inf; }                       \
  bool cmple(T* const& a, T* const& b) { return a->sup <= b->inf; }                      \
  bool cmpgt(T* const& a, T* const& b) { return a->inf > b->sup; }                       \
  bool cmpge(T* const& a, T* const& b) { return a->inf >= b->sup; }                      \
  bool cmpeq0(T* const& a) { return zlk_iszero(*a); }                                    \
  bool cmplt0(T* const& a) { return a->sup < 0.0; }                                      \
  bool cmple0(T* const& a) { return a->sup <= 0.0; }                                     \
  bool cmpgt0(T* const& a) { return a->inf > 0.0; }                                      \
  bool cmpge0(T* const& a) { return a->inf >= 0.0; }                                     \
  bool cmpeqneg1(T* const& a) { return a->inf == -1.0 && a->sup == -1.0; }               \
  void zlk_atan2(T*& r, T* const& y, T* const& x) {                                      \
    T a = *y, b = *x;                                                                    \
    L##ArcTan2(r, &a, &b);                                                               \
  }                                                                                      \
  void zlk_arg(T*& r, T* const& x) {                                                     \
    T zero{0.0, 0.0}, b = *x;                                                            \
    L##ArcTan2(r, &zero, &b);                                                            \
  }                                                                                      \
  int sign(const T& x) { return intreel_detail::sign(x); }                                \
  void zlk_sign(T& r, const T& x) { intreel_detail::sign_enclose(r, x); }

// An operand outside the function's domain is an error, not an interval of NaN.
#define ZLK_INTREEL_FUNC(T, NAME, LIB)                                         \
  void NAME(T*& r, T* const& x) {                                              \
    T a = *x;                                                                  \
    LIB(r, &a);                                                                \
    if ((r->inf != r->inf || r->sup != r->sup) && a.inf == a.inf && a.sup == a.sup) \
      zlk_runerror(135);                                                       \
  }

// Value forms and int operands of the real interval records. An int k enters as
// the double k or as the point interval [k, k], both exact. Results are written
// after the operands are read, so the destination may be an operand.
#define ZLK_INTREEL_VALUE_OPS(T, L)                                                               \
  inline void add(T& r, const T& a, const T& b) {                                                 \
    const T x = a, y = b;                                                                         \
    L##AddII(&r, &x, &y);                                                                         \
  }                                                                                               \
  inline void sub(T& r, const T& a, const T& b) {                                                 \
    const T x = a, y = b;                                                                         \
    L##SubII(&r, &x, &y);                                                                         \
  }                                                                                               \
  inline void mul(T& r, const T& a, const T& b) {                                                 \
    const T x = a, y = b;                                                                         \
    L##MulII(&r, &x, &y);                                                                         \
  }                                                                                               \
  inline void div(T& r, const T& a, const T& b) {                                                 \
    const T x = a, y = b;                                                                         \
    L##DivII(&r, &x, &y);                                                                         \
  }                                                                                               \
  inline void div(T& r, const T& a, int k) {                                                      \
    const T x = a, y{(double)k, (double)k};                                                       \
    L##DivII(&r, &x, &y);                                                                         \
  }                                                                                               \
  inline void zlk_abs(T& r, const T& a) {                                                         \
    const T x = a;                                                                                \
    L##IAbs(&r, &x);                                                                              \
  }                                                                                               \
  inline void conj(T& r, const T& a) { r = a; }                                                   \
  /* r + a*b, product and sum rounded outward */                                                  \
  inline void fminc(T& r, const T& a, const T& b) {                                               \
    const T x = a, y = b;                                                                         \
    L##MacII(&r, &x, &y);                                                                         \
  }

// The fminc made here copies its factors but passes r on as it is, because the library reads r as
// the running sum. r must hold a value beforehand: r = [1, 1], a = [2, 3], b = [4, 5] gives [9,
// 16]. If r is also a factor, its old value serves for both uses, so r = [2, 2] with a = r and b =
// [3, 3] gives [8, 8].
ZLK_INTREEL_VALUE_OPS(t_dbiasinterval, dBias)
ZLK_INTREEL_VALUE_OPS(t_ldbiasinterval, ldBias)

inline void add(t_dbiasinterval& r, const t_dbiasinterval& a, int k) {
  // The library takes scalar operands by address, and the address of an int would have the wrong
  // type, so k needs a double variable of its own.
  const double d = k;
  const t_dbiasinterval x = a;
  // The scalar goes first and the interval second, as the RI in the name says. [1, 2] with k = 3
  // gives [4, 5].
  dBiasAddRI(&r, &d, &x);
}
// The double interval scales by the double k, the quad one multiplies by [k, k]:
// the same bounds.
inline void mul(t_dbiasinterval& r, const t_dbiasinterval& a, int k) {
  // A negative k is allowed and exchanges the roles of the bounds: [1, 2] times -3 is [-6, -3].
  // With k = 0 an infinite bound does no harm, since the library's products count 0 * inf as 0.
  const double d = k;
  const t_dbiasinterval x = a;
  dBiasMulRI(&r, &d, &x);
}
inline void mul(t_ldbiasinterval& r, const t_ldbiasinterval& a, int k) {
  // Both bounds of y are the same number, so the general interval product handles either sign of k
  // without a case distinction: [-1, 2] times [-3, -3] is [-6, 3].
  const t_ldbiasinterval x = a, y{(double)k, (double)k};
  ldBiasMulII(&r, &x, &y);
}
// Negation exchanges the bounds as well as changing their signs, so [-1, 2] becomes [-2, 1]. A
// sign change is exact for a double, so the interval does not get wider.
inline void neg(t_dbiasinterval& r, const t_dbiasinterval& a) {
  // Each new bound comes from the opposite old one. If r and a are the same record, writing one
  // bound first would destroy the value needed for the other; the copy prevents that.
  const t_dbiasinterval x = a;
  dBiasNeg(&r, &x);
}
// Intervals have no division without remainder, so this is the ordinary outward rounded quotient.
// [1, 1] by [3, 3] gives two different bounds around 1/3, and multiplying back by b gives an
// interval that contains a but need not equal it.
inline void divexact(t_dbiasinterval& r, const t_dbiasinterval& a, const t_dbiasinterval& b) { div(r, a, b); }
