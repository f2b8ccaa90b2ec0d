// Euclidean division modulo a prime: the schoolbook loop, and above the
// thresholds the quotient of the reversed polynomials by Newton inversion of
// the reversed divisor as a power series, with truncated products.
#include "algebra/simodp/upolymodp.h"

namespace simodp {

namespace {
// Newton division when both degrees exceed this one; the cached remainder
// keeps a one-coefficient quotient and divisors up to degree 40 on the
// schoolbook loop.
constexpr int newton_threshold = 20;
constexpr int cached_newton_threshold = 40;
}  // namespace

template <class T>
void t_upolymodp<T>::diveuclid(const t_upolymodp& b, t_upolymodp& q, t_upolymodp& r) const {
  if (degree < b.degree) {
    q.modp = modp;
    q.set_zero();
    r = *this;
  } else if (b.degree > newton_threshold && degree > newton_threshold) {
    diveuclid_newton(b, q, r);
  } else {
    diveuclid_naive(b, q, r);
  }
}

template <class T>
void t_upolymodp<T>::diveuclid_naive(const t_upolymodp& b, t_upolymodp& q, t_upolymodp& r) const {
  if (degree < b.degree) {
    q.modp = modp;
    q.set_zero();
    r = *this;
    return;
  }
  const int m = b.degree;
  r = *this;
  q.init(degree - m);
  q.modp = modp;
  const T binv = inverse(b.coeffs[m]);
  for (int i = degree; i >= m; --i) {
    const T c = modmul(r.coeffs[i], binv, modp);
    q.coeffs[i - m] = c;
    if (c == 0) continue;
    T* rr = r.coeffs + (i - m);
    for (int j = 0; j <= m; ++j) rr[j] = modsub(rr[j], modmul(c, b.coeffs[j], modp), modp);
  }
  q.update_degreemax();
  r.truncate_update_degreemax(m > 0 ? m - 1 : 0);
}

template <class T>
void t_upolymodp<T>::mod_inplace_naive(const t_upolymodp& b) {
  if (degree < b.degree) return;
  const int m = b.degree;
  const T binv = inverse(b.coeffs[m]);
  for (int i = degree; i >= m; --i) {
    const T c = modmul(coeffs[i], binv, modp);
    if (c == 0) continue;
    T* rr = coeffs + (i - m);
    for (int j = 0; j <= m; ++j) rr[j] = modsub(rr[j], modmul(c, b.coeffs[j], modp), modp);
  }
  truncate_update_degreemax(m > 0 ? m - 1 : 0);
}

template <class T>
void t_upolymodp<T>::mod_inplace(const t_upolymodp& b) {
  if (degree >= b.degree) mod_inplace_naive(b);
}

template <class T>
void t_upolymodp<T>::mod_inplace(const t_upolymodp& b, t_upolymodp& c) {
  if (degree < b.degree) return;
  if (degree == b.degree || b.degree <= cached_newton_threshold || degree <= cached_newton_threshold) {
    mod_inplace_naive(b);
    return;
  }
  t_upolymodp q(modp), r(modp);
  diveuclid_newton(b, q, r, c);
  swap(r);
}

template <class T>
void t_upolymodp<T>::diveuclid_q(const t_upolymodp& b, t_upolymodp& q) const {
  if (degree < b.degree) {
    q.modp = modp;
    q.set_zero();
  } else
    diveuclid_q_naive(b, q);
}

template <class T>
void t_upolymodp<T>::diveuclid_q_naive(const t_upolymodp& b, t_upolymodp& q) const {
  t_upolymodp r(modp);
  diveuclid(b, q, r);
}

namespace {

// The Newton quotient of a by the monic b, the inverse of b's reversal taken
// from inv(k + 1) for k = deg a - deg b.
template <class T, class Inverse>
void newton_quotient(const t_upolymodp<T>& a, const t_upolymodp<T>& b, t_upolymodp<T>& q, Inverse inv) {
  const int k = a.getdegree() - b.getdegree();
  const t_upolymodp<T> i = inv(k + 1);
  t_upolymodp<T> ar = a.reverse();
  // only the coefficients of x^0..x^k of the reversed dividend matter
  if (ar.getdegree() > k) ar.setdegree(k);
  t_upolymodp<T> t = ar.truncatedmul(i, k + 1);
  if (t.getdegree() > k) t.setdegree(k);
  if (t.getdegree() < k) t.increase_size(k, false);
  q = t.reverse();
}

// The Newton quotient of a by b; inverse(rb, n) gives the inverse of the
// monic divisor's reversal rb to n terms.
template <class T, class Inverse>
void newton_divide(const t_upolymodp<T>& a, const t_upolymodp<T>& b, t_upolymodp<T>& q, Inverse inverse) {
  if (a.degree < b.degree) {
    q.modp = a.modp;
    q.set_zero();
    return;
  }
  if (!b.ismonic()) {
    // the quotient by the monic divisor, of the dividend scaled alike
    const T l = b.coeffs[b.degree];
    t_upolymodp<T> b1 = b, a1 = a;
    b1.divexact(l);
    a1.divexact(l);
    newton_divide(a1, b1, q, inverse);
    return;
  }
  const t_upolymodp<T> rb = b.reverse();
  newton_quotient(a, b, q, [&](int n) { return inverse(rb, n); });
}

}  // namespace

template <class T>
void t_upolymodp<T>::diveuclid_q_newton(const t_upolymodp& b, t_upolymodp& q) const {
  newton_divide(*this, b, q, [](const t_upolymodp& rb, int n) { return rb.inverse_newton(n); });
}

template <class T>
void t_upolymodp<T>::diveuclid_q_newton(const t_upolymodp& b, t_upolymodp& q, t_upolymodp& c) const {
  newton_divide(*this, b, q, [&c](const t_upolymodp& rb, int n) { return rb.inverse_newton(n, c); });
}

template <class T>
void t_upolymodp<T>::diveuclid_newton(const t_upolymodp& b, t_upolymodp& q, t_upolymodp& r) const {
  if (degree < b.degree) {
    q.modp = modp;
    q.set_zero();
    r = *this;
    return;
  }
  diveuclid_q_newton(b, q);
  r = *this - q * b;
}

template <class T>
void t_upolymodp<T>::diveuclid_newton(const t_upolymodp& b, t_upolymodp& q, t_upolymodp& r,
                                      t_upolymodp& c) const {
  if (degree < b.degree) {
    q.modp = modp;
    q.set_zero();
    r = *this;
    return;
  }
  diveuclid_q_newton(b, q, c);
  // the remainder lies below x^deg B: the product is needed only there
  const t_upolymodp t = q.truncatedmul(b, b.degree);
  r = *this - t;
  r.truncate_update_degreemax(b.degree - 1);
}

namespace {

// L >= 1 with 2^L >= n
int doublings(int n) {
  int l = 1;
  while ((1LL << l) < n) ++l;
  return l;
}

// One Newton step at precision n: g = 2g - f g^2 mod x^n. Only the first n
// coefficients of f count; a long f is cut to them first.
template <class T>
void newton_step(const t_upolymodp<T>& f, t_upolymodp<T>& g, int n) {
  const t_upolymodp<T> g2 = g.sqr();
  t_upolymodp<T> t(f.getmodp());
  if (f.getdegree() >= n) {
    t_upolymodp<T> fl(n - 1, f.getmodp(), f.cdata(), 0);
    fl.update_degreemax();
    t = fl.truncatedmul(g2, n);
  } else {
    t = f.truncatedmul(g2, n);
  }
  g = (g + g) - t;
  if (g.getdegree() > n - 1) g.setdegree(n - 1);
}

}  // namespace

template <class T>
t_upolymodp<T> t_upolymodp<T>::inverse_newton(int n) const {
  t_upolymodp g(modp);
  g.set_one();
  const int l = doublings(n);
  for (int j = 1; j <= l; ++j) newton_step(*this, g, 1 << j);
  if (g.degree > n - 1) g.setdegree(n - 1);
  return g;
}

template <class T>
t_upolymodp<T> t_upolymodp<T>::inverse_newton(int n, t_upolymodp& c) const {
  if (c.degree >= n) return t_upolymodp(n - 1, modp, c.coeffs, 0);
  const int l = doublings(n);
  t_upolymodp g(modp);
  if (c.zero_p()) {
    g.set_one();
    for (int j = 1; j <= l; ++j) newton_step(*this, g, 1 << j);
  } else {
    g = c;
    const int cached = c.degree;
    // the steps below the precision the cache holds are skipped
    for (int j = 1; j <= l; ++j)
      if ((1 << j) - 1 >= cached) newton_step(*this, g, 1 << j);
  }
  c = g;
  if (g.degree > n - 1) g.setdegree(n - 1);
  return g;
}

#define SIMODP_DIVISION(T)                                                                               \
  template void t_upolymodp<T>::diveuclid(const t_upolymodp<T>&, t_upolymodp<T>&, t_upolymodp<T>&) const;        \
  template void t_upolymodp<T>::diveuclid_naive(const t_upolymodp<T>&, t_upolymodp<T>&, t_upolymodp<T>&) const;  \
  template void t_upolymodp<T>::diveuclid_newton(const t_upolymodp<T>&, t_upolymodp<T>&, t_upolymodp<T>&) const; \
  template void t_upolymodp<T>::diveuclid_newton(const t_upolymodp<T>&, t_upolymodp<T>&, t_upolymodp<T>&,        \
                                                 t_upolymodp<T>&) const;                                         \
  template void t_upolymodp<T>::diveuclid_q(const t_upolymodp<T>&, t_upolymodp<T>&) const;                        \
  template void t_upolymodp<T>::diveuclid_q_naive(const t_upolymodp<T>&, t_upolymodp<T>&) const;                  \
  template void t_upolymodp<T>::diveuclid_q_newton(const t_upolymodp<T>&, t_upolymodp<T>&) const;                 \
  template void t_upolymodp<T>::diveuclid_q_newton(const t_upolymodp<T>&, t_upolymodp<T>&, t_upolymodp<T>&) const; \
  template t_upolymodp<T> t_upolymodp<T>::inverse_newton(int) const;                                              \
  template t_upolymodp<T> t_upolymodp<T>::inverse_newton(int, t_upolymodp<T>&) const;                             \
  template void t_upolymodp<T>::mod_inplace(const t_upolymodp<T>&);                                               \
  template void t_upolymodp<T>::mod_inplace(const t_upolymodp<T>&, t_upolymodp<T>&);                              \
  template void t_upolymodp<T>::mod_inplace_naive(const t_upolymodp<T>&);

SIMODP_DIVISION(unsigned char)
SIMODP_DIVISION(unsigned short)
SIMODP_DIVISION(unsigned int)

}  // namespace simodp
