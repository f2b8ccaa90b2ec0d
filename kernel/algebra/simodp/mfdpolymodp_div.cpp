// Exact division of dense multivariate polynomials modulo p: long division in
// the outermost variable, whose coefficients (one variable fewer) are divided
// by the divisor's leading one recursively, down to univariate division.
#include "algebra/simodp/mfdpolymodp.h"

namespace simodp {

namespace {

typedef t_mfdpolymodp::T T;
typedef t_mfdpolymodp::t_mod t_mod;
typedef t_mfdpolymodp::t_upoly t_upoly;
using mfpoly::t_mfdnode;

t_mfdpolymodp zero_of(int32_t n, const t_mod& m) {
  t_mfdpolymodp z(n, m);
  z.set_zero();
  return z;
}

// The univariate q as a trimmed polynomial of one variable.
t_mfdpolymodp from_upoly(const t_upoly& q, const t_mod& m) {
  int lo = 0;
  const int d = q.getdegree();
  while (lo <= d && q.cget(lo) == 0) ++lo;
  if (lo > d) return zero_of(1, m);
  t_upoly u(d - lo, m);
  for (int i = lo; i <= d; ++i) u.set(i - lo, q.cget(i));
  return t_mfdpolymodp(lo, std::move(u));
}

// The coefficient of x0^d of P (at least two variables), one variable fewer.
t_mfdpolymodp child_of(const t_mfdpolymodp& P, int32_t d) {
  const t_mfdnode& r = P.get_node(0);
  if (d < r.degmin || d > r.degmax || P.get_node(r.get_offset_degree(d)).is_zero_poly())
    return zero_of(P.get_nvar() - 1, P.getmodp());
  t_mfdscratchnodes N(1);
  t_mfdscratchcoeffs R;
  mfd_copytree(N, 0, R, P, r.get_offset_degree(d), P.get_nvar() - 2);
  return t_mfdpolymodp::canonicalize(P.get_nvar() - 1, P.getmodp(), N, R);
}

// sum of c[k] x0^(lo + k), the c trimmed and c.back() non-zero; zero c at the
// low end are left out, so that the root is trimmed too.
t_mfdpolymodp assemble(int32_t n, const t_mod& m, int32_t lo, const std::vector<t_mfdpolymodp>& c) {
  size_t k0 = 0;
  while (c[k0].cmpeq_zero()) ++k0;
  t_mfdscratchnodes N(1 + c.size() - k0);
  t_mfdscratchcoeffs R;
  N[0] = t_mfdnode(lo + (int32_t)k0, lo + (int32_t)c.size() - 1, 1);
  for (size_t k = k0; k < c.size(); ++k) {
    if (c[k].cmpeq_zero())
      N[1 + k - k0].set_zero();
    else
      mfd_copytree(N, 1 + k - k0, R, c[k], 0, n - 2);
  }
  return t_mfdpolymodp::canonicalize(n, m, N, R);
}

bool divexact_rec(const t_mfdpolymodp& A, const t_mfdpolymodp& G, t_mfdpolymodp& Q, t_mfdloop loop) {
  const t_mod m = A.getmodp();
  const int32_t n = A.get_nvar();
  if (A.cmpeq_zero()) {
    Q = A;
    return true;
  }
  if (n == 0) {
    // G is a non-zero constant
    Q = A;
    Q.coeffs.set(0, modmul(A.get_coeff(0), m.from_ext(modinv(m.to_ext(G.get_coeff(0)), m)), m));
    return true;
  }
  if (n == 1) {
    t_upoly a = A.get_lcoeff_lastvar(), g = G.get_lcoeff_lastvar(), q(m), r(m);
    a.update_degreemax();
    g.update_degreemax();
    a.diveuclid(g, q, r);
    r.update_degreemax();
    if (!r.zero_p()) return false;
    q.update_degreemax();
    Q = from_upoly(q, m);
    return true;
  }
  const t_mfdnode ra = A.get_node(0), rg = G.get_node(0);
  // x0^gmin divides G, so it must divide A; the quotient's range follows
  if (ra.degmin < rg.degmin || ra.degmax - rg.degmax < ra.degmin - rg.degmin) return false;
  const int32_t qlo = ra.degmin - rg.degmin, qhi = ra.degmax - rg.degmax;
  std::vector<t_mfdpolymodp> R((size_t)ra.get_len()), Gj((size_t)rg.get_len()), Qk((size_t)(qhi - qlo + 1));
  for (int32_t i = ra.degmin; i <= ra.degmax; ++i) R[(size_t)(i - ra.degmin)] = child_of(A, i);
  for (int32_t j = rg.degmin; j <= rg.degmax; ++j) Gj[(size_t)(j - rg.degmin)] = child_of(G, j);
  const t_mfdpolymodp& glead = Gj.back();
  for (int32_t k = qhi; k >= qlo; --k) {
    t_mfdpolymodp& t = R[(size_t)(k + rg.degmax - ra.degmin)];
    t_mfdpolymodp& q = Qk[(size_t)(k - qlo)];
    if (t.cmpeq_zero()) {
      q = zero_of(n - 1, m);
      continue;
    }
    if (!divexact_rec(t, glead, q, nullptr)) return false;
    auto update = [&, k](int j) {
      const t_mfdpolymodp& g = Gj[(size_t)(j - rg.degmin)];
      if (g.cmpeq_zero()) return;
      t_mfdpolymodp& r = R[(size_t)(k + j - ra.degmin)];
      r = r - q * g;
    };
    if (loop && rg.degmax - rg.degmin >= 2) {
      loop(rg.degmin, rg.degmax - 1, update);
    } else {
      for (int32_t j = rg.degmin; j < rg.degmax; ++j) update(j);
    }
  }
  // what the leading terms did not reach is the remainder
  for (int32_t i = ra.degmin; i < qlo + rg.degmax; ++i)
    if (!R[(size_t)(i - ra.degmin)].cmpeq_zero()) return false;
  Q = assemble(n, m, qlo, Qk);
  return true;
}

}  // namespace

bool mfdpolymodp_divexact(const t_mfdpolymodp& A, const t_mfdpolymodp& G, t_mfdpolymodp& Q, t_mfdloop loop) {
  if (G.cmpeq_zero()) return false;
  // the long division reads degrees off the nodes: trim both first (a product
  // by 1 rebuilds every node without its zero ends)
  t_mfdpolymodp one(A.get_nvar(), A.getmodp());
  one.set_const(A.getmodp().one());
  return divexact_rec(A * one, G * one, Q, loop);
}

}  // namespace simodp
