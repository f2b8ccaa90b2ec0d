// Elementary functions of real intervals. Values of the C library's functions at
// the bounds are widened outward by a relative 2^-51 and the smallest
// subnormal, then combined by the monotonicity of the function on the pieces the
// argument covers. The trigonometric functions find the extrema and poles inside
// the argument by reducing its bounds modulo 2 pi in binary128 arithmetic, with
// a margin far above that reduction's error; bounds at or beyond 2^51 and boxes
// a whole period wide give the whole range.
#include <quadmath.h>
#include "numbers/intlib/bias_impl.h"

namespace zb {

// A value of the C library at a bound, moved below (lowered) or above (raised)
// the exact value. An overflow to infinity stands for a value beyond the largest
// double, so its lower (upper) side is the largest finite double.
template <class I>
inline double lowered(double s) {
  const t_biasnames& k = N<I>();
  if (s == *k.posInf) return DBL_MAX;
  return (s >= 0 || s != s) ? s * *k.oneMinus - *k.eta : s * *k.onePlus - *k.eta;
}
template <class I>
inline double raised(double s) {
  const t_biasnames& k = N<I>();
  if (s == *k.negInf) return -DBL_MAX;
  return (s >= 0 || s != s) ? s * *k.onePlus + *k.eta : s * *k.oneMinus + *k.eta;
}
template <class I>
inline I widened(double lo, double hi) {
  I r;
  double l = lowered<I>(lo), h = raised<I>(hi);
  RHullRR(&r, &l, &h);
  return r;
}
template <class I>
inline I point(double x) { return mk<I>(x, x); }
inline bool hasnan(double a, double b) { return a != a || b != b; }

// ---- argument reduction for the trigonometric functions ----
const double g_trigmax = 0x1p51;
// 2 pi in binary128: the bounds reduced by a multiple of it are within 2^-59 of
// the exact residues; rounded to doubles below 8 pi they move by at most 2^-50
// more, and the doubles m pi/2 (|m| <= 16) are within 2^-48 of their values, so
// critical points are searched with a margin of 2^-46.
const __float128 g_q2pi = 2 * M_PIq;
const double g_margin = 0x1p-46;
// [a, b] with |a|, |b| < 2^51 and b - a < 2 pi, reduced by the same multiple of
// 2 pi.
struct t_reduced {
  double lo, hi;
  // whether m pi/2 lies in the box for some m congruent to q modulo 4 (q = 1:
  // the maxima of the sine, 3 its minima, 1 and 3 the poles of the tangent)
  bool meets(int q) const {
    for (int m = q - 8; m <= 16; m += 4) {
      double c = m * 1.5707963267948966;
      if (c >= lo - g_margin && c <= hi + g_margin) return true;
    }
    return false;
  }
};
inline bool reducible(double a, double b, __float128 period) {
  if (!(std::fabs(a) < g_trigmax && std::fabs(b) < g_trigmax)) return false;
  return (__float128)b - (__float128)a < period - 0x1p-46Q;  // the difference is exact
}
// Any integer k will do: with k within one of a / 2 pi, lo lies in about
// [-2 pi, 4 pi) and hi below 6 pi, the range meets() searches.
inline t_reduced reduce(double a, double b) {
  __float128 k = floor(a / 6.283185307179586);
  return {(double)((__float128)a - k * g_q2pi), (double)((__float128)b - k * g_q2pi)};
}

template <class I>
void Sin_impl(I* r, const I* x) {
  double a = x->inf, b = x->sup;
  if (hasnan(a, b)) {
    *r = undefined<I>();
    return;
  }
  if (!reducible(a, b, g_q2pi)) {
    *r = incl<I>().plusMinusOne;
    return;
  }
  t_reduced q = reduce(a, b);
  double sa = sin(a), sb = b == a ? sa : sin(b);
  double lo = std::min(lowered<I>(sa), lowered<I>(sb)), hi = std::max(raised<I>(sa), raised<I>(sb));
  if (q.meets(1)) hi = 1;
  if (q.meets(3)) lo = -1;
  if (lo < -1) lo = -1;
  if (hi > 1) hi = 1;
  RHullRR(r, &lo, &hi);
}
template <class I>
void Cos_impl(I* r, const I* x) {
  I t;
  RAddII(&t, x, &incl<I>().piHalfIncl);
  RSin(r, &t);
}
template <class I>
void Tan_impl(I* r, const I* x) {
  double a = x->inf, b = x->sup;
  if (hasnan(a, b)) {
    *r = undefined<I>();
    return;
  }
  if (!reducible(a, b, (__float128)M_PIq)) {
    *r = wholeline<I>();
    return;
  }
  t_reduced q = reduce(a, b);
  if (q.meets(1) || q.meets(3)) {
    *r = wholeline<I>();
    return;
  }
  *r = widened<I>(tan(a), b == a ? tan(a) : tan(b));
}
template <class I>
void Cot_impl(I* r, const I* x) {
  I t;
  RAddII(&t, x, &incl<I>().piHalfIncl);
  RTan(&t, &t);
  RNeg(r, &t);
}

// ---- inverse trigonometric ----
template <class I>
void ArcSin_impl(I* r, const I* x) {
  double a = x->inf, b = x->sup;
  if (a < -1 || b > 1) {
    *r = undefined<I>();
    return;
  }
  *r = widened<I>(asin(a), asin(b));
}
template <class I>
void ArcCos_impl(I* r, const I* x) {
  double a = x->inf, b = x->sup;
  if (a < -1 || b > 1) {
    *r = undefined<I>();
    return;
  }
  *r = widened<I>(acos(b), acos(a));
}
template <class I>
void ArcTan_impl(I* r, const I* x) {
  *r = widened<I>(atan(x->inf), atan(x->sup));
}
template <class I>
void ArcCot_impl(I* r, const I* x) {
  I t;
  RNeg(&t, x);
  RArcTan(&t, &t);
  RAddII(r, &t, &incl<I>().piHalfIncl);
}

// ---- exponential and logarithms ----
template <class I>
void Exp_impl(I* r, const I* x) {
  double lo = lowered<I>(exp(x->inf)), hi = raised<I>(exp(x->sup));
  if (lo < 0) lo = 0;
  r->inf = lo;
  r->sup = hi;
}
template <class I>
void Log_impl(I* r, const I* x) {
  double a = x->inf, b = x->sup;
  if (!(a >= 0) || b != b) {
    *r = undefined<I>();
    return;
  }
  if (a > 0) {
    *r = widened<I>(log(a), log(b));
    return;
  }
  // the logarithm falls to minus infinity at zero: that is the lower end
  *r = mk<I>(negInf<I>(), b == 0 ? negInf<I>() : raised<I>(log(b)));
}
template <class I>
void Log10_impl(I* r, const I* x) {
  if (!(x->inf >= 0) || x->sup != x->sup) {
    *r = undefined<I>();
    return;
  }
  I l;
  RLog(&l, x);
  RDivII(r, &l, &incl<I>().ln10Incl);
}

// ---- hyperbolic: each through exponentials of the bounds, by monotonicity ----
template <class I>
I sinhpt(double t) {  // (e^t - e^-t) / 2 around a point
  I p = point<I>(t), m = point<I>(-t), e, f, d;
  RExp(&e, &p);
  RExp(&f, &m);
  RSubII(&d, &e, &f);
  double two = 2;
  RDivIR(&d, &d, &two);
  return d;
}
template <class I>
I coshpt(double t) {
  I p = point<I>(t), m = point<I>(-t), e, f, d;
  RExp(&e, &p);
  RExp(&f, &m);
  RAddII(&d, &e, &f);
  double two = 2;
  RDivIR(&d, &d, &two);
  return d;
}
template <class I>
I tanhpt(double t) {  // 1 - 2 / (e^2t + 1): no division by an interval near 0
  double two = 2, one = 1;
  I p, e, d;
  RMulRR(&p, &two, &t);
  RExp(&e, &p);
  RAddRI(&e, &one, &e);
  RDivRI(&d, &two, &e);
  RSubRI(&d, &one, &d);
  if (d.inf < -1) d.inf = -1;
  if (d.sup > 1) d.sup = 1;
  return d;
}
template <class I>
void Sinh_impl(I* r, const I* x) {
  double a = x->inf, b = x->sup;
  double lo = sinhpt<I>(a).inf, hi = sinhpt<I>(b).sup;
  r->inf = lo;
  r->sup = hi;
}
template <class I>
void Cosh_impl(I* r, const I* x) {
  I m;
  RIAbs(&m, x);
  double lo = coshpt<I>(m.inf).inf, hi = coshpt<I>(m.sup).sup;
  if (lo < 1) lo = 1;
  r->inf = lo;
  r->sup = hi;
}
template <class I>
void Tanh_impl(I* r, const I* x) {
  double a = x->inf, b = x->sup;
  double lo = tanhpt<I>(a).inf, hi = tanhpt<I>(b).sup;
  r->inf = lo;
  r->sup = hi;
}
template <class I>
void Coth_impl(I* r, const I* x) {
  I t;
  RTanh(&t, x);
  double one = 1;
  RDivRI(r, &one, &t);
}
template <class I>
I asinhpos(double t) {  // log(t + sqrt(t^2 + 1)) for t >= 0
  I p = point<I>(t), s;
  double one = 1;
  RSqr(&s, &p);
  RAddRI(&s, &one, &s);
  RSqrt(&s, &s);
  RAddII(&s, &p, &s);
  RLog(&s, &s);
  return s;
}
template <class I>
void ArSinh_impl(I* r, const I* x) {
  double a = x->inf, b = x->sup;
  // odd: the negative side through the positive one, free of cancellation
  double lo = a >= 0 ? asinhpos<I>(a).inf : -asinhpos<I>(-a).sup;
  double hi = b >= 0 ? asinhpos<I>(b).sup : -asinhpos<I>(-b).inf;
  if (hasnan(a, b)) lo = hi = nan<I>();
  r->inf = lo;
  r->sup = hi;
}
template <class I>
void ArCosh_impl(I* r, const I* x) {
  if (!(x->inf >= 1)) {
    *r = undefined<I>();
    return;
  }
  double one = 1;
  I s;
  RSqr(&s, x);
  RSubIR(&s, &s, &one);
  RSqrt(&s, &s);
  RAddII(&s, x, &s);
  RLog(r, &s);
}
template <class I>
void ArTanh_impl(I* r, const I* x) {
  const double a = x->inf, b = x->sup;
  if (!(a >= -1 && b <= 1)) {
    *r = undefined<I>();
    return;
  }
  if (a == -1 || b == 1) {
    // atanh rises to the infinities at -1 and 1: an end there is infinite, the
    // other one comes from the enclosure of its point
    I e;
    const auto end = [&](double v, bool lower) {
      if (v == -1) return negInf<I>();
      if (v == 1) return posInf<I>();
      const I p = point<I>(v);
      ArTanh_impl(&e, &p);
      return lower ? e.inf : e.sup;
    };
    const double lo = end(a, true), hi = end(b, false);
    *r = mk<I>(lo, hi);
    return;
  }
  double one = 1, two = 2;
  I p, q;
  RAddRI(&p, &one, x);
  RSubRI(&q, &one, x);
  RDivII(&p, &p, &q);
  RLog(&p, &p);
  RDivIR(r, &p, &two);
}
template <class I>
void ArCoth_impl(I* r, const I* x) {
  I t;
  if (hasnan(x->inf, x->sup) || RIntersection(&t, x, &incl<I>().plusMinusOne)) {
    *r = undefined<I>();
    return;
  }
  double one = 1, two = 2;
  I p, q;
  RAddRI(&p, &one, x);
  RSubIR(&q, x, &one);
  RDivII(&p, &p, &q);
  RLog(&p, &p);
  RDivIR(r, &p, &two);
}

// ---- magnitude, squares, roots and powers ----
template <class I>
void IAbs_impl(I* r, const I* x) {
  double a = x->inf, b = x->sup;
  if (a > 0) {
    *r = *x;
  } else if (b < 0) {
    RNeg(r, x);
  } else {
    double m = RAbs(x);
    r->inf = 0;
    r->sup = m;
  }
}
template <class I>
void Sqr_impl(I* r, const I* x) {
  I m;
  RIAbs(&m, x);
  double p = m.inf, q = m.sup;
  rdown();
  pin(p);
  double lo = p * p;
  pin(lo);
  rup();
  pin(q);
  double hi = q * q;
  pin(hi);
  rnear();
  r->inf = lo;
  r->sup = hi;
}
template <class I>
void Sqrt_impl(I* r, const I* x) {
  double a = x->inf, b = x->sup;
  if (a < 0) {
    *r = undefined<I>();
    return;
  }
  double lo = lowered<I>(sqrt(a)), hi = raised<I>(sqrt(b));
  if (lo < 0) lo = 0;
  r->inf = lo;
  r->sup = hi;
}
template <class I>
void Root_impl(I* r, const I* x, int n) {
  if (n <= 1) {
    if constexpr (std::is_same_v<I, t_dbiasinterval>)
      _dBiasError("Root: n must be >= 2");
    else
      _ldBiasError("Root: n must be >= 2");
  }
  double a = x->inf, b = x->sup;
  if (!(a >= 0)) {  // a negative radicand is outside the domain
    *r = undefined<I>();
    return;
  }
  double one = 1, dn = n;
  I e, l, m;
  RDivRR(&e, &one, &dn);
  if (a == 0) {
    if (b == 0) {
      *r = mk<I>(0, 0);
      return;
    }
    I pb = point<I>(b);
    RLog(&l, &pb);
  } else {
    RLog(&l, x);
  }
  RMulII(&m, &e, &l);
  RExp(&m, &m);
  if (a == 0) {
    double zero = 0;
    RHullRI(r, &zero, &m);
  } else {
    *r = m;
  }
}
template <class I>
void PowerN_impl(I* r, const I* x, int n) {
  uint64_t m = n < 0 ? -(int64_t)n : n;
  I p;
  if (m >= 2) {
    // X^m = X^(m mod 2) * S^(m div 2), S the tight square, by repeated squaring
    I s, acc = mk<I>(1, 1);
    RSqr(&s, x);
    for (uint64_t e = m / 2;;) {
      if (e & 1) RMulII(&acc, &acc, &s);
      e >>= 1;
      if (!e) break;
      RMulII(&s, &s, &s);
    }
    if (m & 1) RMulII(&acc, &acc, x);
    p = acc;
  } else {
    p = m == 1 ? *x : mk<I>(1, 1);
  }
  if (n < 0) {
    double one = 1;
    RDivRI(r, &one, &p);
  } else {
    *r = p;
  }
}
template <class I>
void PowerI_impl(I* r, const I* x, const I* y) {
  double a = x->inf, b = x->sup;
  if (!(a >= 0) || (a == 0 && !(y->inf > 0))) {
    *r = undefined<I>();
    return;
  }
  I l, m;
  if (a == 0) {
    I pb = point<I>(b);
    RLog(&l, &pb);
  } else {
    RLog(&l, x);
  }
  RMulII(&m, &l, y);
  RExp(&m, &m);
  if (a == 0) {
    double zero = 0;
    RHullRI(r, &zero, &m);
  } else {
    *r = m;
  }
}

// ---- angle of the points of a box ----
// Y the ordinate, X the abscissa. A box holding the origin has no angle
// ([NaN, NaN]); a box meeting the negative real axis below and on it covers
// angles near -pi and pi; otherwise the angle is continuous on the box and its
// extremes lie at the corners.
template <class I>
void ArcTan2_impl(I* r, const I* y, const I* x) {
  double a = x->inf, b = x->sup, c = y->inf, d = y->sup;
  if (hasnan(a, b) || hasnan(c, d) || (a <= 0 && 0 <= b && c <= 0 && 0 <= d)) {
    *r = undefined<I>();
    return;
  }
  const I& ph = incl<I>().piHalfIncl;
  if (a == 0 && b == 0) {  // on the imaginary axis, away from 0
    if (d < 0)
      RNeg(r, &ph);
    else
      *r = ph;
    return;
  }
  if (b < 0 && c < 0 && d >= 0) {
    double p = pi<I>(), s = RSuccR<I>(&p);
    r->inf = -s;
    r->sup = s;
    return;
  }
  if (c == 0) c = 0.0;  // +0: a box touching the axis from above keeps angle pi
  double t[4] = {atan2(c, a), atan2(c, b), atan2(d, a), atan2(d, b)};
  double lo = t[0], hi = t[0];
  for (double v : t) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  *r = widened<I>(lo, hi);
}

template <class I>
void Int_impl(I* r, const I* x) {
  double lo = floor(x->inf), hi = floor(x->sup);
  r->inf = lo;
  r->sup = hi;
}
template <class I>
void Rint_impl(I* r, const I* x) {
  double lo = rint(x->inf), hi = rint(x->sup);
  r->inf = lo;
  r->sup = hi;
}

}  // namespace zb

void dBiasSin(t_dbiasinterval* r, const t_dbiasinterval* x) { zb::Sin_impl(r, x); }
void ldBiasSin(t_ldbiasinterval* r, const t_ldbiasinterval* x) { zb::Sin_impl(r, x); }
void dBiasCos(t_dbiasinterval* r, const t_dbiasinterval* x) { zb::Cos_impl(r, x); }
void ldBiasCos(t_ldbiasinterval* r, const t_ldbiasinterval* x) { zb::Cos_impl(r, x); }
void dBiasTan(t_dbiasinterval* r, const t_dbiasinterval* x) { zb::Tan_impl(r, x); }
void ldBiasTan(t_ldbiasinterval* r, const t_ldbiasinterval* x) { zb::Tan_impl(r, x); }
void dBiasCot(t_dbiasinterval* r, const t_dbiasinterval* x) { zb::Cot_impl(r, x); }
void ldBiasCot(t_ldbiasinterval* r, const t_ldbiasinterval* x) { zb::Cot_impl(r, x); }
void dBiasArcSin(t_dbiasinterval* r, const t_dbiasinterval* x) { zb::ArcSin_impl(r, x); }
void ldBiasArcSin(t_ldbiasinterval* r, const t_ldbiasinterval* x) { zb::ArcSin_impl(r, x); }
void dBiasArcCos(t_dbiasinterval* r, const t_dbiasinterval* x) { zb::ArcCos_impl(r, x); }
void ldBiasArcCos(t_ldbiasinterval* r, const t_ldbiasinterval* x) { zb::ArcCos_impl(r, x); }
void dBiasArcTan(t_dbiasinterval* r, const t_dbiasinterval* x) { zb::ArcTan_impl(r, x); }
void ldBiasArcTan(t_ldbiasinterval* r, const t_ldbiasinterval* x) { zb::ArcTan_impl(r, x); }
void dBiasArcCot(t_dbiasinterval* r, const t_dbiasinterval* x) { zb::ArcCot_impl(r, x); }
void ldBiasArcCot(t_ldbiasinterval* r, const t_ldbiasinterval* x) { zb::ArcCot_impl(r, x); }
void dBiasSinh(t_dbiasinterval* r, const t_dbiasinterval* x) { zb::Sinh_impl(r, x); }
void ldBiasSinh(t_ldbiasinterval* r, const t_ldbiasinterval* x) { zb::Sinh_impl(r, x); }
void dBiasCosh(t_dbiasinterval* r, const t_dbiasinterval* x) { zb::Cosh_impl(r, x); }
void ldBiasCosh(t_ldbiasinterval* r, const t_ldbiasinterval* x) { zb::Cosh_impl(r, x); }
void dBiasTanh(t_dbiasinterval* r, const t_dbiasinterval* x) { zb::Tanh_impl(r, x); }
void ldBiasTanh(t_ldbiasinterval* r, const t_ldbiasinterval* x) { zb::Tanh_impl(r, x); }
void dBiasCoth(t_dbiasinterval* r, const t_dbiasinterval* x) { zb::Coth_impl(r, x); }
void ldBiasCoth(t_ldbiasinterval* r, const t_ldbiasinterval* x) { zb::Coth_impl(r, x); }
void dBiasArSinh(t_dbiasinterval* r, const t_dbiasinterval* x) { zb::ArSinh_impl(r, x); }
void ldBiasArSinh(t_ldbiasinterval* r, const t_ldbiasinterval* x) { zb::ArSinh_impl(r, x); }
void dBiasArCosh(t_dbiasinterval* r, const t_dbiasinterval* x) { zb::ArCosh_impl(r, x); }
void ldBiasArCosh(t_ldbiasinterval* r, const t_ldbiasinterval* x) { zb::ArCosh_impl(r, x); }
void dBiasArTanh(t_dbiasinterval* r, const t_dbiasinterval* x) { zb::ArTanh_impl(r, x); }
void ldBiasArTanh(t_ldbiasinterval* r, const t_ldbiasinterval* x) { zb::ArTanh_impl(r, x); }
void dBiasArCoth(t_dbiasinterval* r, const t_dbiasinterval* x) { zb::ArCoth_impl(r, x); }
void ldBiasArCoth(t_ldbiasinterval* r, const t_ldbiasinterval* x) { zb::ArCoth_impl(r, x); }
void dBiasExp(t_dbiasinterval* r, const t_dbiasinterval* x) { zb::Exp_impl(r, x); }
void ldBiasExp(t_ldbiasinterval* r, const t_ldbiasinterval* x) { zb::Exp_impl(r, x); }
void dBiasLog(t_dbiasinterval* r, const t_dbiasinterval* x) { zb::Log_impl(r, x); }
void ldBiasLog(t_ldbiasinterval* r, const t_ldbiasinterval* x) { zb::Log_impl(r, x); }
void dBiasLog10(t_dbiasinterval* r, const t_dbiasinterval* x) { zb::Log10_impl(r, x); }
void ldBiasLog10(t_ldbiasinterval* r, const t_ldbiasinterval* x) { zb::Log10_impl(r, x); }
void dBiasIAbs(t_dbiasinterval* r, const t_dbiasinterval* x) { zb::IAbs_impl(r, x); }
void ldBiasIAbs(t_ldbiasinterval* r, const t_ldbiasinterval* x) { zb::IAbs_impl(r, x); }
void dBiasSqr(t_dbiasinterval* r, const t_dbiasinterval* x) { zb::Sqr_impl(r, x); }
void ldBiasSqr(t_ldbiasinterval* r, const t_ldbiasinterval* x) { zb::Sqr_impl(r, x); }
void dBiasSqrt(t_dbiasinterval* r, const t_dbiasinterval* x) { zb::Sqrt_impl(r, x); }
void ldBiasSqrt(t_ldbiasinterval* r, const t_ldbiasinterval* x) { zb::Sqrt_impl(r, x); }
void dBiasInt(t_dbiasinterval* r, const t_dbiasinterval* x) { zb::Int_impl(r, x); }
void ldBiasInt(t_ldbiasinterval* r, const t_ldbiasinterval* x) { zb::Int_impl(r, x); }
void dBiasRint(t_dbiasinterval* r, const t_dbiasinterval* x) { zb::Rint_impl(r, x); }
void ldBiasRint(t_ldbiasinterval* r, const t_ldbiasinterval* x) { zb::Rint_impl(r, x); }
void dBiasRoot(t_dbiasinterval* r, const t_dbiasinterval* x, int n) { zb::Root_impl(r, x, n); }
void ldBiasRoot(t_ldbiasinterval* r, const t_ldbiasinterval* x, int n) { zb::Root_impl(r, x, n); }
void dBiasPowerN(t_dbiasinterval* r, const t_dbiasinterval* x, int n) { zb::PowerN_impl(r, x, n); }
void ldBiasPowerN(t_ldbiasinterval* r, const t_ldbiasinterval* x, int n) { zb::PowerN_impl(r, x, n); }
void dBiasPowerI(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y) { zb::PowerI_impl(r, x, y); }
void ldBiasPowerI(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y) { zb::PowerI_impl(r, x, y); }
void dBiasArcTan2(t_dbiasinterval* r, const t_dbiasinterval* y, const t_dbiasinterval* x) { zb::ArcTan2_impl(r, y, x); }
void ldBiasArcTan2(t_ldbiasinterval* r, const t_ldbiasinterval* y, const t_ldbiasinterval* x) { zb::ArcTan2_impl(r, y, x); }