// Overflow-checked machine rationals. Every integer product is formed in 128 bits
// (a sum of two products in 192 bits); a result that does not fit in a signed
// 64-bit word makes the whole operation be redone in double, and the value stays
// a double from then on ("fallen back"). Zero is {0, 1}; exact values are in
// normal form (positive denominator, coprime terms). -2^63 counts as overflow so
// that every exact value can be negated.
#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>
#include "runtime/records/records.h"
#include "coef/coef_numtypes.h"

// word 1 = -1: word 0 holds the bits of a double.
struct ratovf {
  int64_t num;
  int64_t den;
};
// Complex form: fallen back when the last word is -1; the first 16 bytes then
// hold a complexe.
struct zratovf {
  ratovf re;
  ratovf im;
};
static_assert(sizeof(ratovf) == 16 && sizeof(zratovf) == 32, "layouts of the overflow-checked forms");

// 192-bit two's-complement accumulator, most significant word first.
struct uint192_t {
  uint64_t w[3];
  uint192_t() : w{0, 0, 0} {}
  explicit uint192_t(long long a) { init_set_i64(a); }
  void init_set_i64(long long a) {
    w[2] = (uint64_t)a;
    w[0] = w[1] = a < 0 ? ~0ULL : 0ULL;
  }
  void set(int i, unsigned long long v) { w[i] = v; }
  unsigned long long get(int i) const { return w[i]; }
  bool fits_i64() const {
    if (w[0] == 0 && w[1] == 0) return w[2] < (1ULL << 63);
    if (w[0] == ~0ULL && w[1] == ~0ULL) return w[2] > (1ULL << 63);
    return false;
  }
};

// Wide-integer primitives.
void imul128(long long& hi, unsigned long long& lo, long long a, long long b);
void ifma128(long long& hi, unsigned long long& lo, long long a, long long b, long long c);
void ifma192(uint192_t& acc, long long a, long long b);
bool int64mp_checknoovf(long long hi, unsigned long long lo);

// Checked steps: true when the result does NOT fit; the result is written only when it fits.
bool imul_an(long long& out, const long long& a, const long long& b);
bool iaddmul_an(long long& acc, const long long& b, const long long& c);
bool idotprod_an(long long& out, long long a, long long b, long long c, long long d);
void remove_gcd(long long& a, long long& b);

// Binary gcd of two positive integers; Euclid's gcd (a unchanged when b <= 0).
long long gcd(long long a, long long b);
long long llgcd(long long a, long long b);

// Tests of the forms.
inline bool ratovf_isdbl(const ratovf& x) { return x.den == -1; }
inline bool ratovf_israt(const ratovf& x) { return x.den > 0; }
inline bool ratovf_isinteger(const ratovf& x) { return x.den == 1; }
inline bool rat_isinteger(const rationnel& x) { return x.den == 1; }
inline bool zratovf_iszdbl(const zratovf& z) { return z.im.den == -1; }

inline double rat2dbl(const rationnel& x) { return (double)x.num / (double)x.den; }
inline double ratovf_getdbl(const ratovf& x) {
  double d;
  std::memcpy(&d, &x.num, sizeof d);
  return d;
}
inline void ratovf_setdbl(ratovf& r, double d) {
  std::memcpy(&r.num, &d, sizeof d);
  r.den = -1;
}
inline double ratovf2dbl(const ratovf& x) {
  return ratovf_isdbl(x) ? ratovf_getdbl(x) : (double)x.num / (double)x.den;
}
inline rationnel ratovf_asrat(const ratovf& x) { return rationnel{x.num, x.den}; }
inline complexe zratovf_getzdbl(const zratovf& z) {
  complexe c;
  std::memcpy(&c, &z, sizeof c);
  return c;
}
inline void zratovf_setzdbl(zratovf& z, complexe c) {
  std::memcpy(&z, &c, sizeof c);
  z.im.num = 0;
  z.im.den = -1;
}
inline complexe zratovf2zdbl(const zratovf& z) {
  if (zratovf_iszdbl(z)) return zratovf_getzdbl(z);
  return complexe{ratovf2dbl(z.re), ratovf2dbl(z.im)};
}

// Exact operations with double fallback; r may alias an operand.
void mul(ratovf& r, const rationnel& x, const rationnel& y);
void mul(ratovf& r, const rationnel& x, long long k);
inline void mul(ratovf& r, const rationnel& x, int k) { mul(r, x, (long long)k); }
void mul(ratovf& r, const ratovf& x, const ratovf& y);
void add(ratovf& r, const rationnel& x, const rationnel& y);
void add(ratovf& r, const ratovf& x, const ratovf& y);
void sub(ratovf& r, const ratovf& x, const ratovf& y);
void fminc(ratovf& acc, const rationnel& x, const rationnel& y);
void fminc(ratovf& acc, const ratovf& x, const ratovf& y);
void rat_sqr(ratovf& r, const rationnel& x);
// x / y for a non-zero y: the product by the reciprocal.
void div(ratovf& r, const ratovf& x, const ratovf& y);
ratovf ratovf_neg(const ratovf& x);

// Complex forms: parts computed with the real operations, joined by assign.
void assign(zratovf& z, const ratovf& re, const ratovf& im);
void add(zratovf& r, const zratovf& x, const zratovf& y);
void sub(zratovf& r, const zratovf& x, const zratovf& y);
void mul(zratovf& r, const zratovf& x, const zratovf& y);
void div(zratovf& r, const zratovf& x, const zratovf& y);
void fminc(zratovf& acc, const zratovf& x, const zratovf& y);

// Value-type members for the generic number templates.
inline void allocate(ratovf& x) { x = ratovf{0, 1}; }
inline void clear(ratovf&) {}
inline bool zlk_iszero(const ratovf& x) { return ratovf_isdbl(x) ? ratovf_getdbl(x) == 0.0 : x.num == 0; }
inline void allocate(zratovf& z) { z = zratovf{{0, 1}, {0, 1}}; }
inline void clear(zratovf&) {}
bool zlk_iszero(const zratovf& z);
// Normalised coefficients: zero -> kind 0, fallen back -> 2 or 3, else 7 or 8.
coef move2coef(ratovf& x);
coef copy2coef(const ratovf& x);
coef move2coef(zratovf& z);
coef copy2coef(const zratovf& z);

// Conversions between the forms.
inline ratovf toratovf(const rationnel& x) { return ratovf{x.num, x.den}; }
inline ratovf toratovf(double d) {
  ratovf r;
  ratovf_setdbl(r, d);
  return r;
}
zratovf tozratovf(const zrat& z);
zratovf tozratovf(const rationnel& x);
zratovf tozratovf(const complexe& c);

// ---- members of the typed interface with rationnel and int operands ----
// A fallen-back operand makes the result a double; otherwise the exact kernels.
inline void add(ratovf& r, const ratovf& x, const rationnel& y) { add(r, x, toratovf(y)); }
inline void mul(ratovf& r, const ratovf& x, const rationnel& y) { mul(r, x, toratovf(y)); }
inline void assign(ratovf& r, const rationnel& x) { r = toratovf(x); }
inline void mul(ratovf& r, const ratovf& x, int k) {
  if (ratovf_isdbl(x))
    ratovf_setdbl(r, ratovf_getdbl(x) * k);
  else
    mul(r, ratovf_asrat(x), (long long)k);
}
inline void div(ratovf& r, const rationnel& x, const rationnel& y) { div(r, toratovf(x), toratovf(y)); }
inline void div(ratovf& r, const rationnel& x, int k) { div(r, toratovf(x), ratovf{k, 1}); }
inline void div(ratovf& r, const ratovf& x, int k) {
  if (ratovf_isdbl(x))
    ratovf_setdbl(r, ratovf_getdbl(x) / k);
  else
    div(r, x, ratovf{k, 1});
}
inline void fmsub(ratovf& acc, const rationnel& x, const rationnel& y) {
  fminc(acc, rationnel{-x.num, x.den}, y);
}
// a fallen-back value keeps its mark
inline void zlk_abs(ratovf& r, const ratovf& x) {
  if (ratovf_isdbl(x))
    ratovf_setdbl(r, ratovf_getdbl(x) < 0 ? -ratovf_getdbl(x) : ratovf_getdbl(x));
  else
    r = ratovf{x.num < 0 ? -x.num : x.num, x.den};
}
inline void zlk_abs(rationnel& r, const rationnel& x) { r = rationnel{x.num < 0 ? -x.num : x.num, x.den}; }
inline void neg(rationnel& r, const rationnel& x) { r = rationnel{-x.num, x.den}; }
inline void conj(ratovf& r, const ratovf& x) { r = x; }
inline void assign(ratovf& r, int k) { r = ratovf{k, 1}; }
inline void copy(ratovf& d, const ratovf& s) { d = s; }

// Complex forms with real, exact complex or int operands: each operand as a
// complex form (a fallen-back real as the complex double (x, 0)), then the
// complex member, which falls back as a whole.
inline zratovf tozratovf(const ratovf& x) {
  if (ratovf_isdbl(x)) return tozratovf(complexe{ratovf_getdbl(x), 0.0});
  return zratovf{x, ratovf{0, 1}};
}
inline zratovf tozratovf(int k) { return zratovf{ratovf{k, 1}, ratovf{0, 1}}; }
inline const zratovf& tozratovf(const zratovf& z) { return z; }
// a fallen-back real as the complex double (x, 0)
inline void assign(zratovf& z, const ratovf& x) { z = tozratovf(x); }
inline void assign(zratovf& r, const zrat& z) { r = tozratovf(z); }
inline void assign(zratovf& r, const rationnel& x) { r = tozratovf(x); }
// The real part, a fallen-back value's in its double form; the imaginary part dropped.
inline void real(ratovf& r, const zratovf& z) {
  if (zratovf_iszdbl(z))
    ratovf_setdbl(r, zratovf_getzdbl(z).re);
  else
    r = z.re;
}
namespace ratovf_detail {
template <class T>
concept zop = std::is_same_v<T, rationnel> || std::is_same_v<T, ratovf> || std::is_same_v<T, zrat> ||
              std::is_same_v<T, zratovf> || std::is_same_v<T, int>;
template <class X, class Y>
concept zmixed = zop<X> && zop<Y> && !(std::is_same_v<X, zratovf> && std::is_same_v<Y, zratovf>);
}  // namespace ratovf_detail
template <class X, class Y>
  requires ratovf_detail::zmixed<X, Y>
inline void add(zratovf& r, const X& x, const Y& y) { add(r, tozratovf(x), tozratovf(y)); }
template <class X, class Y>
  requires ratovf_detail::zmixed<X, Y>
inline void sub(zratovf& r, const X& x, const Y& y) { sub(r, tozratovf(x), tozratovf(y)); }
template <class X, class Y>
  requires ratovf_detail::zmixed<X, Y>
inline void mul(zratovf& r, const X& x, const Y& y) { mul(r, tozratovf(x), tozratovf(y)); }
template <class X, class Y>
  requires ratovf_detail::zmixed<X, Y>
inline void div(zratovf& r, const X& x, const Y& y) { div(r, tozratovf(x), tozratovf(y)); }
template <class X, class Y>
  requires ratovf_detail::zmixed<X, Y>
inline void fminc(zratovf& r, const X& x, const Y& y) { fminc(r, tozratovf(x), tozratovf(y)); }
// Each part divided by k as a machine rational (no product with the divisor
// that the complex quotient forms); a part that leaves 64 bits turns both into
// the complex double form, which a fallen-back value keeps.
inline void div(zratovf& r, const zratovf& x, int k) {
  if (zratovf_iszdbl(x)) {
    const complexe c = zratovf_getzdbl(x);
    zratovf_setzdbl(r, complexe{c.re / k, c.im / k});
    return;
  }
  ratovf a, b;
  div(a, x.re, k);
  div(b, x.im, k);
  assign(r, a, b);
}
// a fallen-back value is conjugated as a complex double and keeps its mark
inline void conj(zratovf& r, const zratovf& z) {
  if (zratovf_iszdbl(z)) {
    const complexe c = zratovf_getzdbl(z);
    zratovf_setzdbl(r, complexe{c.re, -c.im});
  } else {
    r = zratovf{z.re, ratovf{-z.im.num, z.im.den}};
  }
}
inline void conj(zrat& r, const zrat& z) { r = zrat{z.re, rationnel{-z.im.num, z.im.den}}; }
// re^2 + im^2, exact until it overflows
inline void norm2(ratovf& r, const zrat& z) {
  ratovf a{0, 1};
  fminc(a, z.re, z.re);
  fminc(a, z.im, z.im);
  r = a;
}
inline void norm2(ratovf& r, const zratovf& z) {
  if (zratovf_iszdbl(z)) {
    const complexe c = zratovf_getzdbl(z);
    ratovf_setdbl(r, c.re * c.re + c.im * c.im);
    return;
  }
  ratovf a{0, 1};
  fminc(a, z.re, z.re);
  fminc(a, z.im, z.im);
  r = a;
}
