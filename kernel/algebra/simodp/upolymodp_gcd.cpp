// The monic gcd of two polynomials modulo a prime by Euclid's remainders,
// schoolbook, two remainders alive at a time; quotients are never formed.
#include "algebra/simodp/upolymodp.h"

namespace simodp {

template <class T>
void euclid_step(t_upolymodp<T>& r0, const t_upolymodp<T>& r1, int i, T inv, T* q) {
  const t_modscalar1<T> m = r0.getmodp();
  T* a = r0.data();
  const T* b = r1.cdata();
  int j = r0.getdegree();
  for (; j >= i; --j) {
    if (q) q[j - i] = 0;
    if (a[j] == 0) continue;
    const T c = modmul(a[j], inv, m);
    T* aa = a + (j - i);
    for (int k = 0; k <= i; ++k) aa[k] = modsub(aa[k], modmul(c, b[k], m), m);
    if (q) q[j - i] = c;
  }
  while (j > 0 && a[j] == 0) --j;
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
    euclid_step(r0, r1, i, inverse(r1.coeffs[i]), static_cast<T*>(nullptr));
    // the divisor is the last non-zero remainder so far
    g.degree = r1.degree;
    g.copyfrom(r1);
    r0.swap(r1);
    i = r1.degree;
    while (i >= 0 && r1.coeffs[i] == 0) --i;
    if (i < 0) break;
  }
  g.update_degreemax();
  if (g.degree > 0)
    g.divexact(g.get_lcoeff());
  else
    g.set_one();
  return g;
}

template t_upolymodp<unsigned char> t_upolymodp<unsigned char>::gcd_generic(const t_upolymodp&) const;
template t_upolymodp<unsigned short> t_upolymodp<unsigned short>::gcd_generic(const t_upolymodp&) const;
template t_upolymodp<unsigned int> t_upolymodp<unsigned int>::gcd_generic(const t_upolymodp&) const;
template t_upolymodp<unsigned long long> t_upolymodp<unsigned long long>::gcd_generic(const t_upolymodp&) const;

}  // namespace simodp
