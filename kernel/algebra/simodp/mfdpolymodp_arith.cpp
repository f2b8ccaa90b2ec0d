// Sums, differences and products of dense multivariate polynomials modulo p.
// The two operands' trees are walked together level by level into scratch
// arrays, which canonicalize lays out once at the end; entries of the scratch
// node array are always reached by index, as growing it moves its storage.
#include "algebra/simodp/mfdpolymodp.h"

namespace simodp {

namespace {

typedef t_mfdpolymodp::T T;
typedef t_mfdpolymodp::t_mod t_mod;
using mfpoly::t_mfdnode;

struct t_addf1 {
  const t_mod& m;
  T operator()(T a, T b) const { return modadd(a, b, m); }
};
struct t_subf1 {
  const t_mod& m;
  T operator()(T a, T b) const { return modsub(a, b, m); }
};
struct t_keepf {
  T operator()(T b) const { return b; }
};
struct t_negf {
  const t_mod& m;
  T operator()(T b) const { return modnegate(b, m); }
};

}  // namespace

template <class F>
void mfd_copytree_fcncoef(t_mfdscratchnodes& N, uint64_t x, t_mfdscratchcoeffs& R, const t_mfdpolymodp& P,
                          uint64_t src, int level, F f) {
  const t_mfdnode& y = P.nodes[src];
  N[x] = y;
  if (y.is_zero_poly()) return;
  const uint64_t o = y.offset, len = (uint64_t)y.get_len();
  uint64_t s;
  if (level > 0) {
    s = N.size();
    N.resize(s + len);
    for (uint64_t i = 0; i < len; ++i) mfd_copytree_fcncoef(N, s + i, R, P, o + i, level - 1, f);
  } else {
    s = R.size();
    R.resize(s + len);
    for (uint64_t i = 0; i < len; ++i) R[s + i] = f(P.coeffs.cget((int)(o + i)));
  }
  N[x].offset = s;
}

void mfd_copytree(t_mfdscratchnodes& N, uint64_t x, t_mfdscratchcoeffs& R, const t_mfdpolymodp& P, uint64_t src,
                  int level) {
  mfd_copytree_fcncoef(N, x, R, P, src, level, t_keepf());
}

template <class F1, class F2>
void binop_oplinear_rec(t_mfdscratchnodes& N, t_mfdscratchcoeffs& R, const t_mfdpolymodp& A, const t_mfdpolymodp& B,
                        F1 f1, F2 f2, uint64_t x, uint64_t ia, uint64_t ib, int level) {
  const t_mfdnode a = A.nodes[ia], b = B.nodes[ib];
  const int32_t lo = std::min(a.degmin, b.degmin), hi = std::max(a.degmax, b.degmax);
  const uint64_t len = (uint64_t)(hi - lo + 1);
  auto ina = [&](int32_t d) { return d >= a.degmin && d <= a.degmax; };
  auto inb = [&](int32_t d) { return d >= b.degmin && d <= b.degmax; };
  if (level == 0) {
    const uint64_t s = R.size();
    N[x] = t_mfdnode(lo, hi, s);
    R.resize(s + len);
    for (int32_t d = lo; d <= hi; ++d) {
      T& r = R[s + (uint64_t)(d - lo)];
      if (ina(d) && inb(d))
        r = f1(A.get_coeff(a, d), B.get_coeff(b, d));
      else if (ina(d))
        r = A.get_coeff(a, d);
      else if (inb(d))
        r = f2(B.get_coeff(b, d));
      else
        r = 0;
    }
    t_mfdnode& y = N[x];
    while (y.degmin < y.degmax && R[s + (uint64_t)(y.degmin - lo)] == 0) ++y.degmin;
    if (y.degmin != lo)
      for (int32_t d = y.degmin; d <= y.degmax; ++d) R[s + (uint64_t)(d - y.degmin)] = R[s + (uint64_t)(d - lo)];
    const int32_t top = y.degmax;
    while (y.degmax >= y.degmin && R[s + (uint64_t)(y.degmax - y.degmin)] == 0) --y.degmax;
    if (y.degmax != top) {
      if (y.degmax >= y.degmin) {
        R.resize(s + (uint64_t)y.get_len());
      } else {
        y.set_zero();
        R.resize(s);
      }
    }
    return;
  }
  const uint64_t s = N.size();
  N[x] = t_mfdnode(lo, hi, s);
  N.resize(s + len);
  for (int32_t d = lo; d <= hi; ++d) {
    const uint64_t c = s + (uint64_t)(d - lo);
    if (ina(d) && inb(d)) {
      const uint64_t ca = a.get_offset_degree(d), cb = b.get_offset_degree(d);
      const bool za = A.nodes[ca].is_zero_poly(), zb = B.nodes[cb].is_zero_poly();
      if (za && zb)
        N[c].set_zero();
      else if (za)
        mfd_copytree_fcncoef(N, c, R, B, cb, level - 1, f2);
      else if (zb)
        mfd_copytree(N, c, R, A, ca, level - 1);
      else
        binop_oplinear_rec(N, R, A, B, f1, f2, c, ca, cb, level - 1);
    } else if (ina(d)) {
      mfd_copytree(N, c, R, A, a.get_offset_degree(d), level - 1);
    } else if (inb(d)) {
      mfd_copytree_fcncoef(N, c, R, B, b.get_offset_degree(d), level - 1, f2);
    } else {
      N[c].set_zero();
    }
  }
  const int32_t top = N[x].degmax;
  const bool descendants = N.size() > s + len;
  mfpoly::trim_node(N[x], [&N](uint64_t i) { return N[i].is_zero_poly(); });
  if (N[x].degmax == top) return;
  // Zero children cut from the top of the block may be dropped, but only when
  // nothing was appended after the block: beyond it lie blocks of the
  // children, whose own zero ends are still referenced.
  if (!descendants) {
    const uint64_t keep = N[x].is_zero_poly() ? s : N[x].offset + (uint64_t)N[x].get_len();
    while (N.size() > keep && N.back().is_zero_poly()) N.pop_back();
  }
}

template <class F1, class F2>
t_mfdpolymodp t_mfdpolymodp::binop_oplinear(const t_mfdpolymodp& b, F1 f1, F2 f2) const {
  if (nvar == 0 && b.nvar == 0) {
    t_mfdpolymodp r(*this);
    r.coeffs.set(0, f1(coeffs.cget(0), b.coeffs.cget(0)));
    r.canonicalize_num();
    return r;
  }
  t_mfdscratchnodes N;
  t_mfdscratchcoeffs R;
  N.reserve(std::max(nodes.size(), b.nodes.size()));
  N.resize(1);
  R.reserve((uint64_t)std::max(coeffs.getdegree(), b.coeffs.getdegree()) + 1);
  binop_oplinear_rec(N, R, *this, b, f1, f2, 0, 0, 0, nvar - 1);
  return canonicalize(nvar, getmodp(), N, R);
}

t_mfdpolymodp t_mfdpolymodp::operator+(const t_mfdpolymodp& b) const {
  if (cmpeq_zero()) return b;
  if (b.cmpeq_zero()) return *this;
  const t_mod m = getmodp();
  return binop_oplinear(b, t_addf1{m}, t_keepf());
}

t_mfdpolymodp t_mfdpolymodp::operator-(const t_mfdpolymodp& b) const {
  if (cmpeq_zero()) return -b;
  if (b.cmpeq_zero()) return *this;
  const t_mod m = getmodp();
  return binop_oplinear(b, t_subf1{m}, t_negf{m});
}

namespace {

// The products of residues (below p^2) are summed unreduced in 64 bits: the
// primes of the library are below 2^31 (its residues are compared by their
// sign bit), so a sum kept below 2 p^2 by subtracting 2 p^2 takes one more
// product without overflow. Each output is reduced once, when every product
// is in: the sum of Montgomery forms aR bR is R^2 sum ab, whose reduction is
// R sum ab.
struct t_blockmul {
  typedef uint64_t t_sum;
  t_mod m;
  uint64_t twop2;
  explicit t_blockmul(const t_mod& mod) : m(mod), twop2(2 * (uint64_t)mod.getN() * mod.getN()) {}
  // d[i + j] += a[i] b[j] for blocks of la and lb residues
  void operator()(uint64_t* d, const T* a, int la, const T* b, int lb) const {
    for (int i = 0; i < la; ++i) {
      const uint64_t ai = a[i];
      uint64_t* di = d + i;
      for (int j = 0; j < lb; ++j) {
        const uint64_t s = di[j] + ai * b[j];
        di[j] = s >= twop2 ? s - twop2 : s;
      }
    }
  }
  T scalar(T a, T b) const { return modmul(a, b, m); }
  // s < 2 p^2 < p 2^32: one Montgomery reduction leaves a value below 2p
  T reduce(uint64_t s) const {
    const T N = m.getN();
    const T q = (T)s * m.getninv();
    const T r = (T)((s + (uint64_t)q * N) >> 32);
    return r >= N ? r - N : r;
  }
};

}  // namespace

t_mfdpolymodp t_mfdpolymodp::operator*(const t_mfdpolymodp& b) const {
  const t_mod m = getmodp();
  const int n = nvar;
  const t_blockmul acc(m);
  return mfpoly::binop_opmul(*this, b, acc, [&](t_mfdscratchnodes& N, const mfpoly::t_mfdnodevector<uint64_t>& S) {
    t_mfdscratchcoeffs R(S.size());
    for (size_t k = 0; k < S.size(); ++k) R[k] = acc.reduce(S[k]);
    // sums of several products may have cancelled at the ends of a node
    mfpoly::retrim_rec(N, 0, n - 1, [&R](uint64_t k) { return R[k] == 0; });
    return canonicalize(n, m, N, R);
  });
}

t_mfdpolymodp t_mfdpolymodp::operator-() const {
  t_mfdpolymodp r(*this);
  r.neg();
  return r;
}

t_mfdpolymodp t_mfdpolymodp::operator*(T c) const {
  t_mfdpolymodp r(*this);
  r *= c;
  return r;
}

void t_mfdpolymodp::neg() { coeffs.neg(); }

t_mfdpolymodp& t_mfdpolymodp::operator*=(T c) {
  coeffs.mul(c);
  canonicalize_num();
  return *this;
}

t_mfdpolymodp& t_mfdpolymodp::operator+=(const t_mfdpolymodp& b) {
  if (same_structure(b)) {
    const t_mod m = getmodp();
    for (int i = 0; i <= coeffs.getdegree(); ++i) coeffs.set(i, modadd(coeffs.cget(i), b.coeffs.cget(i), m));
    canonicalize_num();
  } else {
    *this = *this + b;
  }
  return *this;
}

t_mfdpolymodp& t_mfdpolymodp::operator-=(const t_mfdpolymodp& b) {
  if (same_structure(b)) {
    const t_mod m = getmodp();
    for (int i = 0; i <= coeffs.getdegree(); ++i) coeffs.set(i, modsub(coeffs.cget(i), b.coeffs.cget(i), m));
    canonicalize_num();
  } else {
    *this = *this - b;
  }
  return *this;
}

}  // namespace simodp
