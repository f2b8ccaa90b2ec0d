// The last variable of dense multivariate polynomials modulo p: evaluation,
// its nodes as univariate polynomials, new variables after or before the
// others, content and primitive part, and Newton interpolation that adds a
// last variable from the images at several points.
#include <algorithm>
#include "algebra/simodp/mfdpolymodp.h"

namespace simodp {

namespace {
typedef t_mfdpolymodp::T T;
typedef t_mfdpolymodp::t_mod t_mod;
using mfpoly::t_mfdnode;
}  // namespace

T t_mfdpolymodp::evaluate_lastvar(T x, uint64_t g) const {
  const t_mfdnode& y = nodes[g];
  if (y.is_zero_poly()) return 0;
  const t_mod m = getmodp();
  T r = get_coeff(y, y.degmax);
  for (int32_t k = y.degmax - 1; k >= y.degmin; --k) r = modadd(modmul(r, x, m), get_coeff(y, k), m);
  if (y.degmin > 0) r = modmul(r, modpow1(x, (uint32_t)y.degmin, m), m);
  return r;
}

// Every level but the last is kept as it is; the last-variable nodes become
// residues, so the level above them becomes the last one.
t_mfdpolymodp t_mfdpolymodp::evaluate_lastvar(T x) const {
  const uint64_t first1 = get_locnode(1), count1 = get_numbernode(1);
  t_mfdpolymodp r(nvar - 1, getmodp());
  r.reserve_node(first1);
  std::copy(nodes.begin(), nodes.begin() + (ptrdiff_t)first1, r.nodes.begin());
  for (int L = 1; L <= nvar; ++L) r.levels[(uint64_t)L - 1] = levels[(uint64_t)L];
  if (nvar >= 2) {
    uint64_t w = 0;
    for (uint64_t i = get_locnode(2); i < get_locnode(2) + get_numbernode(2); ++i) {
      t_mfdnode& y = r.nodes[i];
      if (y.is_zero_poly()) continue;
      y.offset = w;
      w += (uint64_t)y.get_len();
    }
  }
  if (count1 == 0) {
    // the zero polynomial in its arithmetic form: no last-variable node
    r.coeffs.set_zero();
    return r;
  }
  r.reserve_coeff((int)count1 - 1);
  // Each node is the sum of its residues times the powers of x, summed
  // unreduced as the products are (see the products): independent terms
  // instead of Horner's chain of reductions.
  const t_mod m = getmodp();
  int32_t top = 0;
  for (uint64_t i = first1; i < first1 + count1; ++i)
    if (!nodes[i].is_zero_poly()) top = std::max(top, nodes[i].degmax);
  t_stackvector<T, 64> pw((uint64_t)top + 1);
  pw[0] = m.one();
  for (int32_t d = 1; d <= top; ++d) pw[(uint64_t)d] = modmul(pw[(uint64_t)d - 1], x, m);
  const uint64_t twop2 = 2 * (uint64_t)m.getN() * m.getN();
  const T N = m.getN(), ninv = m.getninv();
  const T* c = coeffs.cdata();
  for (uint64_t i = 0; i < count1; ++i) {
    const t_mfdnode& y = nodes[first1 + i];
    if (y.is_zero_poly()) {
      r.coeffs.set((int)i, 0);
      continue;
    }
    const T* a = c + y.offset;
    uint64_t s = 0;
    for (int32_t d = y.degmin; d <= y.degmax; ++d) {
      s += (uint64_t)a[d - y.degmin] * pw[(uint64_t)d];
      s = s >= twop2 ? s - twop2 : s;
    }
    const T q = (T)s * ninv;
    const T v = (T)((s + (uint64_t)q * N) >> 32);
    r.coeffs.set((int)i, v >= N ? v - N : v);
  }
  return r;
}

t_mfdpolymodp::t_upoly t_mfdpolymodp::get_node_lastvar(const t_node& x) const {
  if (x.is_zero_poly()) {
    t_upoly z(getmodp());
    z.set_zero();
    return z;
  }
  return t_upoly(x.degmax, getmodp(), coeffs.cdata() + x.offset, x.degmin);
}

void t_mfdpolymodp::set_node_lastvar(uint64_t& p, t_node& x, const t_upoly& q) {
  const int d = q.getdegree();
  int i0 = 0;
  while (i0 < d && q.cget(i0) == 0) ++i0;
  for (int i = i0; i <= d; ++i) coeffs.set((int)p + i - i0, q.cget(i));
  x = t_node(i0, d, p);
  p += (uint64_t)(d - i0 + 1);
}

t_mfdpolymodp::t_upoly t_mfdpolymodp::get_lcoeff_lastvar() const {
  uint64_t i = 0;
  for (int k = 0; k + 1 < nvar; ++k) i = nodes[i].get_offset_lcoeff();
  return get_node_lastvar(nodes[i]);
}

t_mfdpolymodp t_mfdpolymodp::scalbn_addlastvar(int32_t v) const {
  const int64_t t = count_term();
  if (nvar == 0) {
    // a constant c becomes c y^v
    if (t == 0) {
      t_mfdpolymodp z(1, getmodp());
      z.set_zero();
      return z;
    }
    t_upoly u(0, getmodp());
    u.set(0, coeffs.cget(0));
    t_mfdpolymodp r(0, std::move(u));
    r.nodes[0] = t_node(v, v, 0);
    return r;
  }
  const uint64_t first1 = get_locnode(1), count1 = get_numbernode(1);
  uint64_t S = 0;
  for (uint64_t i = first1; i < first1 + count1; ++i)
    if (!nodes[i].is_zero_poly()) S += (uint64_t)nodes[i].get_len();
  t_stackvector<int, 20> counts((uint64_t)nvar + 2);
  for (int j = 0; j < nvar; ++j) counts[(uint64_t)j] = (int)get_numbernode(nvar - j);
  counts[(uint64_t)nvar] = (int)S;
  counts[(uint64_t)nvar + 1] = 0;
  t_mfdpolymodp r(nvar + 1, getmodp(), counts, nodes.size() + S, (uint64_t)t);
  std::copy(nodes.begin(), nodes.end(), r.nodes.begin());
  uint64_t w = r.get_locnode(1), k = 0;
  for (uint64_t i = first1; i < first1 + count1; ++i) {
    t_node& y = r.nodes[i];
    if (y.is_zero_poly()) continue;
    const uint64_t len = (uint64_t)y.get_len();
    for (uint64_t l = 0; l < len; ++l) {
      const T c = coeffs.cget((int)(y.offset + l));
      if (c != 0) {
        r.coeffs.set((int)k, c);
        r.nodes[w + l] = t_node(v, v, k++);
      } else {
        r.nodes[w + l].set_zero();
      }
    }
    y.offset = w;
    w += len;
  }
  // no residue left (a zero polynomial): the residues are [0]
  if (t == 0) r.coeffs.set_zero();
  return r;
}

t_mfdpolymodp t_mfdpolymodp::scalbn_addbeforevar(int32_t a, int32_t b) const {
  t_stackvector<int, 20> counts((uint64_t)(a + nvar) + 1);
  for (int j = 0; j < a; ++j) counts[(uint64_t)j] = 1;
  for (int j = 0; j < nvar; ++j) counts[(uint64_t)(a + j)] = (int)get_numbernode(nvar - j);
  counts[(uint64_t)(a + nvar)] = 0;
  t_mfdpolymodp r(a + nvar, getmodp(), counts, nodes.size() + (uint64_t)a, get_coeffcount());
  for (int k = 0; k < a; ++k) r.nodes[(uint64_t)k] = t_node(b, b, (uint64_t)k + 1);
  // without variables the chain ends in the single residue
  if (nvar == 0 && a > 0) r.nodes[(uint64_t)a - 1].offset = 0;
  const uint64_t inner = nvar > 0 ? get_locnode(1) : 0;
  for (uint64_t i = 0; i < nodes.size(); ++i) {
    t_node y = nodes[i];
    if (i < inner) y.offset += (uint64_t)a;
    r.nodes[(uint64_t)a + i] = y;
  }
  r.coeffs.copyfrom(coeffs);
  return r;
}

// The content is the gcd of the last-variable nodes, stopped as soon as it is
// a constant. Nodes are read with their top zeros dropped, and nodes that are
// all zeros are skipped: they do not change a gcd, and a zero taken as the
// first content would make every content constant.
void t_mfdpolymodp::primitive_cont_lastvar(t_mfdpolymodp& prim, t_upoly& cont) const {
  const uint64_t first1 = get_locnode(1), count1 = get_numbernode(1);
  const t_mod m = getmodp();
  bool constant = false, started = false;
  for (uint64_t i = first1; i < first1 + count1; ++i)
    if (nodes[i].is_constant_poly()) constant = true;
  for (uint64_t i = first1; i < first1 + count1 && !constant; ++i) {
    if (nodes[i].is_zero_poly()) continue;
    t_upoly q = get_node_lastvar(nodes[i]);
    q.update_degreemax();
    if (q.zero_p()) continue;
    if (!started) {
      cont = std::move(q);
      started = true;
    } else {
      cont = cont.gcd(q);
    }
    if (cont.getdegree() == 0) constant = true;
  }
  prim = *this;
  if (constant || !started) {
    cont.setmodp(m);
    cont.set_one();
    return;
  }
  uint64_t p = 0;
  for (uint64_t i = first1; i < first1 + count1; ++i) {
    t_node& y = prim.nodes[i];
    if (y.is_zero_poly()) continue;
    t_upoly q = prim.get_node_lastvar(y);
    q.update_degreemax();
    t_upoly quo(m);
    if (q.zero_p())
      quo = q;
    else
      q.diveuclid_q(cont, quo);
    prim.set_node_lastvar(p, y, quo);
  }
  prim.coeffs.truncate_degreemax((int)p - 1);
}

namespace {

// The inverse of the difference of two residue points.
T inverse_difference(T a, T b, const t_mod& m) {
  return m.from_ext(modinv(m.to_ext(modsub(a, b, m)), m));
}

}  // namespace

t_mfdpolymodp mfdpolymodp_newtoninterpol_addlastvar_n(uint64_t n, const uint64_t* points, const unsigned int* residues,
                                                      t_mfdpolymodp* images, t_newtoninterpol_stats* stats) {
  const t_mod m = images[0].getmodp();
  t_stackvector<T, 100> cache(100);
  for (T& c : cache) c = 0;
  // divided differences, in place; c[i] is image 0 after pass i
  t_stackvector<t_mfdpolymodp, 20> c(n);
  c[0] = images[0];
  for (uint64_t i = 1; i < n; ++i) {
    for (uint64_t l = 0; l + i < n; ++l) {
      images[l] -= images[l + 1];
      images[l].neg();
      const uint64_t d = points[l + i] - points[l];
      if (d == 1) continue;
      T inv;
      if (d > 99) {
        inv = inverse_difference(residues[l + i], residues[l], m);
        if (stats) ++stats->uncached;
      } else {
        if (cache[d] == 0) {
          cache[d] = inverse_difference(residues[l + i], residues[l], m);
          if (stats) ++stats->cached[d];
        }
        inv = cache[d];
      }
      images[l] *= inv;
    }
    c[i] = images[0];
  }
  // Horner on the Newton form: b = sum b_k y^k, multiplied by (y - x_m) and
  // added c_m, from m = n - 2 down
  const int32_t nv = images[0].get_nvar();
  t_stackvector<t_mfdpolymodp, 20> b(n);
  for (uint64_t k = 0; k < n; ++k) {
    b[k] = t_mfdpolymodp(nv, m);
    b[k].set_zero();
  }
  b[0] = c[n - 1];
  for (uint64_t mm = n - 1; mm-- > 0;) {
    for (uint64_t k = n - mm - 1; k-- > 0;) b[k + 1].swap(b[k]);
    b[0].set_zero();
    const T s = modnegate(residues[mm], m);
    for (uint64_t k = 0; k + 1 < n - mm; ++k) b[k] += b[k + 1] * s;
    b[0] += c[mm];
  }
  t_mfdpolymodp r = b[0].scalbn_addlastvar(0);
  for (uint64_t j = 1; j < n; ++j) r += b[j].scalbn_addlastvar((int32_t)j);
  return r;
}

}  // namespace simodp
