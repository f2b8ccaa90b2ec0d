// Derivative, p-th root and p-th power of polynomials modulo a prime: the
// small maps the factorization is built from.
#include "algebra/simodp/upolymodp.h"

namespace simodp {

template <class T>
t_upolymodp<T> t_upolymodp<T>::deriv_modp_generic() const {
  if (degree <= 0) return t_upolymodp(modp);
  t_upolymodp r(degree - 1, modp);
  T k = modp.one();
  for (int i = 0; i < degree; ++i) {
    r.coeffs[i] = modmul(coeffs[i + 1], k, modp);
    k = modadd(k, modp.one(), modp);
  }
  r.update_degreemax();
  return r;
}

// In place, ascending: b / p < b, so a position is written after it is read.
template <class T>
void t_upolymodp<T>::pth_root_modp() {
  const int p = (int)modp.getN();
  for (int b = p; b <= degree; b += p) {
    coeffs[b / p] = coeffs[b];
    coeffs[b] = 0;
  }
  update_degreemax();
}

// b(x)^p = b(x^p) modulo p
template <class T>
t_upolymodp<T> t_upolymodp<T>::pow_p() const {
  const int p = (int)modp.getN();
  t_upolymodp r(p * degree, modp);
  for (int i = 0; i <= degree; ++i) r.coeffs[(int64_t)p * i] = coeffs[i];
  return r;
}

template t_upolymodp<unsigned char> t_upolymodp<unsigned char>::deriv_modp_generic() const;
template t_upolymodp<unsigned short> t_upolymodp<unsigned short>::deriv_modp_generic() const;
template t_upolymodp<unsigned int> t_upolymodp<unsigned int>::deriv_modp_generic() const;
template t_upolymodp<unsigned long long> t_upolymodp<unsigned long long>::deriv_modp_generic() const;
template void t_upolymodp<unsigned char>::pth_root_modp();
template void t_upolymodp<unsigned short>::pth_root_modp();
template void t_upolymodp<unsigned int>::pth_root_modp();
template t_upolymodp<unsigned char> t_upolymodp<unsigned char>::pow_p() const;
template t_upolymodp<unsigned short> t_upolymodp<unsigned short>::pow_p() const;
template t_upolymodp<unsigned int> t_upolymodp<unsigned int>::pow_p() const;

}  // namespace simodp
