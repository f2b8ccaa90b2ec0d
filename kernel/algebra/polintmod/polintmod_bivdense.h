// The lifting and the recombination of the factorization in two variables
// over Z/pZ on dense arrays: a polynomial in x whose coefficients are
// polynomials in y cut after K terms, residues as plain integers 0 .. p-1
// (p below 2^30), held in 32 bits. Every operation
// computes modulo y^K and divides by monic polynomials in x without leaving
// that ring, so that no step grows the degrees in y: the series form of the
// same steps divides without truncation and spends its time there.
//
// The values come from and go back to POLPFF values at the edges; the lifted
// factors, the roots and the inverses shown in the trace are those of the
// series form (the lifting is unique for monic coprime factors).
#pragma once
#include <cstdint>
#include <vector>
#include "algebra/polintmod/polintmod.h"

class t_variable;

namespace bivdense {

// c[i*K + j] is the coefficient of x^i y^j; nx = -1 for an empty value.
struct t_bpol {
  int nx = -1;
  int K = 0;
  std::vector<uint32_t> c;
  t_bpol() = default;
  t_bpol(int nx_, int K_) : nx(nx_), K(K_), c((size_t)(nx_ + 1) * (size_t)K_, 0) {}
  uint32_t* row(int i) { return c.data() + (size_t)i * (size_t)K; }
  const uint32_t* row(int i) const { return c.data() + (size_t)i * (size_t)K; }
  // the highest power of y with a non-zero coefficient, -1 for zero
  int degy() const;
  // the top rows that are zero removed (nx = 0 is kept for zero)
  void normalize();
  bool operator==(const t_bpol& o) const { return nx == o.nx && K == o.K && c == o.c; }
};

// The same value cut or padded to K terms in y.
t_bpol cut(const t_bpol& a, int K);
t_bpol mul(const t_bpol& a, const t_bpol& b, uint64_t p);
void add_to(t_bpol& a, const t_bpol& b, uint64_t p);
void sub_from(t_bpol& a, const t_bpol& b, uint64_t p);
// a = q*h + r with deg_x r < deg_x h, h monic in x: all modulo y^K.
void divrem_monic(const t_bpol& a, const t_bpol& h, t_bpol& q, t_bpol& r, uint64_t p);
// One quadratic Hensel step modulo y^K (the precision of f): from f = g*h and
// s*g + t*h = 1 modulo y^k, k = K/2 rounded up, h monic, both hold modulo y^K
// afterwards.
void hensel_step(const t_bpol& f, t_bpol& g, t_bpol& h, t_bpol& s, t_bpol& t, uint64_t p);

// The factor tree as in the series form: a heap of 2r - 1 nodes, the
// cofactors of the children of node k at 2k + 1 and 2k + 2.
struct t_tree {
  std::vector<t_bpol> node;
  std::vector<t_bpol> cofactor;
  int size() const { return (int)node.size(); }
  int leaf(int j) const { return size() - 1 - j; }
};
// A Hensel step at every inner node at the root's precision: in index order,
// or level by level with the nodes of a level side by side.
void lift_tree_seq(t_tree& tree, uint64_t p);
void lift_tree_par(t_tree& tree, uint64_t p);

// ---- the edges ----
// a as a dense value with every power of y it has; false for a kind other
// than residues and series in x and y, or a negative power.
template <class M>
bool from_polintmod(const t_idpolintmod<M>& a, t_variable* x, t_variable* y, t_bpol& out);
// The value of a over x and y in the representation kind (dense or sparse
// series), in normal form.
template <class M>
t_idpolintmod<M> to_polintmod(const t_bpol& a, t_variable* x, t_variable* y, int kind, const M& modp);

}  // namespace bivdense
