// The monic gcd of two polynomials modulo a prime by Euclid's remainders,
// schoolbook, two remainders alive at a time; quotients are never formed.
// At large degrees FLINT's, when the kernel is built with it.
#include "algebra/simodp/upolymodp.h"
#include "numbers/libs/libs.h"
#ifdef ZELK_HAVE_FLINT
#include <flint/nmod_poly.h>
#endif

namespace simodp {

// Finds a gcd by reducing one working copy by the other in place and swapping the two until the
// remainder vanishes. gcd picks the route by degree: gcd_generic loops over euclid_step, while
// gcd_flint converts both operands, calls the library and converts back. euclid_step needs i to be
// the true degree of r1 and inv the inverse of its coefficient i. When r0 has the smaller degree
// it changes no coefficient, and the caller's swap then puts the operands in order.
template <class T>
void euclid_step(t_upolymodp<T>& r0, const t_upolymodp<T>& r1, int i, T inv, T* q) {
  const t_modscalar1<T> m = r0.getmodp();
  T* a = r0.data();
  const T* b = r1.cdata();
  int j = r0.getdegree();
  for (; j >= i; --j) {
    // Written before the zero test, so that a skipped coefficient still leaves its quotient digit
    // defined.
    if (q) q[j - i] = 0;
    if (a[j] == 0) continue;
    const T c = modmul(a[j], inv, m);
    T* aa = a + (j - i);
    for (int k = 0; k <= i; ++k) aa[k] = modsub(aa[k], modmul(c, b[k], m), m);
    if (q) q[j - i] = c;
  }
  while (j > 0 && a[j] == 0) --j;
  // With i = 0 the loop ends at j = -1 and the remainder has degree -1; otherwise a zero remainder
  // has degree 0 and a zero coefficient. Callers must treat both as zero.
  r0.setdegree(j);
}
template void euclid_step(t_upolymodp<unsigned char>&, const t_upolymodp<unsigned char>&, int, unsigned char,
                          unsigned char*);
template void euclid_step(t_upolymodp<unsigned short>&, const t_upolymodp<unsigned short>&, int, unsigned short,
                          unsigned short*);
template void euclid_step(t_upolymodp<unsigned int>&, const t_upolymodp<unsigned int>&, int, unsigned int,
                          unsigned int*);
template void euclid_step(t_upolymodp<unsigned long long>&, const t_upolymodp<unsigned long long>&, int,
                          unsigned long long, unsigned long long*);

template <class T>
t_upolymodp<T> t_upolymodp<T>::gcd_generic(const t_upolymodp& b) const {
  if (zero_p()) return b;
  if (b.zero_p()) return *this;
  t_upolymodp r0 = *this, r1 = b;
  int i = b.degree;
  t_upolymodp g(degree > b.degree ? degree : b.degree, modp);
  for (;;) {
    // The inverse exists only for a non-zero coefficient: b must come in trimmed, and later the
    // scan at the end of the loop finds i.
    euclid_step(r0, r1, i, inverse(r1.coeffs[i]), static_cast<T*>(nullptr));
    // the divisor is the last non-zero remainder so far
    g.degree = r1.degree;
    g.copyfrom(r1);
    r0.swap(r1);
    // Modulo 7, x^2 + 6 by x + 6 leaves 0: i falls from 0 to -1 and g keeps x + 6.
    i = r1.degree;
    while (i >= 0 && r1.coeffs[i] == 0) --i;
    if (i < 0) break;
  }
  g.update_degreemax();
  // A non-zero constant is a unit, so the gcd is then 1 and needs no division.
  if (g.degree > 0)
    g.divexact(g.get_lcoeff());
  else
    g.set_one();
  return g;
}

// FLINT's gcd pays for its conversions from this degree on.
constexpr int flint_gcd_degree = 64;

template <class T>
t_upolymodp<T> t_upolymodp<T>::gcd(const t_upolymodp& b) const {
  if (degree >= flint_gcd_degree && b.degree >= flint_gcd_degree && !zero_p() && !b.zero_p() &&
      flint_products_built())
    return gcd_flint(b);
  return gcd_generic(b);
}

template <class T>
t_upolymodp<T> t_upolymodp<T>::gcd_flint(const t_upolymodp& b) const {
#ifdef ZELK_HAVE_FLINT
  zlk_flint_mark_thread();
  if (zero_p()) return b;
  if (b.zero_p()) return *this;
  nmod_poly_t x, y, g;
  nmod_poly_init2(x, (mp_limb_t)modp.getN(), degree + 1);
  nmod_poly_init2(y, (mp_limb_t)modp.getN(), b.degree + 1);
  nmod_poly_init(g, (mp_limb_t)modp.getN());
  // FLINT works on ordinary residues, so the internal form is undone here and restored on the way
  // back.
  for (int i = 0; i <= degree; ++i) nmod_poly_set_coeff_ui(x, i, modp.to_ext(coeffs[i]));
  for (int i = 0; i <= b.degree; ++i) nmod_poly_set_coeff_ui(y, i, modp.to_ext(b.coeffs[i]));
  nmod_poly_gcd(g, x, y);
  const slong d = nmod_poly_degree(g);
  // FLINT's gcd is already monic, hence no division by the leading coefficient.
  t_upolymodp r(d > 0 ? (int)d : 0, modp);
  if (d <= 0)
    r.set_one();
  else
    for (slong i = 0; i <= d; ++i) r.coeffs[i] = modp.from_ext((T)nmod_poly_get_coeff_ui(g, i));
  nmod_poly_clear(x);
  nmod_poly_clear(y);
  nmod_poly_clear(g);
  return r;
#else
  return gcd_generic(b);
#endif
}

#define SIMODP_GCD(T)                                                        \
  template t_upolymodp<T> t_upolymodp<T>::gcd(const t_upolymodp&) const; \
  template t_upolymodp<T> t_upolymodp<T>::gcd_flint(const t_upolymodp&) const;
SIMODP_GCD(unsigned char)
SIMODP_GCD(unsigned short)
SIMODP_GCD(unsigned int)
SIMODP_GCD(unsigned long long)

template t_upolymodp<unsigned char> t_upolymodp<unsigned char>::gcd_generic(const t_upolymodp&) const;
template t_upolymodp<unsigned short> t_upolymodp<unsigned short>::gcd_generic(const t_upolymodp&) const;
template t_upolymodp<unsigned int> t_upolymodp<unsigned int>::gcd_generic(const t_upolymodp&) const;
template t_upolymodp<unsigned long long> t_upolymodp<unsigned long long>::gcd_generic(const t_upolymodp&) const;

}  // namespace simodp
