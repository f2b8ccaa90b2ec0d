// Complex interval primitives: rectangles of a real-part interval and an
// imaginary-part interval. Sums, negation, conjugation, scaling, midpoints and
// hulls work on the bounds; everything else is composed of the real interval
// routines, each rounding outward, so a result encloses the exact value at every
// point of the operand rectangles. Every routine reads all its operands before it
// writes its result, so the result may be an operand.
#include "numbers/intlib/bias_impl.h"

namespace zb {

// CI must be named at the call, because realof<CI> gives the compiler nothing to deduce it from.
// Callers build both parts in locals and assign the returned value last, which is what lets a
// result overwrite one of its own operands.
template <class CI>
inline CI cmk(const realof<CI>& re, const realof<CI>& im) {
  CI r;
  r.re = re;
  r.im = im;
  return r;
}

// ---- bound by bound ----
template <class CI>
void CAddCICI_impl(CI* r, const CI* a, const CI* b) {
  // Eight local copies are taken first, so r may be a or b: nothing is read from the operands once
  // r is written.
  double l1 = a->re.inf, l2 = b->re.inf, l3 = a->im.inf, l4 = b->im.inf;
  double h1 = a->re.sup, h2 = b->re.sup, h3 = a->im.sup, h4 = b->im.sup;
  // Lower bounds are summed under rdown and upper bounds under rup; a sum evaluated on the other
  // side of a mode switch would round inward and lose the enclosure. For example, [1,1] +
  // [2^-60,2^-60] gives 1 below and 1 + 2^-52 above. The pin calls before and after each pair of
  // sums mark where the values have to be settled.
  rdown();
  pin(l1, l2, l3, l4);
  double lr = l1 + l2, li = l3 + l4;
  pin(lr, li);
  rup();
  pin(h1, h2, h3, h4);
  double hr = h1 + h2, hi = h3 + h4;
  pin(hr, hi);
  // The caller's rounding mode is not saved; the routine ends with rnear whatever mode it was
  // entered in.
  rnear();
  r->re.inf = lr, r->re.sup = hr, r->im.inf = li, r->im.sup = hi;
}
template <class CI>
void CAddRCI_impl(CI* r, const double* t, const CI* b) {
  // A real addend leaves the imaginary part alone, so it is copied bound for bound and gains no
  // width from rounding.
  realof<CI> re, im = b->im;
  RAddRI(&re, t, &b->re);
  *r = cmk<CI>(re, im);
}
template <class CI, class I>
void CAddCII_impl(CI* r, const CI* a, const I* j) {
  I re, im = a->im;
  RAddII(&re, &a->re, j);
  *r = cmk<CI>(re, im);
}
template <class CI, class I>
void CAddICI_impl(CI* r, const I* j, const CI* b) {
  I re, im = b->im;
  RAddII(&re, j, &b->re);
  *r = cmk<CI>(re, im);
}
// The operands are treated as independent, even when a and b are the same rectangle: a real part
// [1,2] minus itself gives [-1,1], not zero.
template <class CI>
void CSubCICI_impl(CI* r, const CI* a, const CI* b) {
  realof<CI> re, im;
  RSubII(&re, &a->re, &b->re);
  RSubII(&im, &a->im, &b->im);
  *r = cmk<CI>(re, im);
}
template <class CI, class I>
void CSubCII_impl(CI* r, const CI* a, const I* j) {
  I re, im = a->im;
  RSubII(&re, &a->re, j);
  *r = cmk<CI>(re, im);
}
template <class CI, class I>
void CSubICI_impl(CI* r, const I* j, const CI* b) {
  // The imaginary part is 0 minus that of b, taken as a negation rather than a subtraction from
  // [0,0].
  I re, im;
  RSubII(&re, j, &b->re);
  RNeg(&im, &b->im);
  *r = cmk<CI>(re, im);
}
template <class CI>
void CNeg_impl(CI* r, const CI* a) {
  realof<CI> re, im;
  RNeg(&re, &a->re);
  RNeg(&im, &a->im);
  *r = cmk<CI>(re, im);
}
template <class CI>
void CConj_impl(CI* r, const CI* a) {
  // Only the imaginary part changes: 1 + [2,3]i becomes 1 + [-3,-2]i, the two bounds trading
  // places as well as signs.
  realof<CI> re = a->re, im;
  RNeg(&im, &a->im);
  *r = cmk<CI>(re, im);
}

// ---- products and quotients ----
template <class CI>
void CMulCICI_impl(CI* r, const CI* a, const CI* b) {
  // (x + iy)(u + iv) = (xu - yv) + i(xv + yu). The scratch intervals p and q serve both parts, so
  // re has to be finished before they are refilled for im. With 1+2i and 3+4i: re = 3 - 8 = -5, im
  // = 4 + 6 = 10.
  realof<CI> p, q, re, im;
  RMulII(&p, &a->re, &b->re);
  RMulII(&q, &a->im, &b->im);
  RSubII(&re, &p, &q);
  RMulII(&p, &a->re, &b->im);
  RMulII(&q, &a->im, &b->re);
  RAddII(&im, &p, &q);
  *r = cmk<CI>(re, im);
}
template <class CI>
void CSqr_impl(CI* r, const CI* a) {
  // This uses the general product, which takes its two factors as independent. The result still
  // encloses every square but can be wider than the exact range: a real part [-1,1] contributes
  // [-1,1] where x*x only covers [0,1].
  CMulCICI(r, a, a);
}
template <class CI, class I>
void CMulICI_impl(CI* r, const I* j, const CI* b) {
  I re, im;
  RMulII(&re, j, &b->re);
  RMulII(&im, j, &b->im);
  *r = cmk<CI>(re, im);
}
template <class CI>
void CMulRCI_impl(CI* r, const double* t, const CI* b) {
  // The real factor scales each part on its own, so two real products suffice and no cross terms
  // add width.
  realof<CI> re, im;
  RMulRI(&re, t, &b->re);
  RMulRI(&im, t, &b->im);
  *r = cmk<CI>(re, im);
}
template <class CI, class I>
void CMulRI_impl(CI* r, const double* t, const I* j) {
  // The product of two reals has no imaginary part, so im is the exact point interval [0,0] and
  // the previous content of r is fully replaced.
  I re, im = mk<I>(0, 0);
  RMulRI(&re, t, j);
  *r = cmk<CI>(re, im);
}
template <class CI, class I>
void CDivCII_impl(CI* r, const CI* a, const I* j) {
  // The divisor is real, so each part is divided directly and the scaled scheme used for complex
  // divisors is not needed.
  I re, im;
  RDivII(&re, &a->re, j);
  RDivII(&im, &a->im, j);
  *r = cmk<CI>(re, im);
}
template <class CI>
void CDivCIR_impl(CI* r, const CI* a, const double* t) {
  realof<CI> re, im;
  RDivIR(&re, &a->re, t);
  RDivIR(&im, &a->im, t);
  *r = cmk<CI>(re, im);
}
// rho and den of the scaled scheme for the divisor u + i v; true when the
// imaginary part is the larger (a tie included)
template <class I>
bool scaled(const I& u, const I& v, I& rho, I& den) {
  // Dividing the smaller part by the larger avoids forming u^2 + v^2, which can overflow where the
  // quotient does not: for 1e200 + 1e200i the squares exceed the double range, while rho = 1 and
  // den = 2e200.
  double mu = RAbs(&u), mv = RAbs(&v), one = 1;
  bool byim = mv >= mu;
  // With byim, rho = u/v and den = (1 + rho^2) v; otherwise rho = v/u and den = (1 + rho^2) u.
  // Either way den times the larger part equals u^2 + v^2. rho and den are written while u and v
  // are still needed, so they have to be separate objects, as the callers' locals are.
  RDivII(&rho, byim ? &u : &v, byim ? &v : &u);
  RSqr(&den, &rho);
  RAddRI(&den, &one, &den);
  RMulII(&den, &den, byim ? &v : &u);
  return byim;
}
template <class CI>
void CDivCICI_impl(CI* r, const CI* a, const CI* b) {
  typedef realof<CI> I;
  I rho, den, p, re, im;
  const I x = a->re, y = a->im;
  // Here rho = u/v, and the quotient is ((x rho + y) + i(y rho - x)) / den. For (1+2i)/(3+4i): rho
  // = 0.75, den = 1.5625 * 4 = 6.25, re = 2.75/6.25 = 0.44, im = 0.5/6.25 = 0.08.
  if (scaled(b->re, b->im, rho, den)) {
    RMulII(&p, &rho, &x);
    RAddII(&p, &p, &y);
    RDivII(&re, &p, &den);
    RMulII(&p, &rho, &y);
    RSubII(&p, &p, &x);
    RDivII(&im, &p, &den);
  } else {
    // Here rho = v/u, and the quotient is ((x + y rho) + i(y - x rho)) / den. For (1+2i)/(4+3i):
    // rho = 0.75, den = 6.25, re = 2.5/6.25 = 0.4, im = 1.25/6.25 = 0.2. The order of the
    // subtraction differs from the other branch, so the two cannot be merged by swapping names.
    RMulII(&p, &rho, &y);
    RAddII(&p, &x, &p);
    RDivII(&re, &p, &den);
    RMulII(&p, &rho, &x);
    RSubII(&p, &y, &p);
    RDivII(&im, &p, &den);
  }
  *r = cmk<CI>(re, im);
}
template <class CI, class I>
void CDivICI_impl(CI* r, const I* j, const CI* b) {
  I rho, den, p, re, im;
  const I t = *j;
  // This is the complex quotient with y = 0: (t rho - i t)/den when the divisor's imaginary part
  // is the larger, (t - i t rho)/den otherwise. Dividing 1 by 2i gives rho = 0, den = 2 and so 0 -
  // 0.5i.
  if (scaled(b->re, b->im, rho, den)) {
    RMulII(&p, &t, &rho);
    RDivII(&re, &p, &den);
    RNeg(&p, &t);
    RDivII(&im, &p, &den);
  } else {
    RDivII(&re, &t, &den);
    RNeg(&p, &rho);
    RMulII(&p, &t, &p);
    RDivII(&im, &p, &den);
  }
  *r = cmk<CI>(re, im);
}
template <class CI>
void CDivRCI_impl(CI* r, const double* t, const CI* b) {
  typedef realof<CI> I;
  I rho, den, p, re, im;
  // Negating a double is exact, so ms can stand for -t without an interval around it.
  const double s = *t, ms = -s;
  // The formulas are those of the interval numerator, with the point value s. For 1/(3+4i): rho =
  // 0.75, den = 6.25, re = 0.75/6.25 = 0.12, im = -1/6.25 = -0.16.
  if (scaled(b->re, b->im, rho, den)) {
    RMulRI(&p, &s, &rho);
    RDivII(&re, &p, &den);
    RDivRI(&im, &ms, &den);
  } else {
    RDivRI(&re, &s, &den);
    RNeg(&p, &rho);
    RMulRI(&p, &s, &p);
    RDivII(&im, &p, &den);
  }
  *r = cmk<CI>(re, im);
}
template <class CI, class I>
void CMacCII_impl(CI* r, const CI* a, const I* j) {
  // The product goes into a local first, so r keeps its old sum until the addition and may also be
  // one of the factors.
  CI p;
  CMulICI(&p, j, a);
  CAddCICI(r, r, &p);
}
template <class CI>
void CMacCICI_impl(CI* r, const CI* a, const CI* b) {
  CI p;
  CMulCICI(&p, a, b);
  CAddCICI(r, r, &p);
}
template <class CI, class I>
void CMacII_impl(CI* r, const I* x, const I* y) {
  // A product of two real intervals adds to the real part only; r->im is left untouched, so r must
  // already hold a valid accumulator.
  RMacII(&r->re, x, y);
}

// ---- powers ----
template <class CI>
void CPowerN_impl(CI* r, const CI* a, int n) {
  typedef realof<CI> I;
  const CI one = cmk<CI>(mk<I>(1, 1), mk<I>(0, 0));
  // The zeroth power is exactly 1 for any base, an enclosure of zero included; a is not looked at.
  if (n == 0) {
    *r = one;
    return;
  }
  // Binary powering: base runs through a, a^2, a^4 and so on, and p collects those whose bit is
  // set in |n|. For n = 13 (binary 1101), p becomes a, then a^5, then a^13. Working on copies
  // keeps a intact when r is the same object.
  CI p = one, base = *a;
  // The magnitude is taken in unsigned arithmetic because -n overflows for the smallest int; 0u -
  // (uint32_t)n gives 2147483648 there.
  for (uint32_t u = n < 0 ? 0u - (uint32_t)n : (uint32_t)n; u;) {
    if (u & 1) CMulCICI(&p, &p, &base);
    u >>= 1;
    // The squaring is skipped once no bits are left: its result would go unused, and it could
    // overflow for nothing.
    if (u) CSqr(&base, &base);
  }
  // A negative power is the reciprocal of the finished positive one, so only a single division is
  // made. For n = -3, p holds a^3 here and r receives 1/p.
  if (n < 0) {
    double unit = 1;
    CDivRCI(r, &unit, &p);
  } else {
    *r = p;
  }
}
template <class CI, class I>
void CPowerI_impl(CI* r, const CI* a, const I* y) {
  // a^y is computed as exp(y log a). The logarithm goes to a local and y is read for the last time
  // in the product, so r can serve as scratch for the exponent even if it overlaps a or y.
  CI l;
  CLog(&l, a);
  CMulICI(r, y, &l);
  CExp(r, r);
}

// ---- midpoints and hulls ----
template <class CI>
void CMid_impl(double* mre, double* mim, const CI* a) {
  // Each centre is the lower bound plus half the width, with every step rounded upward: [1,4]
  // gives 3, 1.5 and then 2.5. A finite point interval has width zero and returns its own value.
  double a1 = a->re.inf, b1 = a->re.sup, a2 = a->im.inf, b2 = a->im.sup;
  rup();
  pin(a1, b1, a2, b2);
  double w1 = b1 - a1, w2 = b2 - a2;
  pin(w1, w2);
  double h1 = w1 / 2, h2 = w2 / 2;
  pin(h1, h2);
  double m1 = a1 + h1, m2 = a2 + h2;
  pin(m1, m2);
  rnear();
  *mre = m1;
  *mim = m2;
}
template <class CI, class Z>
void CMidVC_impl(Z* m, const CI* a, int n) {
  for (int k = 0; k < n; ++k) {
    // CMid delivers doubles, so the values pass through locals before being stored in the parts of
    // Z.
    double re, im;
    CMid(&re, &im, &a[k]);
    m[k].re = re;
    m[k].im = im;
  }
}
template <class CI, class Z>
void CHullVC_impl(CI* r, const Z* z, int n) {
  for (int k = 0; k < n; ++k) {
    // Each point becomes a rectangle of zero width: 1-2i gives [1,1] and [-2,-2].
    double re = z[k].re, im = z[k].im;
    r[k].re.inf = r[k].re.sup = re;
    r[k].im.inf = r[k].im.sup = im;
  }
}
template <class CI, class Z>
void CHullZZ_impl(CI* r, const Z* z, const Z* w) {
  typedef realof<CI> I;
  // z and w are opposite corners in either order: 1+4i and 3+2i span [1,3] by [2,4].
  I re, im;
  RHullRR(&re, &z->re, &w->re);
  RHullRR(&im, &z->im, &w->im);
  *r = cmk<CI>(re, im);
}

// ---- modulus, argument and the elementary functions ----
template <class CI, class I>
void CIAbs_impl(I* r, const CI* a) {
  // The modulus is sqrt(re^2 + im^2): for 3+4i, 9 + 16 = 25 and then 5. The working values are
  // locals, and r is written only by the last call.
  I p, q;
  RSqr(&p, &a->re);
  RSqr(&q, &a->im);
  RAddII(&p, &p, &q);
  RSqrt(r, &p);
}
template <class CI, class I>
void CArg_impl(I* r, const CI* a) {
  // The imaginary part goes first, as in atan2(y, x); swapping the two would mirror the angle
  // about the diagonal.
  RArcTan2(r, &a->im, &a->re);
}
template <class CI>
void CExp_impl(CI* r, const CI* a) {
  // exp(x + iy) = e^x cos y + i e^x sin y. All three real functions are evaluated before r->re is
  // written; otherwise, with r equal to a, a later call would read a result as its argument.
  realof<CI> e, c, s;
  RExp(&e, &a->re);
  RCos(&c, &a->im);
  RSin(&s, &a->im);
  RMulII(&r->re, &e, &c);
  RMulII(&r->im, &e, &s);
}
// The functions whose parts are products of a function of x and one of y.
template <class CI>
void CSin_impl(CI* r, const CI* a) {
  // sin(x + iy) = sin x cosh y + i cos x sinh y. The four factors are held in locals until both
  // parts of a have been read, because the products write straight into r.
  realof<CI> p, q, u, v;
  RSin(&p, &a->re);
  RCosh(&q, &a->im);
  RCos(&u, &a->re);
  RSinh(&v, &a->im);
  RMulII(&r->re, &p, &q);
  RMulII(&r->im, &u, &v);
}
template <class CI>
void CCos_impl(CI* r, const CI* a) {
  // cos(x + iy) = cos x cosh y - i sin x sinh y. The minus sign is put on sin x, by negating u in
  // place, so both parts end as plain products.
  realof<CI> p, q, u, v;
  RCos(&p, &a->re);
  RCosh(&q, &a->im);
  RSin(&u, &a->re);
  RNeg(&u, &u);
  RSinh(&v, &a->im);
  RMulII(&r->re, &p, &q);
  RMulII(&r->im, &u, &v);
}
template <class CI>
void CSinh_impl(CI* r, const CI* a) {
  // sinh(x + iy) = sinh x cos y + i cosh x sin y: the trigonometric functions take the imaginary
  // part, the reverse of the sine above.
  realof<CI> p, q, u, v;
  RSinh(&p, &a->re);
  RCos(&q, &a->im);
  RCosh(&u, &a->re);
  RSin(&v, &a->im);
  RMulII(&r->re, &p, &q);
  RMulII(&r->im, &u, &v);
}
template <class CI>
void CCosh_impl(CI* r, const CI* a) {
  // cosh(x + iy) = cosh x cos y + i sinh x sin y, with no sign change, unlike the cosine.
  realof<CI> p, q, u, v;
  RCosh(&p, &a->re);
  RCos(&q, &a->im);
  RSinh(&u, &a->re);
  RSin(&v, &a->im);
  RMulII(&r->re, &p, &q);
  RMulII(&r->im, &u, &v);
}
// (sin 2x + i sinh 2y) / (cos 2x + cosh 2y)
template <class CI>
void CTan_impl(CI* r, const CI* a) {
  // Doubling the argument gives both parts one real denominator, so no complex division is needed.
  // That denominator is zero at the poles, for instance at z = pi/2, where cos pi + cosh 0 = 0;
  // for a rectangle holding a pole, d contains zero and the outcome is whatever RDivII makes of
  // such a divisor.
  realof<CI> X, Y, c, h, d, s, t;
  double two = 2;
  RMulRI(&X, &two, &a->re);
  RMulRI(&Y, &two, &a->im);
  RCos(&c, &X);
  RCosh(&h, &Y);
  RAddII(&d, &c, &h);
  RSin(&s, &X);
  RSinh(&t, &Y);
  RDivII(&r->re, &s, &d);
  RDivII(&r->im, &t, &d);
}
// (sinh 2x + i sin 2y) / (cosh 2x + cos 2y)
template <class CI>
void CTanh_impl(CI* r, const CI* a) {
  // The roles of the two parts are exchanged against the tangent: the poles lie on the imaginary
  // axis, as at z = i pi/2, where cosh 0 + cos pi = 0, and d contains zero for a rectangle holding
  // one.
  realof<CI> X, Y, c, h, d, s, t;
  double two = 2;
  RMulRI(&X, &two, &a->re);
  RMulRI(&Y, &two, &a->im);
  RCosh(&h, &X);
  RCos(&c, &Y);
  RAddII(&d, &h, &c);
  RSinh(&s, &X);
  RSin(&t, &Y);
  RDivII(&r->re, &s, &d);
  RDivII(&r->im, &t, &d);
}
// log |z| + i arg z, both from the operand as it was on entry
template <class CI>
void CLog_impl(CI* r, const CI* a) {
  // The argument is computed into t before the real part is stored: with r equal to a, writing
  // r->re first would hand RArcTan2 a logarithm in place of the real part.
  realof<CI> m, t;
  CIAbs(&m, a);
  RArcTan2(&t, &a->im, &a->re);
  RLog(&r->re, &m);
  r->im = t;
}
template <class CI>
void CLog10_impl(CI* r, const CI* a) {
  typedef realof<CI> I;
  // The natural logarithm of 10 is not a double, so it is enclosed by taking RLog of the exact
  // interval [10,10]; dividing by that interval keeps the enclosure, where a rounded constant
  // would not. For z = 100 this is 4.605.../2.302..., which encloses 2.
  I ten = mk<I>(10, 10), l;
  RLog(&l, &ten);
  CI z;
  CLog(&z, a);
  CDivCII(r, &z, &l);
}
template <class CI>
void CSqrt_impl(CI* r, const CI* a) {
  // The root is exp(log(z)/2): the modulus is rooted and the argument halved, so z = 4i, with
  // argument pi/2, leads to 2 at angle pi/4. CArcSin, CArSinh and CArCosh depend on the branch
  // fixed here through CLog.
  CI z;
  double two = 2;
  CLog(&z, a);
  CDivCIR(&z, &z, &two);
  CExp(r, &z);
}
// -i log(i z + sqrt(1 - z^2))
template <class CI>
void CArcSin_impl(CI* r, const CI* a) {
  typedef realof<CI> I;
  CI s, t, w, l;
  double one = 1;
  CSqr(&s, a);
  CNeg(&s, &s);
  CAddRCI(&t, &one, &s);
  CSqrt(&t, &t);
  // i z = -y + i x, so multiplying by i is a swap with one negation and involves no interval
  // product that would widen the result.
  RNeg(&w.re, &a->im);
  w.im = a->re;
  CAddCICI(&w, &w, &t);
  CLog(&l, &w);
  // Multiplying by -i turns p + iq into q - ip: the imaginary part of the logarithm becomes the
  // real result, and the negated real part the imaginary one.
  I re = l.im, im;
  RNeg(&im, &l.re);
  *r = cmk<CI>(re, im);
}
// pi/2 - asin z
template <class CI>
void CArcCos_impl(CI* r, const CI* a) {
  typedef realof<CI> I;
  CI s;
  CArcSin(&s, a);
  I re, im;
  // pi/2 is not a double, so the subtraction starts from an interval constant rather than a
  // rounded value. The imaginary part is just the negated one of the arcsine.
  RSubII(&re, &incl<I>().piHalfIncl, &s.re);
  RNeg(&im, &s.im);
  *r = cmk<CI>(re, im);
}
// (i/2) (log(1 - i z) - log(1 + i z))
template <class CI>
void CArcTan_impl(CI* r, const CI* a) {
  typedef realof<CI> I;
  double one = 1, two = 2;
  CI p, q;
  // With z = x + iy, p is 1 - iz = (1 + y) - ix and q is 1 + iz = (1 - y) + ix. Both are assembled
  // directly from the parts of a, without a complex product.
  RAddRI(&p.re, &one, &a->im);
  RNeg(&p.im, &a->re);
  RSubRI(&q.re, &one, &a->im);
  q.im = a->re;
  CLog(&p, &p);
  CLog(&q, &q);
  CSubCICI(&p, &p, &q);
  CDivCIR(&p, &p, &two);
  // The remaining factor i turns p + iq into -q + ip. For z = 1 the halved difference of
  // logarithms is -i pi/4, and the result is pi/4.
  I re, im = p.re;
  RNeg(&re, &p.im);
  *r = cmk<CI>(re, im);
}
// log(z + sqrt(z^2 + 1))
template <class CI>
void CArSinh_impl(CI* r, const CI* a) {
  // The work is done in s and not in r, because a is needed again for the sum after the root has
  // been taken.
  CI s;
  double one = 1;
  CSqr(&s, a);
  CAddRCI(&s, &one, &s);
  CSqrt(&s, &s);
  CAddCICI(&s, a, &s);
  CLog(r, &s);
}
// log(z + sqrt(z + 1) sqrt(z - 1))
template <class CI>
void CArCosh_impl(CI* r, const CI* a) {
  // The two roots are taken separately because sqrt(z^2 - 1) can land on the other branch. For z =
  // -2 the product is i * i sqrt(3) = -sqrt(3), giving log(-2 - sqrt(3)) with a positive real
  // part; the single root would be +sqrt(3) and make that real part negative.
  CI p, q;
  double one = 1, mone = -1;
  CAddRCI(&p, &one, a);
  CAddRCI(&q, &mone, a);
  CSqrt(&p, &p);
  CSqrt(&q, &q);
  CMulCICI(&p, &p, &q);
  CAddCICI(&p, a, &p);
  CLog(r, &p);
}
// (log(1 + z) - log(1 - z)) / 2
template <class CI>
void CArTanh_impl(CI* r, const CI* a) {
  // q is formed as 1 + (-z). For z = 0.5 the result is (log 1.5 - log 0.5)/2 = 0.549....
  CI p, q;
  double one = 1, two = 2;
  CAddRCI(&p, &one, a);
  CNeg(&q, a);
  CAddRCI(&q, &one, &q);
  CLog(&p, &p);
  CLog(&q, &q);
  CSubCICI(&p, &p, &q);
  CDivCIR(r, &p, &two);
}

// ---- array forms ----
template <class CI>
void CConjV_impl(CI* r, const CI* a, int n) {
  // Elements are handled in ascending order, so r may be the same array as a; if r started one
  // element further on, each step would overwrite the next input. A count of zero or less does
  // nothing, here and in the other array loops.
  for (int k = 0; k < n; ++k) CConj(&r[k], &a[k]);
}
template <class CI>
void CAddVCIVCI_impl(CI* r, const CI* a, const CI* b, int n) {
  for (int k = 0; k < n; ++k) CAddCICI(&r[k], &a[k], &b[k]);
}
template <class CI, class I>
void CAddVCIVI_impl(CI* r, const CI* a, const I* j, int n) {
  for (int k = 0; k < n; ++k) CAddCII(&r[k], &a[k], &j[k]);
}
// Scattered accumulation, r[k[i]] += a[i]. Each step reads the current value, so a repeated index
// adds up: k = {2,2} puts both a[0] and a[1] into r[2]. The indices are not range-checked, so r
// must reach past the largest one. K lets 32-bit and 16-bit index lists share the loop.
template <class CI, class K>
void addscatterc(CI* r, const CI* a, int n, const K* k) {
  for (int i = 0; i < n; ++i) CAddCICI(&r[k[i]], &r[k[i]], &a[i]);
}
// As above with real addends: only the real parts of the selected elements change.
template <class CI, class I, class K>
void addscatteri(CI* r, const I* j, int n, const K* k) {
  for (int i = 0; i < n; ++i) RAddII(&r[k[i]].re, &r[k[i]].re, &j[i]);
}
template <class CI>
void CAddVCIVCIadrui_impl(CI* r, const CI* a, int n, const uint32_t* k) { addscatterc(r, a, n, k); }
// With 16-bit indices only the first 65536 elements of r can be reached.
template <class CI>
void CAddVCIVCIadrusi_impl(CI* r, const CI* a, int n, const uint16_t* k) { addscatterc(r, a, n, k); }
template <class CI, class I>
void CAddVCIVIadrui_impl(CI* r, const I* j, int n, const uint32_t* k) { addscatteri(r, j, n, k); }
template <class CI, class I>
void CAddVCIVIadrusi_impl(CI* r, const I* j, int n, const uint16_t* k) { addscatteri(r, j, n, k); }
template <class CI, class I>
void CMulVCII_impl(CI* r, const CI* a, const I* j, int n) {
  // The factor is copied because j may point into r, for example at the real part of an element;
  // it would otherwise change while the loop is running.
  const I t = *j;
  for (int k = 0; k < n; ++k) CMulICI(&r[k], &t, &a[k]);
}
template <class CI>
void CMulRVCI_impl(CI* r, const double* t, const CI* b, int n) {
  const double s = *t;
  for (int k = 0; k < n; ++k) CMulRCI(&r[k], &s, &b[k]);
}
template <class CI, class I>
void CMulVICI_impl(CI* r, const I* j, const CI* b, int n) {
  const CI c = *b;
  for (int k = 0; k < n; ++k) CMulICI(&r[k], &j[k], &c);
}
template <class CI>
void CMulVCICI_impl(CI* r, const CI* a, const CI* b, int n) {
  // The copy matters when b is an element of the array being overwritten. With a = {2,3}, r = a
  // and b = &a[0] the result is {4,6}; reading b afresh would multiply the second element by the
  // new 4 and give 12.
  const CI c = *b;
  for (int k = 0; k < n; ++k) CMulCICI(&r[k], &a[k], &c);
}

}  // namespace zb

// From here on the functions come in pairs that pass their arguments unchanged to one template:
// the d form for t_dcbiasinterval, the ld form for t_ldcbiasinterval. A change to an _impl
// template therefore affects both.
void dCBiasAddCICI(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dcbiasinterval* b) { zb::CAddCICI_impl(r, a, b); }
void ldCBiasAddCICI(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldcbiasinterval* b) { zb::CAddCICI_impl(r, a, b); }
void dCBiasAddRCI(t_dcbiasinterval* r, const double* t, const t_dcbiasinterval* b) { zb::CAddRCI_impl(r, t, b); }
void ldCBiasAddRCI(t_ldcbiasinterval* r, const double* t, const t_ldcbiasinterval* b) { zb::CAddRCI_impl(r, t, b); }
void dCBiasAddCII(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dbiasinterval* j) { zb::CAddCII_impl(r, a, j); }
void ldCBiasAddCII(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldbiasinterval* j) { zb::CAddCII_impl(r, a, j); }
void dCBiasAddICI(t_dcbiasinterval* r, const t_dbiasinterval* j, const t_dcbiasinterval* b) { zb::CAddICI_impl(r, j, b); }
void ldCBiasAddICI(t_ldcbiasinterval* r, const t_ldbiasinterval* j, const t_ldcbiasinterval* b) { zb::CAddICI_impl(r, j, b); }
void dCBiasSubCICI(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dcbiasinterval* b) { zb::CSubCICI_impl(r, a, b); }
void ldCBiasSubCICI(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldcbiasinterval* b) { zb::CSubCICI_impl(r, a, b); }
void dCBiasSubCII(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dbiasinterval* j) { zb::CSubCII_impl(r, a, j); }
void ldCBiasSubCII(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldbiasinterval* j) { zb::CSubCII_impl(r, a, j); }
void dCBiasSubICI(t_dcbiasinterval* r, const t_dbiasinterval* j, const t_dcbiasinterval* b) { zb::CSubICI_impl(r, j, b); }
void ldCBiasSubICI(t_ldcbiasinterval* r, const t_ldbiasinterval* j, const t_ldcbiasinterval* b) { zb::CSubICI_impl(r, j, b); }
void dCBiasNeg(t_dcbiasinterval* r, const t_dcbiasinterval* a) { zb::CNeg_impl(r, a); }
void ldCBiasNeg(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { zb::CNeg_impl(r, a); }
void dCBiasConj(t_dcbiasinterval* r, const t_dcbiasinterval* a) { zb::CConj_impl(r, a); }
void ldCBiasConj(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { zb::CConj_impl(r, a); }
void dCBiasMulCICI(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dcbiasinterval* b) { zb::CMulCICI_impl(r, a, b); }
void ldCBiasMulCICI(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldcbiasinterval* b) { zb::CMulCICI_impl(r, a, b); }
void dCBiasSqr(t_dcbiasinterval* r, const t_dcbiasinterval* a) { zb::CSqr_impl(r, a); }
void ldCBiasSqr(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { zb::CSqr_impl(r, a); }
void dCBiasMulICI(t_dcbiasinterval* r, const t_dbiasinterval* j, const t_dcbiasinterval* b) { zb::CMulICI_impl(r, j, b); }
void ldCBiasMulICI(t_ldcbiasinterval* r, const t_ldbiasinterval* j, const t_ldcbiasinterval* b) { zb::CMulICI_impl(r, j, b); }
void dCBiasMulRCI(t_dcbiasinterval* r, const double* t, const t_dcbiasinterval* b) { zb::CMulRCI_impl(r, t, b); }
void ldCBiasMulRCI(t_ldcbiasinterval* r, const double* t, const t_ldcbiasinterval* b) { zb::CMulRCI_impl(r, t, b); }
void dCBiasMulRI(t_dcbiasinterval* r, const double* t, const t_dbiasinterval* j) { zb::CMulRI_impl(r, t, j); }
void ldCBiasMulRI(t_ldcbiasinterval* r, const double* t, const t_ldbiasinterval* j) { zb::CMulRI_impl(r, t, j); }
void dCBiasDivCII(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dbiasinterval* j) { zb::CDivCII_impl(r, a, j); }
void ldCBiasDivCII(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldbiasinterval* j) { zb::CDivCII_impl(r, a, j); }
void dCBiasDivCIR(t_dcbiasinterval* r, const t_dcbiasinterval* a, const double* t) { zb::CDivCIR_impl(r, a, t); }
void ldCBiasDivCIR(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const double* t) { zb::CDivCIR_impl(r, a, t); }
void dCBiasDivCICI(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dcbiasinterval* b) { zb::CDivCICI_impl(r, a, b); }
void ldCBiasDivCICI(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldcbiasinterval* b) { zb::CDivCICI_impl(r, a, b); }
void dCBiasDivICI(t_dcbiasinterval* r, const t_dbiasinterval* j, const t_dcbiasinterval* b) { zb::CDivICI_impl(r, j, b); }
void ldCBiasDivICI(t_ldcbiasinterval* r, const t_ldbiasinterval* j, const t_ldcbiasinterval* b) { zb::CDivICI_impl(r, j, b); }
void dCBiasDivRCI(t_dcbiasinterval* r, const double* t, const t_dcbiasinterval* b) { zb::CDivRCI_impl(r, t, b); }
void ldCBiasDivRCI(t_ldcbiasinterval* r, const double* t, const t_ldcbiasinterval* b) { zb::CDivRCI_impl(r, t, b); }
void dCBiasMacCII(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dbiasinterval* j) { zb::CMacCII_impl(r, a, j); }
void ldCBiasMacCII(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldbiasinterval* j) { zb::CMacCII_impl(r, a, j); }
void dCBiasMacCICI(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dcbiasinterval* b) { zb::CMacCICI_impl(r, a, b); }
void ldCBiasMacCICI(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldcbiasinterval* b) { zb::CMacCICI_impl(r, a, b); }
void dCBiasMacII(t_dcbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y) { zb::CMacII_impl(r, x, y); }
void ldCBiasMacII(t_ldcbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y) { zb::CMacII_impl(r, x, y); }
void dCBiasPowerN(t_dcbiasinterval* r, const t_dcbiasinterval* a, int n) { zb::CPowerN_impl(r, a, n); }
void ldCBiasPowerN(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, int n) { zb::CPowerN_impl(r, a, n); }
void dCBiasPowerI(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dbiasinterval* y) { zb::CPowerI_impl(r, a, y); }
void ldCBiasPowerI(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldbiasinterval* y) { zb::CPowerI_impl(r, a, y); }
// Both forms return the midpoint as two doubles, also for the ld interval type.
void dCBiasMid(double* mre, double* mim, const t_dcbiasinterval* a) { zb::CMid_impl(mre, mim, a); }
void ldCBiasMid(double* mre, double* mim, const t_ldcbiasinterval* a) { zb::CMid_impl(mre, mim, a); }
void dCBiasMidVC(complexe* m, const t_dcbiasinterval* a, int n) { zb::CMidVC_impl(m, a, n); }
void ldCBiasMidVC(zquad* m, const t_ldcbiasinterval* a, int n) { zb::CMidVC_impl(m, a, n); }
void dCBiasHullVC(t_dcbiasinterval* r, const complexe* z, int n) { zb::CHullVC_impl(r, z, n); }
void ldCBiasHullVC(t_ldcbiasinterval* r, const zquad* z, int n) { zb::CHullVC_impl(r, z, n); }
void dCBiasHullZZ(t_dcbiasinterval* r, const complexe* z, const complexe* w) { zb::CHullZZ_impl(r, z, w); }
void ldCBiasHullZZ(t_ldcbiasinterval* r, const zquad* z, const zquad* w) { zb::CHullZZ_impl(r, z, w); }
void dCBiasIAbs(t_dbiasinterval* r, const t_dcbiasinterval* a) { zb::CIAbs_impl(r, a); }
void ldCBiasIAbs(t_ldbiasinterval* r, const t_ldcbiasinterval* a) { zb::CIAbs_impl(r, a); }
void dCBiasArg(t_dbiasinterval* r, const t_dcbiasinterval* a) { zb::CArg_impl(r, a); }
void ldCBiasArg(t_ldbiasinterval* r, const t_ldcbiasinterval* a) { zb::CArg_impl(r, a); }
void dCBiasConjV(t_dcbiasinterval* r, const t_dcbiasinterval* a, int n) { zb::CConjV_impl(r, a, n); }
void ldCBiasConjV(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, int n) { zb::CConjV_impl(r, a, n); }
void dCBiasAddVCIVCI(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dcbiasinterval* b, int n) { zb::CAddVCIVCI_impl(r, a, b, n); }
void ldCBiasAddVCIVCI(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldcbiasinterval* b, int n) { zb::CAddVCIVCI_impl(r, a, b, n); }
void dCBiasAddVCIVI(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dbiasinterval* j, int n) { zb::CAddVCIVI_impl(r, a, j, n); }
void ldCBiasAddVCIVI(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldbiasinterval* j, int n) { zb::CAddVCIVI_impl(r, a, j, n); }
void dCBiasAddVCIVCIadrui(t_dcbiasinterval* r, const t_dcbiasinterval* a, int n, const uint32_t* k) { zb::CAddVCIVCIadrui_impl(r, a, n, k); }
void ldCBiasAddVCIVCIadrui(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, int n, const uint32_t* k) { zb::CAddVCIVCIadrui_impl(r, a, n, k); }
void dCBiasAddVCIVIadrui(t_dcbiasinterval* r, const t_dbiasinterval* j, int n, const uint32_t* k) { zb::CAddVCIVIadrui_impl(r, j, n, k); }
void ldCBiasAddVCIVIadrui(t_ldcbiasinterval* r, const t_ldbiasinterval* j, int n, const uint32_t* k) { zb::CAddVCIVIadrui_impl(r, j, n, k); }
void dCBiasAddVCIVCIadrusi(t_dcbiasinterval* r, const t_dcbiasinterval* a, int n, const uint16_t* k) { zb::CAddVCIVCIadrusi_impl(r, a, n, k); }
void ldCBiasAddVCIVCIadrusi(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, int n, const uint16_t* k) { zb::CAddVCIVCIadrusi_impl(r, a, n, k); }
void dCBiasAddVCIVIadrusi(t_dcbiasinterval* r, const t_dbiasinterval* j, int n, const uint16_t* k) { zb::CAddVCIVIadrusi_impl(r, j, n, k); }
void ldCBiasAddVCIVIadrusi(t_ldcbiasinterval* r, const t_ldbiasinterval* j, int n, const uint16_t* k) { zb::CAddVCIVIadrusi_impl(r, j, n, k); }
void dCBiasMulVCII(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dbiasinterval* j, int n) { zb::CMulVCII_impl(r, a, j, n); }
void ldCBiasMulVCII(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldbiasinterval* j, int n) { zb::CMulVCII_impl(r, a, j, n); }
void dCBiasMulRVCI(t_dcbiasinterval* r, const double* t, const t_dcbiasinterval* b, int n) { zb::CMulRVCI_impl(r, t, b, n); }
void ldCBiasMulRVCI(t_ldcbiasinterval* r, const double* t, const t_ldcbiasinterval* b, int n) { zb::CMulRVCI_impl(r, t, b, n); }
void dCBiasMulVICI(t_dcbiasinterval* r, const t_dbiasinterval* j, const t_dcbiasinterval* b, int n) { zb::CMulVICI_impl(r, j, b, n); }
void ldCBiasMulVICI(t_ldcbiasinterval* r, const t_ldbiasinterval* j, const t_ldcbiasinterval* b, int n) { zb::CMulVICI_impl(r, j, b, n); }
void dCBiasMulVCICI(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dcbiasinterval* b, int n) { zb::CMulVCICI_impl(r, a, b, n); }
void ldCBiasMulVCICI(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldcbiasinterval* b, int n) { zb::CMulVCICI_impl(r, a, b, n); }
void dCBiasExp(t_dcbiasinterval* r, const t_dcbiasinterval* a) { zb::CExp_impl(r, a); }
void ldCBiasExp(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { zb::CExp_impl(r, a); }
void dCBiasSin(t_dcbiasinterval* r, const t_dcbiasinterval* a) { zb::CSin_impl(r, a); }
void ldCBiasSin(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { zb::CSin_impl(r, a); }
void dCBiasCos(t_dcbiasinterval* r, const t_dcbiasinterval* a) { zb::CCos_impl(r, a); }
void ldCBiasCos(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { zb::CCos_impl(r, a); }
void dCBiasSinh(t_dcbiasinterval* r, const t_dcbiasinterval* a) { zb::CSinh_impl(r, a); }
void ldCBiasSinh(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { zb::CSinh_impl(r, a); }
void dCBiasCosh(t_dcbiasinterval* r, const t_dcbiasinterval* a) { zb::CCosh_impl(r, a); }
void ldCBiasCosh(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { zb::CCosh_impl(r, a); }
void dCBiasTan(t_dcbiasinterval* r, const t_dcbiasinterval* a) { zb::CTan_impl(r, a); }
void ldCBiasTan(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { zb::CTan_impl(r, a); }
void dCBiasTanh(t_dcbiasinterval* r, const t_dcbiasinterval* a) { zb::CTanh_impl(r, a); }
void ldCBiasTanh(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { zb::CTanh_impl(r, a); }
void dCBiasLog(t_dcbiasinterval* r, const t_dcbiasinterval* a) { zb::CLog_impl(r, a); }
void ldCBiasLog(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { zb::CLog_impl(r, a); }
void dCBiasLog10(t_dcbiasinterval* r, const t_dcbiasinterval* a) { zb::CLog10_impl(r, a); }
void ldCBiasLog10(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { zb::CLog10_impl(r, a); }
void dCBiasSqrt(t_dcbiasinterval* r, const t_dcbiasinterval* a) { zb::CSqrt_impl(r, a); }
void ldCBiasSqrt(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { zb::CSqrt_impl(r, a); }
void dCBiasArcSin(t_dcbiasinterval* r, const t_dcbiasinterval* a) { zb::CArcSin_impl(r, a); }
void ldCBiasArcSin(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { zb::CArcSin_impl(r, a); }
void dCBiasArcCos(t_dcbiasinterval* r, const t_dcbiasinterval* a) { zb::CArcCos_impl(r, a); }
void ldCBiasArcCos(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { zb::CArcCos_impl(r, a); }
void dCBiasArcTan(t_dcbiasinterval* r, const t_dcbiasinterval* a) { zb::CArcTan_impl(r, a); }
void ldCBiasArcTan(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { zb::CArcTan_impl(r, a); }
void dCBiasArSinh(t_dcbiasinterval* r, const t_dcbiasinterval* a) { zb::CArSinh_impl(r, a); }
void ldCBiasArSinh(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { zb::CArSinh_impl(r, a); }
void dCBiasArCosh(t_dcbiasinterval* r, const t_dcbiasinterval* a) { zb::CArCosh_impl(r, a); }
void ldCBiasArCosh(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { zb::CArCosh_impl(r, a); }
void dCBiasArTanh(t_dcbiasinterval* r, const t_dcbiasinterval* a) { zb::CArTanh_impl(r, a); }
void ldCBiasArTanh(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { zb::CArTanh_impl(r, a); }

// The two parts are converted independently by ldBiasI2I, so the result encloses the source
// rectangle exactly as far as that real conversion encloses each interval.
void ldCBiasI2I(t_dcbiasinterval* r, const t_ldcbiasinterval* a) {
  ldBiasI2I(&r->re, &a->re);
  ldBiasI2I(&r->im, &a->im);
}
void ldCBiasVCI2VCI(t_dcbiasinterval* r, const t_ldcbiasinterval* a, int n) {
  for (int k = 0; k < n; ++k) ldCBiasI2I(&r[k], &a[k]);
}
// Unlike ldCBiasMidVC, which fills zquad values, this stores the midpoints of ld intervals as
// complexe; ldCBiasMid already yields doubles, so no further conversion of the centres is needed.
void ldCBiasMidV2C(complexe* m, const t_ldcbiasinterval* a, int n) {
  for (int k = 0; k < n; ++k) {
    double re, im;
    ldCBiasMid(&re, &im, &a[k]);
    m[k] = {re, im};
  }
}
