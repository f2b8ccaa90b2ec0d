// The monic gcd with its Bezout cofactors by Euclid's remainders. The
// cofactors grow inside blocks of the larger operand degree, which no
// cofactor of the sequence exceeds.
#include "algebra/simodp/upolymodp.h"

namespace simodp {

template <class T>
void t_upolymodp<T>::gcdext_generic(const t_upolymodp& b, t_upolymodp& g, t_upolymodp& s,
                                    t_upolymodp& t) const {
  if (b.zero_p()) {
    // the loop would invert the zero leading coefficient of B
    t_upolymodp gw = *this, sw(modp), tw(modp);
    sw.set_zero();
    tw.set_zero();
    if (!zero_p()) {
      const T l = get_lcoeff();
      gw.divexact(l);
      sw.coeffs[0] = inverse(l);
    }
    g.swap(gw);
    s.swap(sw);
    t.swap(tw);
    return;
  }
  const int n = degree > b.degree ? degree : b.degree;
  t_upolymodp r0 = *this, r1 = b;
  r0.modp = r1.modp = modp;
  t_upolymodp q(n, modp), gw(n, modp), s0(n, modp), s1(n, modp), t0(n, modp), t1(n, modp);
  s0.degree = s1.degree = t0.degree = t1.degree = 0;
  s0.coeffs[0] = modp.one();
  t1.coeffs[0] = modp.one();
  int i = b.degree;
  do {
    const int dq = r0.degree - i > 0 ? r0.degree - i : 0;
    for (int k = 0; k <= dq; ++k) q.coeffs[k] = 0;
    q.degree = dq;
    euclid_step(r0, r1, i, inverse(r1.coeffs[i]), q.coeffs);
    gw.degree = r1.degree;
    gw.copyfrom(r1);
    r0.swap(r1);
    i = r1.degree;
    while (i >= 0 && r1.coeffs[i] == 0) --i;
    // the cofactors of the new remainder
    s0.fmsub(q, s1, true);
    s0.swap(s1);
    t0.fmsub(q, t1, true);
    t0.swap(t1);
  } while (i >= 0);
  // s0 and t0 belong to the last non-zero remainder
  g.swap(gw);
  s.swap(s0);
  t.swap(t0);
  if (g.degree >= 0) {
    const T c = g.get_lcoeff();
    g.divexact(c);
    s.divexact(c);
    t.divexact(c);
  }
  s.update_degreemax();
  t.update_degreemax();
}

template void t_upolymodp<unsigned char>::gcdext_generic(const t_upolymodp&, t_upolymodp&, t_upolymodp&,
                                                         t_upolymodp&) const;
template void t_upolymodp<unsigned short>::gcdext_generic(const t_upolymodp&, t_upolymodp&, t_upolymodp&,
                                                          t_upolymodp&) const;
template void t_upolymodp<unsigned int>::gcdext_generic(const t_upolymodp&, t_upolymodp&, t_upolymodp&,
                                                        t_upolymodp&) const;
template void t_upolymodp<unsigned long long>::gcdext_generic(const t_upolymodp&, t_upolymodp&, t_upolymodp&,
                                                              t_upolymodp&) const;

}  // namespace simodp
