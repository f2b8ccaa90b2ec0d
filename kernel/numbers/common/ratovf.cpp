/*
 * Does arithmetic on 64-bit fractions, real and complex, exactly while the results fit and in
 * double otherwise. The checked integer steps return true on overflow, whereas the kernels
 * mulexact, addexact and fmincexact return true on success. A public operation tries its kernel on
 * copies of the terms and, on failure, recomputes from the unchanged operands in double, writing
 * the result last. Complex operations combine the real ones and let assign bring both parts to one
 * form. The last functions turn results into coefficients.
 */
#include "numbers/common/ratovf.h"
#include <cmath>
#include <cstdlib>
#include "coef/coefutil.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

typedef __int128 i128;

// The product is hi * 2^64 + lo, with the sign in hi alone: -1 * 1 gives hi = -1 and lo = 2^64 -
// 1.
void imul128(long long& hi, unsigned long long& lo, long long a, long long b) {
  i128 p = (i128)a * (i128)b;
  lo = (unsigned long long)p;
  hi = (long long)(p >> 64);
}

void ifma128(long long& hi, unsigned long long& lo, long long a, long long b, long long c) {
  // |b*c| <= 2^126 and |a| < 2^63: the sum stays inside 128 bits
  i128 p = (i128)a + (i128)b * (i128)c;
  lo = (unsigned long long)p;
  hi = (long long)(p >> 64);
}

void ifma192(uint192_t& acc, long long a, long long b) {
  if (a == 0 && b == 0) return;
  long long hi;
  unsigned long long lo;
  imul128(hi, lo, a, b);
  // The product's third word is its sign extension; without it a negative product would be added
  // as if it were 2^128 larger.
  const unsigned long long top = hi < 0 ? ~0ULL : 0ULL;
  // An unsigned sum has wrapped exactly when it is smaller than an addend, which yields the carry.
  // Adding -1 to 1 gives s2 = 0 with carry 1, then s1 = 0 with carry 1, and the top word wraps to
  // 0 as well.
  unsigned long long s2 = acc.w[2] + lo;
  unsigned long long c = s2 < lo;
  unsigned long long s1 = acc.w[1] + (unsigned long long)hi;
  unsigned long long c1 = s1 < (unsigned long long)hi;
  s1 += c;
  // The two carries cannot both occur: a sum that has wrapped is at most 2^64 - 2, so one more
  // does not wrap it again.
  c1 += s1 < c;
  acc.w[0] = acc.w[0] + top + c1;
  acc.w[1] = s1;
  acc.w[2] = s2;
}

// The value fits when hi is just the sign extension of lo. 2^63 - 1 passes; hi = -1 with lo =
// 2^63, which is -2^63, is refused by the strict comparison.
bool int64mp_checknoovf(long long hi, unsigned long long lo) {
  if (hi == 0) return lo < (1ULL << 63);
  if (hi == -1) return lo > (1ULL << 63);
  return false;
}

bool imul_an(long long& out, const long long& a, const long long& b) {
  long long hi;
  unsigned long long lo;
  imul128(hi, lo, a, b);
  if (!int64mp_checknoovf(hi, lo)) return true;
  out = (long long)lo;
  return false;
}

bool iaddmul_an(long long& acc, const long long& b, const long long& c) {
  long long hi;
  unsigned long long lo;
  ifma128(hi, lo, acc, b, c);
  if (!int64mp_checknoovf(hi, lo)) return true;
  acc = (long long)lo;
  return false;
}

// Two products of 2^126 sum to 2^127, one past the signed 128-bit range, hence the wider
// accumulator. Large products that cancel still give an exact result, as only the final sum is
// tested.
bool idotprod_an(long long& out, long long a, long long b, long long c, long long d) {
  uint192_t acc;
  ifma192(acc, a, b);
  ifma192(acc, c, d);
  if (!acc.fits_i64()) return true;
  out = (long long)acc.w[2];
  return false;
}

long long gcd(long long a, long long b) {
  // Knuth's algorithm B; the runs of halvings are taken in one shift each
  const int k = __builtin_ctzll((unsigned long long)(a | b));
  a >>= k;
  b >>= k;
  // t carries the value still to be halved, its sign telling which operand it replaces. For (12,
  // 18): k = 1 leaves (6, 9), t = 3 makes a = 3, t = -6 is halved to -3 and makes b = 3, and the
  // result is 3 << 1 = 6.
  long long t = (a & 1) ? -b : a / 2;
  for (;;) {
    t >>= __builtin_ctzll((unsigned long long)t);
    if (t > 0)
      a = t;
    else
      b = -t;
    // Testing for equality before subtracting keeps t non-zero for the bit count at the top of the
    // loop.
    if (a == b) return a << k;
    t = a - b;
  }
}

long long llgcd(long long a, long long b) {
  while (b > 0) {
    long long r = a % b;
    a = b;
    b = r;
  }
  return a;
}

// Signs stay with their terms: (-12, 18) becomes (-2, 3). A pair with a zero is left as it is, so
// callers set the denominator of a zero result themselves. Neither argument may be -2^63, whose
// absolute value does not fit.
void remove_gcd(long long& a, long long& b) {
  if (a == 0 || b == 0) return;
  long long g = gcd(llabs(a), llabs(b));
  if (g > 1) {
    a /= g;
    b /= g;
  }
}

namespace {

// Exact product of two normal-form pairs; false on overflow.
bool mulexact(long long& p, long long& q, long long n1, long long d1, long long n2, long long d2) {
  if (d1 == 1 && d2 == 1) {
    q = 1;
    return !imul_an(p, n1, n2);
  }
  // Cancelling crosswise first keeps the products small and leaves the result reduced: 4/9 * 3/8
  // becomes 1/3 * 1/2 = 1/6.
  remove_gcd(n1, d2);
  remove_gcd(d1, n2);
  if (imul_an(p, n1, n2)) return false;
  if (p == 0) {
    q = 1;
    return true;
  }
  return !imul_an(q, d1, d2);
}

// The sum is taken over the least common denominator e1 * d2. For 1/6 + 3/10: e1 = 3, e2 = 5, a =
// 1*5 + 3*3 = 14, and cancelling against f = 10 gives 7 and 5, so the result is 7/15. The
// numerator shares no factor with e1, so cancelling against d2 is enough.
bool addexact(long long& p, long long& q, long long n1, long long d1, long long n2, long long d2) {
  long long e1 = d1, e2 = d2;
  remove_gcd(e1, e2);
  long long a;
  if (idotprod_an(a, n1, e2, n2, e1)) return false;
  long long f = d2;
  remove_gcd(a, f);
  if (a == 0) {
    p = 0;
    q = 1;
    return true;
  }
  if (imul_an(q, e1, f)) return false;
  p = a;
  return true;
}

}  // namespace

void mul(ratovf& r, const rationnel& x, const rationnel& y) {
  long long p, q;
  if (mulexact(p, q, x.num, x.den, y.num, y.den))
    r = ratovf{p, q};
  else
    ratovf_setdbl(r, rat2dbl(x) * rat2dbl(y));
}

void mul(ratovf& r, const rationnel& x, long long k) {
  long long p, d = x.den;
  if (d == 1) {
    if (!imul_an(p, x.num, k)) {
      r = ratovf{p, 1};
      return;
    }
  } else {
    long long kk = k;
    // remove_gcd cannot take the absolute value of this k, so it goes straight to double.
    if (kk != INT64_MIN) {
      remove_gcd(d, kk);
      if (!imul_an(p, x.num, kk)) {
        // For 5/6 * 4 the factor 2 cancels first, giving 10/3. A zero product needs its
        // denominator set to 1.
        r = ratovf{p, p == 0 ? 1 : d};
        return;
      }
    }
  }
  ratovf_setdbl(r, rat2dbl(x) * (double)k);
}

void mul(ratovf& r, const ratovf& x, const ratovf& y) {
  if (ratovf_israt(x) && ratovf_israt(y)) {
    long long p, q;
    if (mulexact(p, q, x.num, x.den, y.num, y.den)) {
      r = ratovf{p, q};
      return;
    }
  }
  ratovf_setdbl(r, ratovf2dbl(x) * ratovf2dbl(y));
}

void add(ratovf& r, const rationnel& x, const rationnel& y) {
  long long p, q;
  if (addexact(p, q, x.num, x.den, y.num, y.den))
    r = ratovf{p, q};
  else
    ratovf_setdbl(r, rat2dbl(x) + rat2dbl(y));
}

void add(ratovf& r, const ratovf& x, const ratovf& y) {
  if (ratovf_israt(x) && ratovf_israt(y)) {
    long long p, q;
    if (addexact(p, q, x.num, x.den, y.num, y.den)) {
      r = ratovf{p, q};
      return;
    }
  }
  ratovf_setdbl(r, ratovf2dbl(x) + ratovf2dbl(y));
}

ratovf ratovf_neg(const ratovf& x) {
  // The numerator word holds the bits of a double here, so the value must be unpacked, negated and
  // packed again.
  if (ratovf_isdbl(x)) return toratovf(-ratovf_getdbl(x));
  return ratovf{-x.num, x.den};  // exact numerators are never -2^63
}

void sub(ratovf& r, const ratovf& x, const ratovf& y) { add(r, x, ratovf_neg(y)); }

namespace {

bool fmincexact(ratovf& acc, long long n1, long long d1, long long n2, long long d2) {
  // With integers throughout, only the final sum has to fit: -2^62 + 2^32 * 2^31 stays exact
  // although the product alone is 2^63. The general path below needs the product to fit too.
  if (d1 == 1 && d2 == 1 && acc.den == 1) {
    long long a = acc.num;
    if (iaddmul_an(a, n1, n2)) return false;
    acc.num = a;
    return true;
  }
  long long b, c;
  if (!mulexact(b, c, n1, d1, n2, d2)) return false;
  // Same scheme as addexact, with the product b/c as second term: 1/6 + 1/2 * 1/5 has D = 3, cc =
  // 5, e = 8, then e = 4, c2 = 5, giving 4/15.
  long long D = acc.den, cc = c;
  remove_gcd(D, cc);
  long long e;
  if (idotprod_an(e, acc.num, cc, b, D)) return false;
  long long c2 = c;
  remove_gcd(e, c2);
  if (e == 0) {
    acc = ratovf{0, 1};
    return true;
  }
  long long q;
  if (imul_an(q, D, c2)) return false;
  acc = ratovf{e, q};
  return true;
}

}  // namespace

void fminc(ratovf& acc, const rationnel& x, const rationnel& y) {
  if (ratovf_israt(acc)) {
    ratovf save = acc;
    if (fmincexact(acc, x.num, x.den, y.num, y.den)) return;
    acc = save;
  }
  ratovf_setdbl(acc, ratovf2dbl(acc) + rat2dbl(x) * rat2dbl(y));
}

void fminc(ratovf& acc, const ratovf& x, const ratovf& y) {
  if (ratovf_israt(acc) && ratovf_israt(x) && ratovf_israt(y)) {
    ratovf save = acc;
    if (fmincexact(acc, x.num, x.den, y.num, y.den)) return;
    acc = save;
  }
  ratovf_setdbl(acc, ratovf2dbl(acc) + ratovf2dbl(x) * ratovf2dbl(y));
}

void rat_sqr(ratovf& r, const rationnel& x) {
  long long p, q;
  // The square of a reduced fraction is already reduced, so no gcd is taken.
  if (!imul_an(p, x.num, x.num) && !imul_an(q, x.den, x.den))
    r = ratovf{p, q};
  else {
    double d = rat2dbl(x);
    ratovf_setdbl(r, d * d);
  }
}

void div(ratovf& r, const ratovf& x, const ratovf& y) {
  if (ratovf_israt(y) && y.num != 0) {
    // reciprocal with the sign moved to the numerator (exact values are never -2^63)
    ratovf inv = y.num > 0 ? ratovf{y.den, y.num} : ratovf{-y.den, -y.num};
    mul(r, x, inv);
    return;
  }
  ratovf_setdbl(r, ratovf2dbl(x) / ratovf2dbl(y));
}

bool zlk_iszero(const zratovf& z) {
  // The form must be tested first: in a fallen-back value the words hold the bits of doubles, not
  // numerators.
  if (zratovf_iszdbl(z)) {
    complexe c = zratovf_getzdbl(z);
    return c.re == 0.0 && c.im == 0.0;
  }
  return z.re.num == 0 && z.im.num == 0;
}

void assign(zratovf& z, const ratovf& re, const ratovf& im) {
  // One fallen-back part takes the other with it, because the complex form has a single mark for
  // both.
  if (ratovf_isdbl(re) || ratovf_isdbl(im)) {
    zratovf_setzdbl(z, complexe{ratovf2dbl(re), ratovf2dbl(im)});
    return;
  }
  z.re = re;
  z.im = im;
}

zratovf tozratovf(const zrat& z) { return zratovf{toratovf(z.re), toratovf(z.im)}; }
zratovf tozratovf(const rationnel& x) { return zratovf{toratovf(x), ratovf{0, 1}}; }
zratovf tozratovf(const complexe& c) {
  zratovf z;
  zratovf_setzdbl(z, c);
  return z;
}

namespace {

// Parts of a complex form as ratovf values (a fallen-back value gives its doubles).
inline ratovf partre(const zratovf& z) { return zratovf_iszdbl(z) ? toratovf(zratovf_getzdbl(z).re) : z.re; }
inline ratovf partim(const zratovf& z) { return zratovf_iszdbl(z) ? toratovf(zratovf_getzdbl(z).im) : z.im; }

}  // namespace

void add(zratovf& r, const zratovf& x, const zratovf& y) {
  ratovf a, b;
  add(a, partre(x), partre(y));
  add(b, partim(x), partim(y));
  assign(r, a, b);
}

void sub(zratovf& r, const zratovf& x, const zratovf& y) {
  ratovf a, b;
  sub(a, partre(x), partre(y));
  sub(b, partim(x), partim(y));
  assign(r, a, b);
}

void mul(zratovf& r, const zratovf& x, const zratovf& y) {
  // The parts are copied out before r is written, so r may be x or y.
  const ratovf xr = partre(x), xi = partim(x), yr = partre(y), yi = partim(y);
  if (!zratovf_iszdbl(x) && !zratovf_iszdbl(y)) {
    // the two cross sums in 192 bits where the products are integral
    ratovf a{0, 1}, b{0, 1};
    fminc(a, xr, yr);
    // Negating xi turns the subtraction into an accumulation: (1+2i)(3+4i) gives a = 3 - 8 = -5
    // and b = 4 + 6 = 10.
    fminc(a, ratovf_neg(xi), yi);
    fminc(b, xr, yi);
    fminc(b, xi, yr);
    assign(r, a, b);
    return;
  }
  complexe u = zratovf2zdbl(x), v = zratovf2zdbl(y);
  zratovf_setzdbl(r, complexe{u.re * v.re - u.im * v.im, u.re * v.im + u.im * v.re});
}

void div(zratovf& r, const zratovf& x, const zratovf& y) {
  if (!zratovf_iszdbl(x) && !zratovf_iszdbl(y)) {
    // x * conj(y) / |y|^2
    ratovf m{0, 1};
    fminc(m, y.re, y.re);
    fminc(m, y.im, y.im);
    zratovf c{y.re, ratovf_neg(y.im)}, p;
    mul(p, x, c);
    // If either the product or the squared modulus left the exact form, both are dropped and the
    // quotient is redone from the original operands. Otherwise (1+2i)/(3+4i) has p = 11+2i and m =
    // 25, giving 11/25 and 2/25.
    if (!zratovf_iszdbl(p) && ratovf_israt(m)) {
      ratovf a, b;
      div(a, p.re, m);
      div(b, p.im, m);
      assign(r, a, b);
      return;
    }
  }
  complexe a = zratovf2zdbl(x), b = zratovf2zdbl(y);
  // Smith's method, as the complex double quotient
  complexe q;
  // Dividing by the larger part keeps |t| <= 1 and avoids squaring the parts of b. For
  // (1+2i)/(3+4i): t = 0.75, d = 6.25, and the quotient is 0.44 + 0.08i.
  if (std::abs(b.re) <= std::abs(b.im)) {
    double t = b.re / b.im, d = b.im * (t * t + 1);
    q = complexe{(a.re * t + a.im) / d, (a.im * t - a.re) / d};
  } else {
    double t = b.im / b.re, d = b.re * (t * t + 1);
    q = complexe{(a.re + a.im * t) / d, (a.im - a.re * t) / d};
  }
  zratovf_setzdbl(r, q);
}

void fminc(zratovf& acc, const zratovf& x, const zratovf& y) {
  zratovf p;
  // The product is finished in p before acc changes, so acc may also be a factor.
  mul(p, x, y);
  add(acc, acc, p);
}

coef move2coef(ratovf& x) { return copy2coef(x); }
coef copy2coef(const ratovf& x) {
  // Catches a fallen-back 0.0 as well, so both forms of zero give the same coefficient.
  if (zlk_iszero(x)) return coef_zero();
  if (ratovf_isdbl(x)) return doublcoef(ratovf_getdbl(x));
  coef c = coef_zero();
  rationnel v{x.num, x.den};
  // The fraction is stored inside the coefficient itself, without a heap cell.
  std::memcpy(c.data, &v, sizeof v);
  c.flag = BH_RAT;
  return c;
}

coef move2coef(zratovf& z) { return copy2coef(z); }
coef copy2coef(const zratovf& z) {
  if (zlk_iszero(z)) return coef_zero();
  if (zratovf_iszdbl(z)) return complcoef(zratovf_getzdbl(z));
  // An exact value with zero imaginary part is narrowed to a real coefficient. This must follow
  // the test for the double form, where im.num is no numerator.
  if (z.im.num == 0) return copy2coef(z.re);
  zrat* p = static_cast<zrat*>(zlk_calloc(1, sizeof(zrat), "trat_gencalloc"));
  // The imaginary part is non-zero at this point, so only the real part can need the 0/1 form. The
  // new cell belongs to the returned coefficient.
  p->re = rationnel{z.re.num, z.re.num == 0 ? 1 : z.re.den};
  p->im = rationnel{z.im.num, z.im.den};
  coef c = coef_zero();
  coef_ptr<zrat*>(c) = p;
  c.flag = BH_ZRAT;
  return c;
}
