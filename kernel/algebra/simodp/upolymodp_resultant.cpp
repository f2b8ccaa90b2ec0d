// Resultant modulo a prime by subresultants: pseudo-remainders divided at
// each step by the known factor g h^delta, the sign kept from the parities of
// the degrees. Over a field every non-zero residue is a unit, so no content
// is extracted and the divisions are products by inverses. The two operands
// are the only storage.
#include "algebra/simodp/upolymodp.h"

namespace simodp {

namespace {

typedef t_upolymodp<unsigned int> t_poly;
typedef t_modscalar1<unsigned int> t_mod;

// the internal form of a/b for a and b in one form, b non-zero
unsigned int quotient(unsigned int a, unsigned int b, const t_mod& m) {
  const unsigned int binv = m.from_ext(modinv(m.to_ext(b), m));
  return modmul(a, binv, m);
}

}  // namespace

// Over a field the pseudo-remainder is lc(B)^(deg A - deg B + 1) times the
// remainder: the remainder is taken by the inverse of lc(B), one pass per
// quotient term, and the power is returned.
template <>
unsigned int t_poly::pseudo_rem_an(const t_poly& b) {
  const int m = b.degree;
  const unsigned int c = b.coeffs[m];
  const int n = degree - m + 1;
  const unsigned int cinv = quotient(modp.one(), c, modp);
  for (int i = degree; i >= m; --i) {
    const unsigned int q = modmul(coeffs[i], cinv, modp);
    if (q == 0) continue;
    unsigned int* a = coeffs + (i - m);
    for (int j = 0; j <= m; ++j) a[j] = modsub(a[j], modmul(q, b.coeffs[j], modp), modp);
  }
  int i = m > 0 ? m - 1 : 0;
  while (i > 0 && coeffs[i] == 0) --i;
  degree = i;
  return modpow(c, (uint32_t)n, modp);
}

template <>
unsigned int t_poly::resultant(t_poly& other) {
  const int a = degree, b = other.degree;
  const t_mod m = modp;
  unsigned int result = 0;
  if (a == 0 && b == 0) {
    // the empty Sylvester determinant, for two non-zero constants
    result = coeffs[0] != 0 && other.coeffs[0] != 0 ? m.one() : 0;
    return result;
  }
  // the operands are exchanged by pointer: each keeps its own block
  t_poly* pa = this;
  t_poly* pb = &other;
  unsigned int g = m.one(), h = m.one();
  bool negative = false;
  if (a < b) {
    std::swap(pa, pb);
    negative = (a & 1) && (b & 1);
  }
  int delta;
  do {
    const int da = pa->degree, db = pb->degree;
    delta = da - db;
    if ((da & 1) && (db & 1)) negative = !negative;
    const unsigned int k = pa->pseudo_rem_an(*pb);
    std::swap(pa, pb);
    // B = B k / (g h^delta), k and the divisor both ordinary
    if (pb->degree >= 0) pb->muldivexact(k, modmul(modpow(h, (uint32_t)delta, m), g, m));
    g = pa->get_lcoeff();
    if (delta == 1)
      h = g;
    else if (delta >= 2)
      h = quotient(modpow(g, (uint32_t)delta, m), modpow(h, (uint32_t)(delta - 1), m), m);
  } while (pb->degree > 0);
  if (pb->degree >= 0) {
    const int l = pa->degree;
    const unsigned int r = pb->coeffs[0];
    if (l == 1)
      result = r;
    else if (l == 0)
      result = h;
    else
      result = quotient(modpow(r, (uint32_t)l, m), modpow(h, (uint32_t)(l - 1), m), m);
    if (negative) result = modnegate(result, m);
  }
  degree = a;
  other.degree = b;
  return result;
}

}  // namespace simodp
