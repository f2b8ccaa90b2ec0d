// Products of polynomials modulo a prime: the choice of method by degree, the
// schoolbook product and square, the Kronecker product through GMP's natural
// numbers (fields of exactly the bits the product needs, or slots of whole
// words), truncated products and fused multiply-add.
#include <gmp.h>
#include <vector>
#include "algebra/simodp/primeprod.h"
#include "algebra/simodp/upolymodp.h"

namespace simodp {

namespace {

// Karatsuba above this degree in both operands (-1: never); the Kronecker
// product above degree 50, but not for 8-bit residues.
template <class T>
constexpr int karatsuba_threshold = sizeof(T) == 1 ? 33 : sizeof(T) == 2 ? -1 : 42;
constexpr int kronecker_threshold = 50;

bool above(int t, int da, int db) { return t > 0 && da > t && db > t; }

// Residues of 16 bits accumulate in 32, the others in 64.
template <class T>
using t_accum = std::conditional_t<sizeof(T) == 2, unsigned int, unsigned long long>;

}  // namespace

template <class T>
t_mulmethod choose_mul(int da, int db) {
  if (sizeof(T) > 1 && da > kronecker_threshold && db > kronecker_threshold) return t_mulmethod::kronecker;
  if (above(karatsuba_threshold<T>, da, db)) return t_mulmethod::karatsuba;
  return t_mulmethod::schoolbook;
}

// 8-bit squares are always the schoolbook's
template <class T>
t_mulmethod choose_sqr(int d) {
  if (sizeof(T) == 1) return t_mulmethod::schoolbook;
  return choose_mul<T>(d, d);
}

template <class T>
t_upolymodp<T> t_upolymodp<T>::operator*(const t_upolymodp& b) const {
  switch (choose_mul<T>(degree, b.degree)) {
    case t_mulmethod::kronecker:
      if constexpr (sizeof(T) == 2 || sizeof(T) == 4) return mul_packed(b);
      if constexpr (sizeof(T) > 1) return mul_gmp(b);
      [[fallthrough]];
    case t_mulmethod::karatsuba:
      return mul_karatsuba_generic(b);
    default:
      return mul_naive_generic(b);
  }
}

template <class T>
t_upolymodp<T> t_upolymodp<T>::sqr() const {
  if constexpr (sizeof(T) > 1) {
    switch (choose_sqr<T>(degree)) {
      case t_mulmethod::kronecker:
        if constexpr (sizeof(T) == 2 || sizeof(T) == 4) return sqr_packed();
        return sqr_gmp_internal<t_accum<T>>();
      case t_mulmethod::karatsuba:
        return sqr_karatsuba_generic();
      default:
        break;
    }
  }
  return sqr_naive_generic();
}

template <class T>
t_upolymodp<T> t_upolymodp<T>::mul_gmp(const t_upolymodp& b) const {
  return mul_gmp_internal<t_accum<T>>(b);
}

template <class T>
t_upolymodp<T> t_upolymodp<T>::mul_naive_generic(const t_upolymodp& b) const {
  t_upolymodp r(modp);
  r.fmadd_generic(*this, b, false);
  return r;
}

template <class T>
t_upolymodp<T> t_upolymodp<T>::sqr_naive_generic() const {
  t_upolymodp r(2 * degree, modp);
  T* c = r.coeffs;
  for (int i = 0; i <= degree; ++i) {
    if (coeffs[i] == 0) continue;
    for (int j = i + 1; j <= degree; ++j) c[i + j] = modadd(c[i + j], modmul(coeffs[i], coeffs[j], modp), modp);
  }
  for (int k = 0; k <= 2 * degree; ++k) c[k] = modadd(c[k], c[k], modp);
  for (int j = 0; j <= degree; ++j) c[2 * j] = modadd(c[2 * j], modmul(coeffs[j], coeffs[j], modp), modp);
  r.update_degreemax();
  return r;
}

namespace {

// (N + 1)^2 (m + 1): above every coefficient of the integer product of two
// polynomials of ordinary residues, m the smaller degree
template <class T>
int slot_words(T N, int m) {
  mpz_t bound;
  mpz_init_set_ui(bound, N);
  mpz_add_ui(bound, bound, 1);
  mpz_mul(bound, bound, bound);
  mpz_mul_ui(bound, bound, (unsigned long)m + 1);
  const int s = compute_facstride<T, t_accum<T>>(N, bound, t_modscalar1<T>::p());
  mpz_clear(bound);
  return s;
}

template <class T>
mp_limb_t* limbs(t_upolymodp<T>& a) {
  return reinterpret_cast<mp_limb_t*>(a.data());
}
template <class T>
const mp_limb_t* limbs(const t_upolymodp<T>& a) {
  return reinterpret_cast<const mp_limb_t*>(a.cdata());
}

}  // namespace

template <class T>
template <class U>
t_upolymodp<T> t_upolymodp<T>::mul_gmp_internal(const t_upolymodp& b) const {
  // GMP wants the longer operand first
  if (degree < b.degree) return b.mul_gmp_internal<U>(*this);
  const int s = slot_words(modp.getN(), b.degree);
  int la, lb;
  const t_upolymodp pa = convert_to_gmp(s, la), pb = b.convert_to_gmp(s, lb);
  t_upolymodp prod((la + lb) * (int)(8 / sizeof(T)), modp);
  mpn_mul(limbs(prod), limbs(pa), la, limbs(pb), lb);
  return prod.template convert_from_gmp<U>(degree + b.degree, s);
}

template <class T>
template <class U>
t_upolymodp<T> t_upolymodp<T>::sqr_gmp_internal() const {
  const int s = slot_words(modp.getN(), degree);
  int la;
  const t_upolymodp pa = convert_to_gmp(s, la);
  t_upolymodp prod(2 * la * (int)(8 / sizeof(T)), modp);
  mpn_sqr(limbs(prod), limbs(pa), la);
  return prod.template convert_from_gmp<U>(2 * degree, s);
}

template <class T>
t_upolymodp<T> t_upolymodp<T>::convert_to_gmp(int s, int& nlimbs) const {
  int elements;
  compute_gmp_limb(*this, s, nlimbs, elements);
  t_upolymodp r(elements, modp);  // one spare element above the limbs
  for (int i = 0; i <= degree; ++i) r.coeffs[(int64_t)s * i] = modp.to_ext(coeffs[i]);
  return r;
}

// A slot of s words e[0..s-1] holds v = sum e[j] R^j; its internal form v R
// mod N is the sum of the Montgomery products of e[j] by R^(j+2) mod N, each
// word below R: no division.
template <class T>
template <class U>
t_upolymodp<T> t_upolymodp<T>::convert_from_gmp(int d, int s) const {
  t_upolymodp r(d, modp);
  // below 2^31 coefficients a slot is at most three limbs of 64 bits
  constexpr int most = 3 * 8 / (int)sizeof(T) > 4 ? 3 * 8 / (int)sizeof(T) : 4;
  T power[most];
  power[0] = modp.r2;
  for (int j = 1; j < s; ++j) power[j] = modmul(power[j - 1], modp.r2, modp);
  for (int k = 0; k <= d; ++k) {
    const T* e = coeffs + (int64_t)s * k;
    T acc = modmul(e[0], power[0], modp);
    for (int j = 1; j < s; ++j) acc = modadd(acc, modmul(e[j], power[j], modp), modp);
    r.coeffs[k] = acc;
  }
  r.update_degreemax();
  return r;
}

namespace {

// Bits of (N - 1)^2 (m + 1), the largest coefficient of the integer product
// of two polynomials of ordinary residues, m the smaller degree.
template <class T>
int field_bits(T N, int m) {
  const unsigned __int128 top = (unsigned __int128)((uint64_t)N - 1) * ((uint64_t)N - 1) * (unsigned __int128)(m + 1);
  const uint64_t hi = (uint64_t)(top >> 64), lo = (uint64_t)top;
  if (hi) return 128 - __builtin_clzll(hi);
  return lo ? 64 - __builtin_clzll(lo) : 1;
}

// The ordinary residues of a at bit offsets i * bits of the zeroed limbs z:
// a residue below 2^32 straddles at most two limbs.
template <class T>
void pack_fields(const t_upolymodp<T>& a, int bits, mp_limb_t* z) {
  const T* c = a.cdata();
  for (int i = 0; i <= a.getdegree(); ++i) {
    const uint64_t v = a.getmodp().to_ext(c[i]);
    const uint64_t pos = (uint64_t)i * (uint64_t)bits;
    const size_t w = pos >> 6;
    const unsigned o = pos & 63;
    z[w] |= v << o;
    if (o && o + 32 > 64) z[w + 1] |= v >> (64 - o);
  }
}

// Coefficients 0..d of the packed product z of nz limbs in internal form: a
// field of up to 96 bits is cut into words e[j] below R, and v R mod N is the
// sum of the Montgomery products of e[j] by R^(j+2) mod N.
template <class T>
void unpack_fields(const mp_limb_t* z, size_t nz, int bits, t_upolymodp<T>& r, int d) {
  constexpr int wb = 8 * (int)sizeof(T);
  const t_modscalar1<T>& m = r.modp;
  const int words = (bits + wb - 1) / wb;
  T power[128 / wb];
  power[0] = m.r2;
  for (int j = 1; j < words; ++j) power[j] = modmul(power[j - 1], m.r2, m);
  const uint64_t lomask = bits >= 64 ? ~0ULL : (1ULL << bits) - 1;
  const uint64_t himask = bits <= 64 ? 0 : bits >= 128 ? ~0ULL : (1ULL << (bits - 64)) - 1;
  T* out = r.data();
  for (int k = 0; k <= d; ++k) {
    const uint64_t pos = (uint64_t)k * (uint64_t)bits;
    const size_t w = pos >> 6;
    const unsigned o = pos & 63;
    const uint64_t x0 = z[w], x1 = w + 1 < nz ? z[w + 1] : 0, x2 = w + 2 < nz ? z[w + 2] : 0;
    uint64_t lo = o ? (x0 >> o) | (x1 << (64 - o)) : x0;
    uint64_t hi = o ? (x1 >> o) | (x2 << (64 - o)) : x1;
    lo &= lomask;
    hi &= himask;
    T acc = 0;
    for (int j = 0; j < words; ++j) {
      const int at = j * wb;
      // 64 is a multiple of the word: no word straddles lo and hi
      const T e = (T)(at < 64 ? lo >> at : hi >> (at - 64));
      if (e) acc = modadd(acc, modmul(e, power[j], m), m);
    }
    out[k] = acc;
  }
  r.update_degreemax();
}

}  // namespace

template <class T>
t_upolymodp<T> t_upolymodp<T>::mul_packed(const t_upolymodp& b) const {
  static_assert(sizeof(T) == 2 || sizeof(T) == 4, "residues of 16 or 32 bits");
  // GMP wants the longer operand first
  if (degree < b.degree) return b.mul_packed(*this);
  const int bits = field_bits(modp.getN(), b.degree);
  const size_t la = ((size_t)(degree + 1) * bits + 63) / 64, lb = ((size_t)(b.degree + 1) * bits + 63) / 64;
  // one spare limb each: a residue may be written past the last field's limb
  std::vector<mp_limb_t> z(la + 1 + lb + 1 + la + lb);
  mp_limb_t *za = z.data(), *zb = za + la + 1, *zp = zb + lb + 1;
  pack_fields(*this, bits, za);
  pack_fields(b, bits, zb);
  mpn_mul(zp, za, (mp_size_t)la, zb, (mp_size_t)lb);
  t_upolymodp r(degree + b.degree, modp);
  unpack_fields(zp, la + lb, bits, r, degree + b.degree);
  return r;
}

template <class T>
t_upolymodp<T> t_upolymodp<T>::sqr_packed() const {
  static_assert(sizeof(T) == 2 || sizeof(T) == 4, "residues of 16 or 32 bits");
  const int bits = field_bits(modp.getN(), degree);
  const size_t la = ((size_t)(degree + 1) * bits + 63) / 64;
  std::vector<mp_limb_t> z(la + 1 + 2 * la);
  mp_limb_t *za = z.data(), *zp = za + la + 1;
  pack_fields(*this, bits, za);
  mpn_sqr(zp, za, (mp_size_t)la);
  t_upolymodp r(2 * degree, modp);
  unpack_fields(zp, 2 * la, bits, r, 2 * degree);
  return r;
}

template <class T>
t_upolymodp<T> t_upolymodp<T>::truncatedmul(const t_upolymodp& b, int n) const {
  if (n > 50 || degree + b.degree < n) {
    t_upolymodp r = *this * b;
    // cut without trimming: the caller may want degree n - 1 as it is
    if (r.degree >= n) r.setdegree(n - 1);
    return r;
  }
  return truncatedmul_naive_generic(b, n);
}

template <class T>
t_upolymodp<T> t_upolymodp<T>::truncatedmul_naive_generic(const t_upolymodp& b, int n) const {
  t_upolymodp r(modp);
  r.truncatedfmop_generic(*this, b, n, false, t_fmop_add());
  return r;
}

template <class T>
template <class Op>
void t_upolymodp<T>::truncatedfmop_generic(const t_upolymodp& a, const t_upolymodp& b, int n, bool in_place,
                                           Op op) {
  const int c = a.degree + b.degree < n - 1 ? a.degree + b.degree : n - 1;
  increase_size(c, in_place);
  const int ia = a.degree < n - 1 ? a.degree : n - 1;
  for (int i = 0; i <= ia; ++i) {
    if (a.coeffs[i] == 0) continue;
    const int jb = b.degree < n - 1 - i ? b.degree : n - 1 - i;
    for (int j = 0; j <= jb; ++j) coeffs[i + j] = op(coeffs[i + j], a.coeffs[i], b.coeffs[j], modp);
  }
  update_degreemax();
}

template <class T>
template <class Op>
void t_upolymodp<T>::fmop_generic(const t_upolymodp& a, const t_upolymodp& b, bool in_place, Op op) {
  increase_size(a.degree + b.degree, in_place);
  for (int i = 0; i <= a.degree; ++i) {
    if (a.coeffs[i] == 0) continue;
    for (int j = 0; j <= b.degree; ++j) coeffs[i + j] = op(coeffs[i + j], a.coeffs[i], b.coeffs[j], modp);
  }
  update_degreemax();
}

template <class T>
void t_upolymodp<T>::fmadd_generic(const t_upolymodp& a, const t_upolymodp& b, bool in_place) {
  fmop_generic(a, b, in_place, t_fmop_add());
}
template <class T>
void t_upolymodp<T>::fmsub_generic(const t_upolymodp& a, const t_upolymodp& b, bool in_place) {
  fmop_generic(a, b, in_place, t_fmop_sub());
}

#define SIMODP_PRODUCTS(T)                                                                       \
  template t_mulmethod choose_mul<T>(int, int);                                                 \
  template t_mulmethod choose_sqr<T>(int);                                                      \
  template t_upolymodp<T> t_upolymodp<T>::operator*(const t_upolymodp<T>&) const;               \
  template t_upolymodp<T> t_upolymodp<T>::sqr() const;                                          \
  template t_upolymodp<T> t_upolymodp<T>::mul_naive_generic(const t_upolymodp<T>&) const;       \
  template t_upolymodp<T> t_upolymodp<T>::sqr_naive_generic() const;                            \
  template void t_upolymodp<T>::fmop_generic(const t_upolymodp<T>&, const t_upolymodp<T>&, bool, \
                                             t_fmop_add);                                        \
  template void t_upolymodp<T>::fmop_generic(const t_upolymodp<T>&, const t_upolymodp<T>&, bool, \
                                             t_fmop_sub);                                        \
  template void t_upolymodp<T>::fmadd_generic(const t_upolymodp<T>&, const t_upolymodp<T>&, bool); \
  template void t_upolymodp<T>::fmsub_generic(const t_upolymodp<T>&, const t_upolymodp<T>&, bool);
#define SIMODP_KRONECKER(T, U)                                                                   \
  template t_upolymodp<T> t_upolymodp<T>::mul_gmp(const t_upolymodp<T>&) const;                 \
  template t_upolymodp<T> t_upolymodp<T>::mul_gmp_internal<U>(const t_upolymodp<T>&) const;     \
  template t_upolymodp<T> t_upolymodp<T>::sqr_gmp_internal<U>() const;                          \
  template t_upolymodp<T> t_upolymodp<T>::convert_to_gmp(int, int&) const;                      \
  template t_upolymodp<T> t_upolymodp<T>::convert_from_gmp<U>(int, int) const;
#define SIMODP_PACKED(T)                                                \
  template t_upolymodp<T> t_upolymodp<T>::mul_packed(const t_upolymodp<T>&) const; \
  template t_upolymodp<T> t_upolymodp<T>::sqr_packed() const;
#define SIMODP_TRUNCATED(T)                                                                      \
  template t_upolymodp<T> t_upolymodp<T>::truncatedmul(const t_upolymodp<T>&, int) const;       \
  template t_upolymodp<T> t_upolymodp<T>::truncatedmul_naive_generic(const t_upolymodp<T>&, int) \
      const;                                                                                     \
  template void t_upolymodp<T>::truncatedfmop_generic(const t_upolymodp<T>&, const t_upolymodp<T>&, \
                                                      int, bool, t_fmop_add);

SIMODP_PRODUCTS(unsigned char)
SIMODP_PRODUCTS(unsigned short)
SIMODP_PRODUCTS(unsigned int)
SIMODP_PRODUCTS(unsigned long long)
SIMODP_KRONECKER(unsigned short, unsigned int)
SIMODP_KRONECKER(unsigned int, unsigned long long)
SIMODP_KRONECKER(unsigned long long, unsigned long long)
SIMODP_PACKED(unsigned short)
SIMODP_PACKED(unsigned int)
SIMODP_TRUNCATED(unsigned char)
SIMODP_TRUNCATED(unsigned short)
SIMODP_TRUNCATED(unsigned int)

}  // namespace simodp
