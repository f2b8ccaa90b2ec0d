// Resultant modulo a prime by Euclid's remainders over the field, and the
// pseudo-remainder of one step. The two operands are the only storage.
#include "algebra/simodp/upolymodp.h"
#include <cstdint>

namespace simodp {

namespace {

typedef t_upolymodp<unsigned int> t_poly;
typedef t_modscalar1<unsigned int> t_mod;

// The inverse of an ordinary non-zero residue by Euclid's divisions: about
// 18 steps for a 30-bit prime, fewer than the squarings of b^(p-2) and
// without the branches of the binary inverse.
unsigned int inverse(unsigned int a, unsigned int p) {
  int64_t t = 0, nt = 1;
  unsigned int r = p, nr = a;
  while (nr) {
    const unsigned int q = r / nr;
    const int64_t tt = t - (int64_t)q * nt;
    t = nt;
    nt = tt;
    const unsigned int rr = r - q * nr;
    r = nr;
    nr = rr;
  }
  return (unsigned int)(t < 0 ? t + p : t);
}

// the internal form of a/b for a and b in one form, b non-zero
unsigned int quotient(unsigned int a, unsigned int b, const t_mod& m) {
  return modmul(a, m.from_ext(inverse(m.to_ext(b), m.getN())), m);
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

// Euclid's remainders: Res(A, B) = (-1)^(deg A deg B) lc(B)^(deg A - deg R)
// Res(B, R) for R = A mod B, down to a constant B (Res(A, c) = c^deg A). One
// inverse per step, the remainders taken in place in the two blocks.
template <>
unsigned int t_poly::resultant(t_poly& other) {
  const int a = degree, b = other.degree;
  const t_mod m = modp;
  // the zero polynomial first: 0, also beside a constant
  if (a == 0 && coeffs[0] == 0) return 0;
  t_poly* pa = this;
  t_poly* pb = &other;
  unsigned int result = m.one();
  bool negative = false;
  for (;;) {
    const int da = pa->degree, db = pb->degree;
    const unsigned int lc = pb->coeffs[db];
    if (lc == 0) {
      // the zero polynomial: a vanishing resultant
      result = 0;
      break;
    }
    if (db == 0) {
      result = modmul(result, modpow1(lc, (uint32_t)da, m), m);
      break;
    }
    if ((da & 1) && (db & 1)) negative = !negative;
    int dr = da;
    if (da >= db) {
      const unsigned int inv = quotient(m.one(), lc, m);
      unsigned int* c = pa->coeffs;
      const unsigned int* d = pb->coeffs;
      for (int i = da; i >= db; --i) {
        const unsigned int q = modmul(c[i], inv, m);
        if (q == 0) continue;
        unsigned int* t = c + (i - db);
        for (int j = 0; j < db; ++j) t[j] = modsub(t[j], modmul(q, d[j], m), m);
        c[i] = 0;
      }
      dr = db - 1;
      while (dr > 0 && c[dr] == 0) --dr;
      pa->degree = dr;
    }
    if (da != dr) result = modmul(result, modpow1(lc, (uint32_t)(da - dr), m), m);
    std::swap(pa, pb);
  }
  if (negative && result != 0) result = modnegate(result, m);
  degree = a;
  other.degree = b;
  return result;
}

}  // namespace simodp
