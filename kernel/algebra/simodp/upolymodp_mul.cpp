// Products of polynomials modulo a prime: the choice of method by degree, the
// schoolbook product and square, the Kronecker product through GMP's natural
// numbers (the product at 2^s and -2^s with fields of half the bits it
// needs, or slots of whole words) or FLINT's when built with it, truncated
// products and fused multiply-add.
#include <gmp.h>
#include <algorithm>
#include <vector>
#include "algebra/simodp/primeprod.h"
#include "algebra/simodp/upolymodp.h"
#include "numbers/libs/libs.h"
#ifdef ZELK_HAVE_FLINT
#include <flint/nmod_poly.h>
#endif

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
      if constexpr (sizeof(T) > 1)
        if (flint_products_built()) return mul_flint(b);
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
        if (flint_products_built()) return mul_flint(*this);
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

// The ordinary residues of a with the parity asked (0 even, 1 odd, -1 all)
// at bit offsets i * bits of the zeroed limbs z: a residue below 2^32
// straddles at most two limbs.
template <class T>
void pack_fields(const t_upolymodp<T>& a, int bits, int parity, mp_limb_t* z) {
  const T* c = a.cdata();
  const int first = parity < 0 ? 0 : parity, step = parity < 0 ? 1 : 2;
  for (int i = first; i <= a.getdegree(); i += step) {
    const uint64_t v = a.getmodp().to_ext(c[i]);
    const uint64_t pos = (uint64_t)i * (uint64_t)bits;
    const size_t w = pos >> 6;
    const unsigned o = pos & 63;
    z[w] |= v << o;
    if (o && o + 32 > 64) z[w + 1] |= v >> (64 - o);
  }
}

// Reads fields of width bits (at most 127) from the limbs z: the field at
// bit pos, as a residue in internal form. The field is cut into words e[j]
// below R, and v R mod N is the sum of the Montgomery products of e[j] by
// R^(j+2) mod N.
template <class T>
class t_fieldreader {
 public:
  t_fieldreader(const mp_limb_t* z, size_t nz, int bits, const t_modscalar1<T>& m)
      : m_z(z), m_nz(nz), m_m(m), m_words((bits + wb - 1) / wb) {
    m_lomask = bits >= 64 ? ~0ULL : (1ULL << bits) - 1;
    m_himask = bits <= 64 ? 0 : (1ULL << (bits - 64)) - 1;
    m_power[0] = m.r2;
    for (int j = 1; j < m_words; ++j) m_power[j] = modmul(m_power[j - 1], m.r2, m);
  }
  T at(uint64_t pos) const {
    const size_t w = pos >> 6;
    const unsigned o = pos & 63;
    const uint64_t x0 = w < m_nz ? m_z[w] : 0, x1 = w + 1 < m_nz ? m_z[w + 1] : 0, x2 = w + 2 < m_nz ? m_z[w + 2] : 0;
    const uint64_t lo = (o ? (x0 >> o) | (x1 << (64 - o)) : x0) & m_lomask;
    const uint64_t hi = (o ? (x1 >> o) | (x2 << (64 - o)) : x1) & m_himask;
    T acc = 0;
    for (int j = 0; j < m_words; ++j) {
      // 64 is a multiple of the word: no word straddles lo and hi
      const int b = j * wb;
      const T e = (T)(b < 64 ? lo >> b : hi >> (b - 64));
      if (e) acc = modadd(acc, modmul(e, m_power[j], m_m), m_m);
    }
    return acc;
  }

 private:
  static constexpr int wb = 8 * (int)sizeof(T);
  const mp_limb_t* m_z;
  size_t m_nz;
  const t_modscalar1<T>& m_m;
  int m_words;
  uint64_t m_lomask, m_himask;
  T m_power[128 / wb];
};

// One operand evaluated at 2^s and at -2^s: its even and odd coefficients
// packed apart, their sum, and the magnitude and sign of their difference.
struct t_twopoints {
  std::vector<mp_limb_t> plus, minus;
  size_t n = 0;
  bool negative = false;
};

template <class T>
void evaluate_twopoints(const t_upolymodp<T>& a, int s, t_twopoints& e) {
  e.n = ((size_t)(a.getdegree() + 1) * (size_t)s + 63) / 64 + 1;
  std::vector<mp_limb_t> odd(e.n, 0);
  e.plus.assign(e.n, 0);
  e.minus.assign(e.n, 0);
  pack_fields(a, s, 0, e.plus.data());
  pack_fields(a, s, 1, odd.data());
  e.negative = mpn_cmp(e.plus.data(), odd.data(), (mp_size_t)e.n) < 0;
  if (e.negative)
    mpn_sub_n(e.minus.data(), odd.data(), e.plus.data(), (mp_size_t)e.n);
  else
    mpn_sub_n(e.minus.data(), e.plus.data(), odd.data(), (mp_size_t)e.n);
  mpn_add_n(e.plus.data(), e.plus.data(), odd.data(), (mp_size_t)e.n);
}

// h1 = h(2^s) and h(-2^s) = (negative ? -h2 : h2) give 2 sum h_2j 2^(2js)
// and 2 sum h_2j+1 2^((2j+1)s); each coefficient is read from its field of 2s
// bits, one bit above the offset k s.
template <class T>
void unpack_twopoints(std::vector<mp_limb_t>& h1, std::vector<mp_limb_t>& h2, bool negative, int s,
                      t_upolymodp<T>& r, int d) {
  const size_t n = h1.size();
  std::vector<mp_limb_t> evens(n), odds(n);
  if (negative) {
    mpn_sub_n(evens.data(), h1.data(), h2.data(), (mp_size_t)n);
    mpn_add_n(odds.data(), h1.data(), h2.data(), (mp_size_t)n);
  } else {
    mpn_add_n(evens.data(), h1.data(), h2.data(), (mp_size_t)n);
    mpn_sub_n(odds.data(), h1.data(), h2.data(), (mp_size_t)n);
  }
  const t_fieldreader<T> fe(evens.data(), n, 2 * s, r.modp), fo(odds.data(), n, 2 * s, r.modp);
  T* out = r.data();
  for (int k = 0; k <= d; ++k) out[k] = (k % 2 ? fo : fe).at((uint64_t)k * (uint64_t)s + 1);
  r.update_degreemax();
}

// Half the bits of a product's field, and at least a residue's.
template <class T>
int half_field(T N, int m) {
  const int b = field_bits(N, m), r = 64 - __builtin_clzll(((uint64_t)N - 1) | 1);
  return std::max((b + 1) / 2, r);
}

}  // namespace

// The product at the two points 2^s and -2^s, each from a GMP product of
// half the bits of a single Kronecker substitution.
template <class T>
t_upolymodp<T> t_upolymodp<T>::mul_packed(const t_upolymodp& b) const {
  static_assert(sizeof(T) == 2 || sizeof(T) == 4, "residues of 16 or 32 bits");
  // GMP wants the longer operand first
  if (degree < b.degree) return b.mul_packed(*this);
  const int s = half_field(modp.getN(), b.degree);
  t_twopoints ea, eb;
  evaluate_twopoints(*this, s, ea);
  evaluate_twopoints(b, s, eb);
  std::vector<mp_limb_t> h1(ea.n + eb.n), h2(ea.n + eb.n);
  mpn_mul(h1.data(), ea.plus.data(), (mp_size_t)ea.n, eb.plus.data(), (mp_size_t)eb.n);
  mpn_mul(h2.data(), ea.minus.data(), (mp_size_t)ea.n, eb.minus.data(), (mp_size_t)eb.n);
  t_upolymodp r(degree + b.degree, modp);
  unpack_twopoints(h1, h2, ea.negative != eb.negative, s, r, degree + b.degree);
  return r;
}

template <class T>
t_upolymodp<T> t_upolymodp<T>::sqr_packed() const {
  static_assert(sizeof(T) == 2 || sizeof(T) == 4, "residues of 16 or 32 bits");
  const int s = half_field(modp.getN(), degree);
  t_twopoints ea;
  evaluate_twopoints(*this, s, ea);
  std::vector<mp_limb_t> h1(2 * ea.n), h2(2 * ea.n);
  mpn_sqr(h1.data(), ea.plus.data(), (mp_size_t)ea.n);
  mpn_sqr(h2.data(), ea.minus.data(), (mp_size_t)ea.n);
  t_upolymodp r(2 * degree, modp);
  unpack_twopoints(h1, h2, false, s, r, 2 * degree);
  return r;
}

bool flint_products_built() { return zlk_flint_ready(); }

template <class T>
t_upolymodp<T> t_upolymodp<T>::mul_flint(const t_upolymodp& b) const {
#ifdef ZELK_HAVE_FLINT
  zlk_flint_mark_thread();
  // FLINT wants the longer operand first
  if (degree < b.degree) return b.mul_flint(*this);
  nmod_t mod;
  nmod_init(&mod, (mp_limb_t)modp.getN());
  // The internal forms a_i R and b_j R go in as they are: the product's
  // coefficients are c_k R^2, and one Montgomery reduction by 1 gives c_k R.
  const size_t la = (size_t)degree + 1, lb = (size_t)b.degree + 1, lc = la + lb - 1;
  thread_local std::vector<mp_limb_t> work;
  if (work.size() < la + lb + lc) work.resize(la + lb + lc);
  mp_limb_t *x = work.data(), *y = x + la, *z = y + lb;
  for (size_t i = 0; i < la; ++i) x[i] = coeffs[i];
  const bool square = this == &b;
  if (!square)
    for (size_t i = 0; i < lb; ++i) y[i] = b.coeffs[i];
  _nmod_poly_mul(z, x, (slong)la, square ? x : y, (slong)lb, mod);
  t_upolymodp r(degree + b.degree, modp);
  const T one = 1;
  for (size_t k = 0; k < lc; ++k) r.coeffs[k] = modmul((T)z[k], one, modp);
  r.update_degreemax();
  return r;
#else
  return *this * b;
#endif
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
  template t_upolymodp<T> t_upolymodp<T>::mul_flint(const t_upolymodp<T>&) const;               \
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
