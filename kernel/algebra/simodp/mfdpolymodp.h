// Dense multivariate polynomials modulo a word-size prime, the working type of
// the modular multivariate gcd. A polynomial in x0 (outermost) ... x(n-1)
// (innermost, the "last" variable) is stored in two flat arrays: the nodes,
// one per dense sub-polynomial, laid out level by level from the root, and the
// residues (Montgomery form) of all last-variable nodes in node order. The
// level table gives each level's range of nodes directly.
//
// Canonical layout, kept by every operation: the root is node 0; level L
// (1 <= L <= n, level n the root, level 1 the last variable) is the run
// levels[L] = (first node, count), and levels[L - 1].first = first + count;
// the children of the non-zero nodes of a level form one block each, in the
// order of their parents, zero children inside a block included; zero nodes
// have no block. The residues are those of the non-zero last-variable nodes,
// in order, and nothing else; the zero polynomial's residues are [0].
//
// Builders fill scratch arrays (any block order, unreachable entries allowed)
// and hand them to canonicalize, which lays them out again.
#pragma once
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <utility>
#include <vector>
#include "algebra/simodp/modscalar1.h"
#include "algebra/simodp/upolymodp.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "runtime/containers/containers.h"

// Plain heap blocks without an alignment request for the node arrays and the
// scratch arrays. Their sizes follow the degrees of a script's polynomials: a
// block the system refuses (run-time error 436), or whose bytes overflow,
// throws, and the statement fails while the session lives on.
template <class T>
struct t_unalignedzlkallocator {
  typedef T value_type;
  t_unalignedzlkallocator() noexcept = default;
  template <class U>
  t_unalignedzlkallocator(const t_unalignedzlkallocator<U>&) noexcept {}

  T* allocate(size_t n) {
    if (n > max_size()) throw t_zlk_nomemory(SIZE_MAX);
    const size_t bytes = n * sizeof(T);
    void* p = zlk_requestpart(bytes ? bytes : 1, "t_unalignedzlkallocator");
    if (!p) throw t_zlk_nomemory(bytes);
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t) noexcept { free(p); }
  static constexpr size_t max_size() noexcept { return std::numeric_limits<uint64_t>::max() / sizeof(T); }
  void construct(T* p, const T& v) { ::new (static_cast<void*>(p)) T(v); }
  void destroy(T*) noexcept {}
  template <class U>
  bool operator==(const t_unalignedzlkallocator<U>&) const noexcept {
    return true;
  }
};

// The allocator policy of the polynomials: with it the node array and the
// scratch arrays take their storage from t_unalignedzlkallocator.
template <class T>
struct t_mfdpolyallocator_optimized {};

namespace mfpoly {

// One dense node: degrees degmin ... degmax, and the index of the child (inner
// variable) or of the residue (last variable) for degmin, the others after it.
class t_mfdnode {
 public:
  int32_t degmin;
  int32_t degmax;
  uint64_t offset;

  t_mfdnode() : degmin(0), degmax(0), offset(0) {}
  t_mfdnode(int32_t lo, int32_t hi, uint64_t o) : degmin(lo), degmax(hi), offset(o) {}

  void set_zero() {
    degmin = -1;
    degmax = -2;
  }
  int32_t get_degmin() const { return degmin; }
  int32_t get_degmax() const { return degmax; }
  uint64_t get_offset() const { return offset; }
  int32_t get_len() const { return degmax - degmin + 1; }
  bool is_constant_poly() const { return degmin == 0 && degmax == 0; }
  bool is_zero_poly() const { return degmax < degmin; }
  uint64_t get_offset_degree(int32_t d) const { return offset + (uint64_t)(int64_t)(d - degmin); }
  uint64_t get_offset_lcoeff() const { return offset + (uint64_t)(int64_t)(degmax - degmin); }
  // the ranges only: where the blocks lie does not matter
  bool operator==(const t_mfdnode& o) const { return degmin == o.degmin && degmax == o.degmax; }
  bool operator!=(const t_mfdnode& o) const { return !(*this == o); }
};

template <class T>
using t_mfdnodevector = std::vector<T, t_unalignedzlkallocator<T>>;

// The number of variables.
template <class U>
class t_mfrpoly {
 public:
  int32_t nvar;
  t_mfrpoly() : nvar(0) {}
  explicit t_mfrpoly(int32_t n) : nvar(n) {}
  int32_t get_nvar() const { return nvar; }
  void swap(t_mfrpoly& o) { std::swap(nvar, o.nvar); }
};

typedef std::pair<uint64_t, uint64_t> t_mfdlevel;
typedef t_stackvector<t_mfdlevel, 10> t_mfdlevels;

// The node array and the level table.
template <class T, class U, class A>
class t_mfdpoly : public t_mfrpoly<U> {
 public:
  typedef t_mfdnodevector<t_mfdnode> t_nodes;
  using t_mfrpoly<U>::nvar;

  t_mfdlevels levels;
  t_nodes nodes;

  t_mfdpoly() : t_mfrpoly<U>(0), levels(0) {}
  explicit t_mfdpoly(int32_t n) : t_mfrpoly<U>(n), levels((uint64_t)n + 1) { clear_levels(); }
  t_mfdpoly(int32_t n, uint64_t k) : t_mfrpoly<U>(n), levels((uint64_t)n + 1), nodes(k) { clear_levels(); }
  // univariate: one node (lo, hi, 0)
  t_mfdpoly(int32_t n, int32_t lo, int32_t hi) : t_mfrpoly<U>(n), levels(2), nodes(1) {
    levels[0] = t_mfdlevel(1, 0);
    levels[1] = t_mfdlevel(0, 1);
    nodes[0] = t_mfdnode(lo, hi, 0);
  }
  // counts[0] nodes at the root level, counts[i] at level n - i, counts[n]
  // for the end marker
  t_mfdpoly(int32_t n, const t_stackvector<int, 20>& counts, uint64_t k)
      : t_mfrpoly<U>(n), levels((uint64_t)n + 1), nodes(k) {
    levels[n] = t_mfdlevel(0, (uint64_t)counts[0]);
    for (int i = 0; i < n; ++i)
      levels[n - 1 - i] = t_mfdlevel(levels[n - i].first + (uint64_t)counts[i], (uint64_t)counts[i + 1]);
  }
  t_mfdpoly(const t_mfdpoly&) = default;
  t_mfdpoly(t_mfdpoly&& o) noexcept : t_mfrpoly<U>(o.nvar), levels(o.levels), nodes(std::move(o.nodes)) {}
  t_mfdpoly& operator=(const t_mfdpoly&) = default;
  t_mfdpoly& operator=(t_mfdpoly&& o) noexcept {
    swap(o);
    return *this;
  }
  void swap(t_mfdpoly& o) {
    t_mfrpoly<U>::swap(o);
    const t_mfdlevels keep(levels);
    levels = o.levels;
    o.levels = keep;
    nodes.swap(o.nodes);
  }

  const t_mfdnode& get_node(uint64_t i) const { return nodes[i]; }
  t_mfdnode& get_node(uint64_t i) { return nodes[i]; }
  uint64_t get_nodecount() const { return nodes.size(); }
  uint64_t get_locnode(int L) const { return levels[(uint64_t)L].first; }
  uint64_t get_numbernode(int L) const { return levels[(uint64_t)L].second; }
  bool cmpeq_zero_nodes() const { return nodes[0].is_zero_poly(); }

  // The constant chain: node i = (0, 0, i + 1), the last one (0, 0, 0).
  void set_const() {
    nodes.resize((uint64_t)nvar);
    for (int i = 0; i < nvar; ++i) nodes[(uint64_t)i] = t_mfdnode(0, 0, i + 1 < nvar ? (uint64_t)i + 1 : 0);
    for (int L = 1; L <= nvar; ++L) levels[(uint64_t)L] = t_mfdlevel((uint64_t)(nvar - L), 1);
    levels[0] = t_mfdlevel((uint64_t)nvar, 0);
  }
  void reserve_node(uint64_t k) { nodes.resize(k); }

  // Lays out the scratch form (N, R) again into this polynomial, which has as
  // many nodes as N; the residues go to out, which holds as many as R.
  // Returns the number of residues written.
  template <class NV, class RV>
  uint64_t canonicalize(int n, const NV& N, const RV& R, T* out) {
    nodes[0] = N[0];
    levels[(uint64_t)n] = t_mfdlevel(0, 1);
    for (int L = n - 1; L >= 1; --L) {
      const uint64_t first = levels[(uint64_t)L + 1].first, count = levels[(uint64_t)L + 1].second;
      uint64_t w = first + count;
      for (uint64_t i = first; i < first + count; ++i) {
        t_mfdnode& x = nodes[i];
        if (x.is_zero_poly()) continue;
        const uint64_t o = x.offset, len = (uint64_t)x.get_len();
        x.offset = w;
        for (uint64_t j = 0; j < len; ++j) nodes[w + j] = N[o + j];
        w += len;
      }
      levels[(uint64_t)L] = t_mfdlevel(first + count, w - (first + count));
    }
    const uint64_t first = levels[1].first, count = levels[1].second;
    uint64_t w = 0;
    for (uint64_t i = first; i < first + count; ++i) {
      t_mfdnode& x = nodes[i];
      if (x.is_zero_poly()) continue;
      const uint64_t o = x.offset, len = (uint64_t)x.get_len();
      x.offset = w;
      for (uint64_t j = 0; j < len; ++j) out[w + j] = R[o + j];
      w += len;
    }
    levels[0] = t_mfdlevel(first + count, 0);
    nodes.resize(first + count);
    return w;
  }

 private:
  void clear_levels() {
    for (auto& l : levels) l = t_mfdlevel(0, 0);
  }
};

}  // namespace mfpoly

namespace simodp {

class t_mfdpolymodp;

// Scratch arrays of the arithmetic.
typedef mfpoly::t_mfdnodevector<mfpoly::t_mfdnode> t_mfdscratchnodes;
typedef mfpoly::t_mfdnodevector<unsigned int> t_mfdscratchcoeffs;

// The polynomial with 32-bit residues: nodes and levels, and the residues with
// the modulus. Both operands of an operation have the same number of
// variables and the same modulus; nothing compares them.
class t_mfdpolymodp
    : public mfpoly::t_mfdpoly<unsigned int, t_upolymodp<unsigned int>, t_mfdpolyallocator_optimized<unsigned int>> {
 public:
  typedef unsigned int T;
  typedef t_modscalar1<T> t_mod;
  typedef t_upolymodp<T> t_upoly;
  typedef mfpoly::t_mfdpoly<T, t_upoly, t_mfdpolyallocator_optimized<T>> t_base;
  typedef mfpoly::t_mfdnode t_node;

  // the residues, degree = their count - 1, and the modulus
  t_upoly coeffs;

  t_mfdpolymodp() {}
  // not yet a polynomial: filled by set_const, set_zero, assignment or directly
  t_mfdpolymodp(int32_t n, const t_mod& m) : t_base(n), coeffs(m) {}
  // k nodes, m residues 0: the form canonicalize fills
  t_mfdpolymodp(int32_t n, const t_mod& mod, uint64_t k, uint64_t m) : t_base(n, k), coeffs((int)m - 1, mod) {}
  // x^shift * u for a univariate u, whose block is taken over
  t_mfdpolymodp(int32_t shift, t_upoly&& u) : t_base(1, shift, shift + u.getdegree()), coeffs(std::move(u)) {}
  // the level table of the counts, k nodes, m residues 0
  t_mfdpolymodp(int32_t n, const t_mod& mod, const t_stackvector<int, 20>& counts, uint64_t k, uint64_t m)
      : t_base(n, counts, k), coeffs((int)m - 1, mod) {}
  t_mfdpolymodp(const t_mfdpolymodp&) = default;
  t_mfdpolymodp(t_mfdpolymodp&& o) noexcept : t_base(std::move(o)), coeffs(std::move(o.coeffs)) {}
  t_mfdpolymodp& operator=(const t_mfdpolymodp&) = default;
  t_mfdpolymodp& operator=(t_mfdpolymodp&& o) noexcept {
    swap(o);
    return *this;
  }
  ~t_mfdpolymodp() = default;
  void swap(t_mfdpolymodp& o) {
    t_base::swap(o);
    coeffs.swap(o.coeffs);
  }

  // State setters.
  void set_const(T c) {
    t_base::set_const();
    const t_mod m = coeffs.getmodp();
    coeffs.init(0);
    coeffs.setmodp(m);
    coeffs.set(0, c);
  }
  void set_zero() {
    set_const(0);
    if (nvar > 0) nodes[0].set_zero();
  }
  void reserve_coeff(int k) { coeffs.init(k); }
  void canonicalize_num() {}

  // Queries.
  t_mod getmodp() const { return coeffs.getmodp(); }
  T get_coeff(uint64_t i) const { return coeffs.coeffs[i]; }
  T get_coeff(const t_node& x, int32_t d) const { return coeffs.coeffs[x.get_offset_degree(d)]; }
  // the number of residues held, which count_term does not look at
  uint64_t get_coeffcount() const { return (uint64_t)(coeffs.getdegree() + 1); }
  // no variables: the single residue is the value
  bool cmpeq_zero() const { return nvar > 0 ? nodes[0].is_zero_poly() : coeffs.cget(0) == 0; }
  int64_t count_term() const;
  T get_lcoeff() const;
  int32_t get_lcoeff_totaldegree() const;
  int32_t degreemax(int a) const;
  void muldiv_lcoeff(T a);
  // same variables, same node ranges in the same order, same residue count
  bool same_structure(const t_mfdpolymodp& b) const;

  // The canonical polynomial of n >= 1 variables of the scratch form (N, R).
  template <class NV, class RV>
  static t_mfdpolymodp canonicalize(int n, const t_mod& m, const NV& N, const RV& R) {
    t_mfdpolymodp r(n, m, N.size(), R.size());
    const uint64_t w = r.t_base::canonicalize(n, N, R, r.coeffs.data());
    r.coeffs.truncate_degreemax((int)w - 1);
    return r;
  }

  // Arithmetic (mfdpolymodp_arith.cpp): operands of the same variables and
  // modulus; the results are canonical and trimmed.
  t_mfdpolymodp operator+(const t_mfdpolymodp& b) const;
  t_mfdpolymodp operator-(const t_mfdpolymodp& b) const;
  t_mfdpolymodp operator*(const t_mfdpolymodp& b) const;
  t_mfdpolymodp operator-() const;
  t_mfdpolymodp operator*(T c) const;
  // In place: equal structures add residue by residue and keep the structure
  // (cancelled residues stay, so the result may be all zeros without being
  // cmpeq_zero); otherwise the two-operand form.
  t_mfdpolymodp& operator+=(const t_mfdpolymodp& b);
  t_mfdpolymodp& operator-=(const t_mfdpolymodp& b);
  t_mfdpolymodp& operator*=(T c);
  void neg();
  template <class F1, class F2>
  t_mfdpolymodp binop_oplinear(const t_mfdpolymodp& b, F1 f1, F2 f2) const;

  // The last variable (mfdpolymodp_lastvar.cpp).
  t_mfdpolymodp evaluate_lastvar(T x) const;
  T evaluate_lastvar(T x, uint64_t g) const;
  t_upoly get_node_lastvar(const t_node& x) const;
  void set_node_lastvar(uint64_t& p, t_node& x, const t_upoly& q);
  t_upoly get_lcoeff_lastvar() const;
  t_mfdpolymodp scalbn_addlastvar(int32_t v) const;
  t_mfdpolymodp scalbn_addbeforevar(int32_t a, int32_t b) const;
  void primitive_cont_lastvar(t_mfdpolymodp& prim, t_upoly& cont) const;
};

// Merges node a of A and node b of B (both non-zero) into node x of N, at
// level (number of variables below the node).
template <class F1, class F2>
void binop_oplinear_rec(t_mfdscratchnodes& N, t_mfdscratchcoeffs& R, const t_mfdpolymodp& A, const t_mfdpolymodp& B,
                        F1 f1, F2 f2, uint64_t x, uint64_t a, uint64_t b, int level);
// Copies the subtree of P's node src into N[x], every residue through f.
template <class F>
void mfd_copytree_fcncoef(t_mfdscratchnodes& N, uint64_t x, t_mfdscratchcoeffs& R, const t_mfdpolymodp& P,
                          uint64_t src, int level, F f);
void mfd_copytree(t_mfdscratchnodes& N, uint64_t x, t_mfdscratchcoeffs& R, const t_mfdpolymodp& P, uint64_t src,
                  int level);

}  // namespace simodp

namespace mfpoly {

// Node x loses the zero entries at its low and high ends (iszero(i) tells
// whether entry i of its block is zero); a node with nothing left is zero.
template <class Z>
void trim_node(t_mfdnode& x, Z iszero) {
  while (x.degmin < x.degmax && iszero(x.offset)) {
    ++x.degmin;
    ++x.offset;
  }
  while (x.degmax >= x.degmin && iszero(x.offset + (uint64_t)(x.degmax - x.degmin))) --x.degmax;
  if (x.degmax < x.degmin) x.set_zero();
}

// N[x] += node ia of A times node ib of B, at level (variables below), with
// acc(d, a, la, b, lb) doing d[i + j] += a[i] b[j] on blocks of residues. The product accumulates in place:
// a node too narrow for a contribution moves to a wider block at the end,
// leaving the old one unreferenced; entries are reached by index only, as the
// arrays grow under the recursion.
template <class P, class NV, class RV, class Acc>
void binop_fma_rec(NV& N, RV& R, const P& A, const P& B, Acc acc, uint64_t x, uint64_t ia, uint64_t ib, int level) {
  const t_mfdnode a = A.nodes[ia], b = B.nodes[ib];
  const int32_t lo = a.degmin + b.degmin, hi = a.degmax + b.degmax;
  auto zeroblock = [&](uint64_t count) -> uint64_t {
    if (level > 0) {
      const uint64_t s = N.size();
      N.resize(s + count);
      for (uint64_t i = s; i < s + count; ++i) N[i].set_zero();
      return s;
    }
    const uint64_t s = R.size();
    R.resize(s + count, 0);
    return s;
  };
  if (N[x].is_zero_poly()) {
    const uint64_t s = zeroblock((uint64_t)(hi - lo + 1));
    N[x] = t_mfdnode(lo, hi, s);
  } else if (lo < N[x].degmin || hi > N[x].degmax) {
    const t_mfdnode old = N[x];
    const int32_t nlo = std::min(lo, old.degmin), nhi = std::max(hi, old.degmax);
    const uint64_t s = zeroblock((uint64_t)(nhi - nlo + 1));
    const uint64_t at = s + (uint64_t)(old.degmin - nlo), olen = (uint64_t)old.get_len();
    for (uint64_t i = 0; i < olen; ++i) {
      if (level > 0)
        N[at + i] = N[old.offset + i];
      else
        R[at + i] = R[old.offset + i];
    }
    N[x] = t_mfdnode(nlo, nhi, s);
  }
  const int64_t base = (int64_t)N[x].offset - N[x].degmin;
  if (level > 0) {
    for (int32_t i = a.degmin; i <= a.degmax; ++i) {
      const uint64_t ca = a.get_offset_degree(i);
      if (A.nodes[ca].is_zero_poly()) continue;
      for (int32_t j = b.degmin; j <= b.degmax; ++j) {
        const uint64_t cb = b.get_offset_degree(j);
        if (B.nodes[cb].is_zero_poly()) continue;
        binop_fma_rec(N, R, A, B, acc, (uint64_t)(base + i + j), ca, cb, level - 1);
      }
    }
    trim_node(N[x], [&N](uint64_t k) { return N[k].is_zero_poly(); });
  } else {
    acc(&R[(uint64_t)(base + a.degmin + b.degmin)], &A.coeffs.cdata()[a.offset], a.get_len(),
        &B.coeffs.cdata()[b.offset], b.get_len());
    trim_node(N[x], [&R](uint64_t k) { return R[k] == 0; });
  }
}

// Node x and every node below it (level: variables below) lose the zero
// entries at their ends, children first; iszero(k) tells whether residue k is
// zero. For sums that cancel only once every contribution is in.
template <class NV, class Z>
void retrim_rec(NV& N, uint64_t x, int level, Z iszero) {
  if (N[x].is_zero_poly()) return;
  if (level > 0) {
    const uint64_t o = N[x].offset, len = (uint64_t)N[x].get_len();
    for (uint64_t i = 0; i < len; ++i) retrim_rec(N, o + i, level - 1, iszero);
    trim_node(N[x], [&N](uint64_t k) { return N[k].is_zero_poly(); });
  } else {
    trim_node(N[x], iszero);
  }
}

// A times B: a zero operand is returned in its own form, two operands without
// variables multiply their residues (acc.scalar), the others accumulate into
// scratch arrays of sums (Acc::t_sum) that finish(N, R) turns into the result.
template <class P, class Acc, class Fin>
P binop_opmul(const P& A, const P& B, Acc acc, Fin finish) {
  if (A.cmpeq_zero()) return A;
  if (B.cmpeq_zero()) return B;
  if (A.nvar == 0 && B.nvar == 0) {
    P r(A);
    r.coeffs.set(0, acc.scalar(A.get_coeff(0), B.get_coeff(0)));
    return r;
  }
  simodp::t_mfdscratchnodes N;
  t_mfdnodevector<typename Acc::t_sum> R;
  N.reserve(std::max(A.nodes.size(), B.nodes.size()));
  N.resize(1);
  N[0].set_zero();
  R.reserve(std::max(A.get_coeffcount(), B.get_coeffcount()));
  binop_fma_rec(N, R, A, B, acc, 0, 0, 0, A.nvar - 1);
  return finish(N, R);
}

}  // namespace mfpoly

namespace simodp {

// Runs body(i) for every i of first ... last, in any order, possibly several
// at once (a parallel loop of the caller's).
typedef void (*t_mfdloop)(int first, int last, const std::function<void(int)>& body);

// Whether G (non-zero, the variables and modulus of A) divides A exactly:
// true with Q = A / G, false when the division leaves a remainder (Q is then
// undefined). With a loop, the updates of the remainder by each term of the
// quotient in the outermost variable, one per coefficient of G, run through
// it.
bool mfdpolymodp_divexact(const t_mfdpolymodp& A, const t_mfdpolymodp& G, t_mfdpolymodp& Q,
                          t_mfdloop loop = nullptr);

// How often the interpolation computed the inverse of a point difference:
// cached[d] for the differences 2 ... 99, uncached for the others.
struct t_newtoninterpol_stats {
  unsigned cached[100] = {};
  unsigned uncached = 0;
};

// The polynomial Q with one more variable y, of degree at most n - 1 in y,
// from its n images Q(..., y = x_i): the points as integers and as residues
// (their Montgomery images), pairwise distinct, in any order. The images are
// overwritten with divided differences.
t_mfdpolymodp mfdpolymodp_newtoninterpol_addlastvar_n(uint64_t n, const uint64_t* points, const unsigned int* residues,
                                                      t_mfdpolymodp* images, t_newtoninterpol_stats* stats);
template <class VP, class VR, class VI>
t_mfdpolymodp mfdpolymodp_newtoninterpol_addlastvar(VP& points, VR& residues, VI& images,
                                                    t_newtoninterpol_stats* stats = nullptr) {
  return mfdpolymodp_newtoninterpol_addlastvar_n(points.size(), points.data(), residues.data(), images.data(), stats);
}

}  // namespace simodp
