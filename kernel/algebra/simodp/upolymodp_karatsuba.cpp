// Subtractive Karatsuba products and squares modulo a prime. One result array
// of 2n-1 and one work array of n elements serve every level: the
// sub-products use parts of the result as their work space. Every sum is
// reduced at once.
#include <cstring>
#include "algebra/simodp/upolymodp.h"

namespace simodp {

namespace {
// Multiplies by splitting each operand into h low and d = n - h high coefficients and recursing
// three times, on the differences, the high parts and the low parts. The array forms do the
// recursion; the polynomial forms allocate the result and the work space, bring both operands to
// one length and trim the degree afterwards. The order of the three sub-products is fixed, because
// each one works in a stretch of r that holds nothing needed at that moment. Lengths up to this
// bound are multiplied directly; the space counts below need n well above 1.
constexpr int base_length = 8;
}

template <class T>
void t_upolymodp<T>::mul_karatsuba_generic(T* r, const T* a, const T* b, T* w, int n, bool flag) const {
  const t_mod m = modp;
  if (n <= base_length) {
    for (int i = 0; i < n; ++i) r[i] = mod_dot_product_reverse(a, b, i + 1, m);
    for (int i = n; i <= 2 * n - 2; ++i) {
      const int j = i - n + 1;
      // Only indices j to n-1 contribute: for n = 8 and i = 10, the five products a[3]b[7] to
      // a[7]b[3].
      r[i] = mod_dot_product_reverse(a + j, b + j, 2 * n - 1 - i, m);
    }
    return;
  }
  const int h = n / 2, d = n - h;
  // r[0..d-1] = low(a) - high(a), r[d..2d-1] = high(b) - low(b); an odd
  // length gives the low halves a zero on top
  for (int i = 0; i < h; ++i) r[i] = modsub(a[i], a[h + i], m);
  for (int i = 0; i < h; ++i) r[d + i] = modsub(b[h + i], b[i], m);
  if (n & 1) {
    r[h] = modnegate(a[n - 1], m);
    r[n] = b[n - 1];
  }
  // The differences fill r[0..2d-1] and the work space takes d more: for n = 9, d = 5, that is 15
  // of the 17 elements.
  mul_karatsuba_generic(w, r, r + d, r + 2 * d, d, flag);
  // The differences are used up, so r[0..d-1] can be work space; it stays below the output at 2h.
  mul_karatsuba_generic(r + 2 * h, a + h, b + h, r, d, flag);
  // w = low(a) high(b) + high(a) low(b) - low(a) low(b)
  for (int i = 0; i <= 2 * d - 2; ++i) w[i] = modadd(w[i], r[2 * h + i], m);
  // The middle term starts at x^h. Its first h coefficients are copied, as r[h..2h-1] holds
  // nothing yet, and the rest are added to the high product. For n = 9, w[0..3] goes to r[4..7]
  // and w[4..8] onto r[8..12].
  for (int i = 0; i < h; ++i) r[h + i] = w[i];
  for (int i = 0; i <= 2 * d - h - 2; ++i) r[2 * h + i] = modadd(r[2 * h + i], w[h + i], m);
  // Overwrites w, so the middle term must already be in r; only r[0..h-1] is still free as work
  // space.
  mul_karatsuba_generic(w, a, b, r, h, flag);
  for (int i = 0; i < h; ++i) r[i] = w[i];
  for (int i = 0; i <= h - 2; ++i) r[h + i] = modadd(r[h + i], w[h + i], m);
  // Adding the low product at x^h cancels the - low(a) low(b) left in the middle term.
  for (int i = 0; i <= 2 * h - 2; ++i) r[h + i] = modadd(r[h + i], w[i], m);
}

template <class T>
void t_upolymodp<T>::sqr_karatsuba_generic(T* r, const T* a, T* w, int n, bool flag) const {
  const t_mod m = modp;
  if (n <= base_length) {
    memset(r, 0, sizeof(T) * (size_t)(2 * n - 1));
    for (int j = 0; j < n; ++j) {
      if (a[j] == 0) continue;
      for (int k = j + 1; k < n; ++k) r[j + k] = modadd(r[j + k], modmul(a[j], a[k], m), m);
    }
    // Each cross product was added once and counts twice. The squares must come after this
    // doubling.
    for (int t = 0; t <= 2 * n - 2; ++t) r[t] = modadd(r[t], r[t], m);
    for (int i = 0; i < n; ++i) r[2 * i] = modadd(r[2 * i], modmul(a[i], a[i], m), m);
    return;
  }
  const int h = n / 2, d = n - h;
  for (int i = 0; i < h; ++i) r[i] = modsub(a[i], a[h + i], m);
  if (n & 1) r[h] = modnegate(a[n - 1], m);
  sqr_karatsuba_generic(w, r, r + 2 * d, d, flag);
  // The product version reverses the second difference to get this sign; a square has to be
  // negated instead.
  for (int i = 0; i <= 2 * d - 2; ++i) w[i] = modnegate(w[i], m);
  sqr_karatsuba_generic(r + 2 * h, a + h, r, d, flag);
  // w = 2 low(a) high(a) - low(a)^2
  for (int i = 0; i <= 2 * d - 2; ++i) w[i] = modadd(w[i], r[2 * h + i], m);
  for (int i = 0; i < h; ++i) r[h + i] = w[i];
  for (int i = 0; i <= 2 * d - h - 2; ++i) r[2 * h + i] = modadd(r[2 * h + i], w[h + i], m);
  sqr_karatsuba_generic(w, a, r, h, flag);
  for (int i = 0; i < h; ++i) r[i] = w[i];
  for (int i = 0; i <= h - 2; ++i) r[h + i] = modadd(r[h + i], w[h + i], m);
  for (int i = 0; i <= 2 * h - 2; ++i) r[h + i] = modadd(r[h + i], w[i], m);
}

template <class T>
t_upolymodp<T> t_upolymodp<T>::mul_karatsuba_generic(const t_upolymodp& b) const {
  const int n = (degree > b.degree ? degree : b.degree) + 1;
  t_upolymodp r(2 * n - 2, modp), work(n - 1, modp);
  if (degree == b.degree) {
    mul_karatsuba_generic(r.coeffs, coeffs, b.coeffs, work.coeffs, n, false);
  } else {
    // the shorter operand padded with zeros, the left operand kept first
    const t_upolymodp& shorter = degree < b.degree ? *this : b;
    t_upolymodp padded(n - 1, modp);
    // The recursion reads n coefficients from both operands, so the shorter one cannot be passed
    // as it is.
    padded.copyfrom(shorter, shorter.degree);
    if (degree > b.degree)
      mul_karatsuba_generic(r.coeffs, coeffs, padded.coeffs, work.coeffs, n, false);
    else
      mul_karatsuba_generic(r.coeffs, padded.coeffs, b.coeffs, work.coeffs, n, false);
  }
  // Padding leaves zeros on top: degrees 40 and 60 give n = 61 and r of degree 120, while the
  // product has degree 100.
  r.update_degreemax();
  return r;
}

template <class T>
t_upolymodp<T> t_upolymodp<T>::sqr_karatsuba_generic() const {
  t_upolymodp r(2 * degree, modp), work(degree, modp);
  sqr_karatsuba_generic(r.coeffs, coeffs, work.coeffs, degree + 1, false);
  r.update_degreemax();
  return r;
}

#define SIMODP_KARATSUBA_MUL(T)                                                                   \
  template void t_upolymodp<T>::mul_karatsuba_generic(T*, const T*, const T*, T*, int, bool) const; \
  template t_upolymodp<T> t_upolymodp<T>::mul_karatsuba_generic(const t_upolymodp<T>&) const;
#define SIMODP_KARATSUBA_SQR(T)                                                          \
  template void t_upolymodp<T>::sqr_karatsuba_generic(T*, const T*, T*, int, bool) const; \
  template t_upolymodp<T> t_upolymodp<T>::sqr_karatsuba_generic() const;

// Squares are not instantiated for unsigned char, since sqr() compiles its Karatsuba branch only
// for wider residues.
SIMODP_KARATSUBA_MUL(unsigned char)
SIMODP_KARATSUBA_MUL(unsigned short)
SIMODP_KARATSUBA_MUL(unsigned int)
SIMODP_KARATSUBA_MUL(unsigned long long)
SIMODP_KARATSUBA_SQR(unsigned short)
SIMODP_KARATSUBA_SQR(unsigned int)
SIMODP_KARATSUBA_SQR(unsigned long long)

}  // namespace simodp
