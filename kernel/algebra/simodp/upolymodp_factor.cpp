// Factorization modulo an odd prime: square-free parts, distinct-degree parts
// by Frobenius powers x^(p^i) mod h, and the Cantor-Zassenhaus equal-degree
// split with the exponent (p^d - 1)/2. Every power of a polynomial is taken
// by squaring and multiplying modulo h, so memory stays linear in deg h
// whatever the size of p: a dense x^p would need p coefficients. Built with
// FLINT, its distinct-degree and equal-degree stages give the same parts and
// factors, in the same order, at larger degrees.
#include <gmp.h>
#include <algorithm>
#include <memory>
#include <vector>
#include "algebra/simodp/upolymodp.h"
#include "numbers/libs/libs.h"
#ifdef ZELK_HAVE_FLINT
#include <flint/nmod_poly.h>
#include <flint/nmod_poly_factor.h>
#endif
#include "numbers/common/common.h"

namespace simodp {

template <class P>
P compute_x_mod_h(const P& h) {
  P x(1, h.getmodp());
  x.set(1, h.getmodp().one());
  x.mod_inplace(h);
  return x;
}

template <class P>
P compute_bp_mod_h(const P& b, const __mpz_struct* e, const P& h, P& c) {
  if (mpz_cmp_ui(e, 1) == 0) return b;
  P acc(b.getmodp());
  acc.set_one();
  P base = b;
  mpz_t k;
  mpz_init_set(k, e);
  while (mpz_sgn(k) != 0) {
    if (mpz_odd_p(k)) {
      acc = acc * base;
      acc.mod_inplace(h, c);
    }
    mpz_fdiv_q_2exp(k, k, 1);
    if (mpz_sgn(k) != 0) {
      base = base.sqr();
      base.mod_inplace(h, c);
    }
  }
  mpz_clear(k);
  return acc;
}

template <class P>
P compute_bp_mod_h(const P& b, const P& h, P& c) {
  mpz_t p;
  mpz_init_set_ui(p, (unsigned long)b.getmodp().getN());
  P r = compute_bp_mod_h(b, p, h, c);
  mpz_clear(p);
  return r;
}

template <class P>
P compute_xp_mod_h_small(int n, const P& h) {
  if (n < h.getdegree()) {
    P r(n, h.getmodp());
    r.set(n, h.getmodp().one());
    return r;
  }
  P c(0, h.getmodp());
  mpz_t e;
  mpz_init_set_ui(e, (unsigned long)n);
  P r = compute_bp_mod_h(compute_x_mod_h(h), e, h, c);
  mpz_clear(e);
  return r;
}

template <class P>
P compute_xpv_sub_x_mod_h(P& v, const P& xh, const P& h, P& c, bool& first) {
  if (first) {
    v = compute_bp_mod_h(compute_x_mod_h(h), h, c);
    first = false;
  } else {
    v = compute_bp_mod_h(v, h, c);
  }
  P r = v - xh;
  r.mod_inplace(h, c);
  return r;
}

template <class T>
t_upolymodp<T> t_upolymodp<T>::rand_dense_upolymodp(int n, T p) {
  t_mod m;
  m.setN(p);
  t_upolymodp r(n, m);
  for (int i = 0; i <= n; ++i) r.coeffs[i] = (T)zlk_random((int)p - 1);
  r.update_degreemax();
  if (r.zero_p()) r.coeffs[0] = 1;
  return r;
}

namespace {

template <class T>
t_upolymodp<T> quotient(const t_upolymodp<T>& a, const t_upolymodp<T>& b) {
  t_upolymodp<T> q(a.getmodp());
  a.diveuclid_q(b, q);
  return q;
}

template <class T>
void make_one_if_constant(t_upolymodp<T>& a) {
  if (a.getdegree() == 0) a.set_from_ext(0, 1);
}

// The entries of a recursion on a p-th root, its neutral 1 left out, in
// front of l with their multiplicities times p.
template <class T>
void merge_root(std::list<t_upolymodp<T>>& l, std::list<int>& m, std::list<t_upolymodp<T>>& lr,
                std::list<int>& mr, int p) {
  auto mi = mr.begin();
  for (auto it = lr.begin(); it != lr.end(); ++it, ++mi) {
    if (it->one_p()) continue;
    l.push_front(std::move(*it));
    m.push_front(p * *mi);
  }
}

}  // namespace

template <class T>
void t_upolymodp<T>::factor_sff(std::list<t_upolymodp>& l, std::list<int>& mult) const {
  t_upolymodp f = *this;
  t_upolymodp one(modp);
  one.set_one();
  l.push_front(one);
  mult.push_front(1);
  if (f.degree <= 0) {
    // a constant is its own square-free part
    if (!f.zero_p() && !f.one_p()) {
      l.push_front(f);
      mult.push_front(1);
    }
    return;
  }
  const int p = (int)modp.getN();
  const t_upolymodp g = f.deriv_modp();
  std::list<t_upolymodp> lr;
  std::list<int> mr;
  if (!g.zero_p()) {
    t_upolymodp c = f.gcd(g);
    make_one_if_constant(c);
    t_upolymodp w = quotient(f, c);
    int e = 1;
    while (!w.one_p()) {
      t_upolymodp y = w.gcd(c);
      make_one_if_constant(y);
      t_upolymodp z = quotient(w, y);
      if (!z.one_p()) {
        l.push_front(z);
        mult.push_front(e);
      }
      ++e;
      w.swap(y);
      c = quotient(c, w);
    }
    if (!c.one_p()) {
      c.pth_root_modp();
      c.factor_sff(lr, mr);
      merge_root(l, mult, lr, mr, p);
    }
  } else {
    f.pth_root_modp();
    f.factor_sff(lr, mr);
    merge_root(l, mult, lr, mr, p);
  }
}

namespace {

// The Frobenius map v -> v^p modulo h0 as n = deg h0 rows, row i being
// x^(i p) mod h0: each later power is then n^2 products instead of log p
// products modulo h. Its n^2 residues are kept only while they stay small.
// For a divisor h of h0, the image modulo h0 reduced modulo h is v^p mod h.
template <class T>
class t_frobenius {
 public:
  static constexpr size_t most_bytes = 32u << 20;

  // xp = x^p mod h0, c the cache of divisions by h0
  t_frobenius(const t_upolymodp<T>& h0, const t_upolymodp<T>& xp, t_upolymodp<T>& c) : m_n(h0.getdegree()) {
    if (m_n < 2 || (size_t)m_n * (size_t)m_n * sizeof(T) > most_bytes) {
      m_n = 0;
      return;
    }
    m_rows.assign((size_t)m_n * (size_t)m_n, 0);
    m_rows[0] = h0.getmodp().one();
    t_upolymodp<T> r = xp;
    for (int i = 1; i < m_n; ++i) {
      for (int j = 0; j <= r.getdegree(); ++j) m_rows[(size_t)i * m_n + j] = r.get(j);
      if (i + 1 < m_n) {
        r = r * xp;
        r.mod_inplace(h0, c);
      }
    }
  }
  bool ready() const { return m_n > 0; }
  // v^p mod h, v of degree below deg h0
  t_upolymodp<T> apply(const t_upolymodp<T>& v, const t_upolymodp<T>& h, t_upolymodp<T>& c) const {
    const t_modscalar1<T> m = v.getmodp();
    t_upolymodp<T> w(m_n - 1, m);
    T* out = w.data();
    for (int i = 0; i <= v.getdegree(); ++i) {
      const T a = v.get(i);
      if (a == 0) continue;
      const T* row = m_rows.data() + (size_t)i * m_n;
      for (int j = 0; j < m_n; ++j) out[j] = modadd(out[j], modmul(a, row[j], m), m);
    }
    w.update_degreemax();
    w.mod_inplace(h, c);
    return w;
  }

 private:
  int m_n;
  std::vector<T> m_rows;
};

}  // namespace

#ifdef ZELK_HAVE_FLINT
namespace {

// FLINT's stages pay for their conversions from this degree on.
constexpr int flint_factor_degree = 16;

template <class T>
void to_nmod(nmod_poly_t r, const t_upolymodp<T>& a) {
  nmod_poly_init2(r, (mp_limb_t)a.getmodp().getN(), a.getdegree() + 1);
  for (int i = 0; i <= a.getdegree(); ++i) nmod_poly_set_coeff_ui(r, i, a.get_to_ext(i));
}
template <class T>
t_upolymodp<T> from_nmod(const nmod_poly_t f, const t_modscalar1<T>& m) {
  const int d = (int)nmod_poly_degree(f);
  t_upolymodp<T> r(d, m);
  for (int i = 0; i <= d; ++i) r.data()[i] = m.from_ext((T)nmod_poly_get_coeff_ui(f, i));
  return r;
}
template <class T>
t_upolymodp<T> monic(const t_upolymodp<T>& a) {
  t_upolymodp<T> r = a;
  if (!r.ismonic()) r.divexact(r.get_lcoeff());
  return r;
}

// The monic form of a polynomial in FLINT's form, with the list its factor
// stages fill; both released at the end of the scope.
struct t_nmodfactors {
  nmod_poly_t f;
  nmod_poly_factor_t res;
  template <class T>
  explicit t_nmodfactors(const t_upolymodp<T>& a) {
    zlk_flint_mark_thread();
    to_nmod(f, monic(a));
    nmod_poly_factor_init(res);
  }
  ~t_nmodfactors() {
    nmod_poly_factor_clear(res);
    nmod_poly_clear(f);
  }
  t_nmodfactors(const t_nmodfactors&) = delete;
  t_nmodfactors& operator=(const t_nmodfactors&) = delete;
};

}  // namespace
#endif

template <class T>
void t_upolymodp<T>::factor_dff(std::list<t_upolymodp>& l, std::list<int>& d, bool own) const {
#ifdef ZELK_HAVE_FLINT
  if (!own && degree >= flint_factor_degree && zlk_flint_ready()) {
    // FLINT's parts of each degree, given to the lists as the loop below
    // finds them: a part of degree i while twice i is at most the degree
    // left, the rest at the end times the leading coefficient; a part that
    // is all that is left is the loop's gcd with zero, which keeps the
    // leading coefficient
    t_nmodfactors nf(*this);
    std::vector<slong> degs((size_t)degree + 1);
    slong* dp = degs.data();
    nmod_poly_factor_distinct_deg(nf.res, nf.f, &dp);
    std::vector<slong> order((size_t)nf.res->num);
    for (slong k = 0; k < nf.res->num; ++k) order[(size_t)k] = k;
    std::stable_sort(order.begin(), order.end(), [&](slong a, slong b) { return degs[(size_t)a] < degs[(size_t)b]; });
    int left = degree;
    t_upolymodp rest(0, modp);
    rest.coeffs[0] = coeffs[degree];
    bool stopped = false;
    for (slong k : order) {
      const int i = (int)degs[(size_t)k];
      t_upolymodp g = from_nmod(nf.res->p + k, modp);
      if (g.degree <= 0) continue;
      if (!stopped && left >= 2 * i) {
        left -= g.degree;
        if (left == 0) {
          g = g * rest;
          rest.set_one();
        }
        l.push_front(std::move(g));
        d.push_front(i);
      } else {
        stopped = true;
        rest = rest * g;
      }
    }
    if (!rest.one_p()) {
      d.push_front(rest.degree);
      l.push_front(std::move(rest));
    }
    return;
  }
#endif
  t_upolymodp h = *this;
  int i = 1;
  t_upolymodp v(modp);
  const t_upolymodp xh = compute_x_mod_h(h);
  t_upolymodp c(0, modp);
  bool first = true;
  std::unique_ptr<t_frobenius<T>> frobenius;
  while (h.degree >= 2 * i) {
    t_upolymodp b(modp);
    if (frobenius) {
      v = frobenius->apply(v, h, c);
      b = v - xh;
      b.mod_inplace(h, c);
    } else {
      b = compute_xpv_sub_x_mod_h(v, xh, h, c, first);
      // v = x^p mod h: the map for the later steps, while h is whole
      if (i == 1 && h.degree >= 4) {
        frobenius = std::make_unique<t_frobenius<T>>(h, v, c);
        if (!frobenius->ready()) frobenius.reset();
      }
    }
    t_upolymodp g = b.gcd(h);
    if (!g.one_p() && g.degree > 0) {
      h = quotient(h, g);
      l.push_front(std::move(g));
      d.push_front(i);
      c.set_zero();
    }
    ++i;
  }
  if (!h.one_p()) {
    d.push_front(h.degree);
    l.push_front(std::move(h));
  }
}

namespace {

// The draws decide the order of a block and which factor takes the leading
// coefficient: one order whatever was drawn, so that a script prints the
// same factors in the same order on every run.
template <class T>
void canonical_block(std::list<t_upolymodp<T>>& result, T lc, const t_modscalar1<T>& m) {
  for (t_upolymodp<T>& f : result)
    if (!f.ismonic()) f.divexact(f.get_lcoeff());
  result.sort([](const t_upolymodp<T>& a, const t_upolymodp<T>& b) {
    for (int i = a.getdegree(); i >= 0; --i) {
      const T x = a.get_to_ext(i), y = b.get_to_ext(i);
      if (x != y) return x < y;
    }
    return false;
  });
  if (lc != m.one()) result.front().mul(lc);
}

}  // namespace

template <class T>
std::list<t_upolymodp<T>> t_upolymodp<T>::factor_eff_geddes(int d, bool own) const {
  std::list<t_upolymodp> result;
  result.push_back(*this);
  // a part of degree 0 has nothing to split (and no degree to divide)
  if (d <= 0) return result;
  const int r = degree / d;
  if (r <= 1) return result;
#ifdef ZELK_HAVE_FLINT
  if (!own && degree >= flint_factor_degree && zlk_flint_ready()) {
    t_nmodfactors nf(*this);
    nmod_poly_factor_equal_deg(nf.res, nf.f, d);
    result.clear();
    for (slong k = 0; k < nf.res->num; ++k) result.push_back(from_nmod(nf.res->p + k, modp));
    canonical_block(result, coeffs[degree], modp);
    return result;
  }
#endif
  const T p = modp.getN();
  const t_upolymodp h = *this;
  t_upolymodp c(0, modp);
  mpz_t m;
  mpz_init(m);
  mpz_ui_pow_ui(m, (unsigned long)p, (unsigned long)d);
  mpz_sub_ui(m, m, 1);
  mpz_fdiv_q_2exp(m, m, 1);
  while ((int)result.size() < r) {
    t_upolymodp a = rand_dense_upolymodp(2 * d - 1, p);
    a = compute_bp_mod_h(a, m, h, c);
    a.coeffs[0] = modsub(a.coeffs[0], modp.one(), modp);
    const t_upolymodp g = h.gcd(a);
    if (!g.one_p() && g.degree > 0 && g != h) {
      const t_upolymodp q = quotient(h, g);
      std::list<t_upolymodp> split = g.factor_eff_geddes(d);
      split.splice(split.end(), q.factor_eff_geddes(d));
      result.swap(split);
    }
  }
  mpz_clear(m);
  canonical_block(result, h.coeffs[h.degree], modp);
  return result;
}

template <class T>
void t_upolymodp<T>::factor(std::list<t_upolymodp>& l, std::list<int>& mult, bool own) const {
  // a constant or zero operand has no factor
  if (degree <= 0) return;
  std::list<t_upolymodp> s;
  std::list<int> ms;
  factor_sff(s, ms);
  auto mi = ms.begin();
  for (auto si = s.begin(); si != s.end(); ++si, ++mi) {
    const int e = *mi;
    if (si->degree == 0) {
      // the leading coefficient of an operand without a simple factor: a
      // factor of degree 0, kept away from the stages that divide by degrees
      if (!si->one_p()) {
        l.push_front(*si);
        mult.push_front(e);
      }
      continue;
    }
    std::list<t_upolymodp> dl;
    std::list<int> dd;
    si->factor_dff(dl, dd, own);
    auto di = dd.begin();
    for (auto ti = dl.begin(); ti != dl.end(); ++ti, ++di) {
      std::list<t_upolymodp> ef = ti->factor_eff_geddes(*di, own);
      for (size_t k = 0; k < ef.size(); ++k) mult.push_front(e);
      l.splice(l.begin(), ef);
    }
  }
}

#define SIMODP_FACTOR(T)                                                                                        \
  template t_upolymodp<T> t_upolymodp<T>::rand_dense_upolymodp(int, T);                                        \
  template void t_upolymodp<T>::factor_sff(std::list<t_upolymodp<T>>&, std::list<int>&) const;                 \
  template void t_upolymodp<T>::factor_dff(std::list<t_upolymodp<T>>&, std::list<int>&, bool) const;           \
  template std::list<t_upolymodp<T>> t_upolymodp<T>::factor_eff_geddes(int, bool) const;                       \
  template void t_upolymodp<T>::factor(std::list<t_upolymodp<T>>&, std::list<int>&, bool) const;               \
  template t_upolymodp<T> compute_x_mod_h(const t_upolymodp<T>&);                                               \
  template t_upolymodp<T> compute_xp_mod_h_small(int, const t_upolymodp<T>&);                                   \
  template t_upolymodp<T> compute_bp_mod_h(const t_upolymodp<T>&, const t_upolymodp<T>&, t_upolymodp<T>&);      \
  template t_upolymodp<T> compute_bp_mod_h(const t_upolymodp<T>&, const __mpz_struct*, const t_upolymodp<T>&,   \
                                           t_upolymodp<T>&);                                                    \
  template t_upolymodp<T> compute_xpv_sub_x_mod_h(t_upolymodp<T>&, const t_upolymodp<T>&, const t_upolymodp<T>&, \
                                                  t_upolymodp<T>&, bool&);

SIMODP_FACTOR(unsigned char)
SIMODP_FACTOR(unsigned short)
SIMODP_FACTOR(unsigned int)

}  // namespace simodp
