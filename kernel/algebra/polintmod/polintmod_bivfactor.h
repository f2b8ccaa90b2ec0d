// Factorization of POLPFF values in two variables x and y over Z/pZ.
//
// The content in y (the gcd of the coefficients in x) and the one in x are
// split off and factored in one variable; their factors keep their
// multiplicities. The primitive part is factored by the classical scheme: an image F(x, u) that
// keeps the degree in x and is squarefree, u moved to 0, the factors of
// F(x, 0) lifted modulo powers of y along a factor tree by quadratic Hensel
// steps, and the true factors found among products of the lifted ones.
// The steps write a trace on the standard output.
//
// Everything here runs where the thread's current context is the modular
// scope of the values' prime, as the member arithmetic does; the precision in
// y is the truncation of that context, set and put back here.
#pragma once
#include <list>
#include <utility>
#include <vector>
#include "algebra/polintmod/polintmod.h"

class t_variable;

// No point u below p has a squarefree image F(x, u) of F's degree in x.
inline constexpr int ZLK_ERR_BIVFACTOR_NOPOINT = 722;

// A factor and its multiplicity.
template <class M>
using t_bivfactor = std::pair<t_idpolintmod<M>, int>;

// The irreducible factors of F over Z/pZ with their multiplicities: those
// free of x (the content in y) and those free of y, with the multiplicities
// of their factorization in one variable, then those of the primitive part
// with 1. Their product, multiplicities taken, is F, numeric leading
// coefficient included. False after run-time error 722, out left empty: then
// the primitive part is not squarefree, or p is too small to give a point u
// where F(x, u) keeps its degree and is squarefree.
//
// The factors of F(x, 0) are lifted and recombined on dense arrays modulo
// powers of y (dense), or by the series operations under the context's
// truncation (series, the slow form kept to check the other against): both
// give the same factors in the same order and the same trace.
enum class t_bivlifting { dense, series };
template <class M>
bool factorize_bivariate_algo_15_22(const t_idpolintmod<M>& F, t_variable* x, t_variable* y,
                                    std::vector<t_bivfactor<M> >& out, t_bivlifting how = t_bivlifting::dense);

// The factorization of a value in exactly two variables, as the value's own
// factorization delivers it: prints "factorize_bivariate", then factors gets
// an array of the factors (values of F's width and prime) and multiplicities
// an array of their multiplicities as GMP-integer constants, element i of one
// with element i of the other. x is the first variable of F's series, y the
// second. Both outputs null after an error; a value not in two variables is
// run-time error 473.
template <class M>
void factorize_bivariate(const t_idpolintmod<M>& F, t_idcommon*& factors, t_idcommon*& multiplicities);

// ---- the steps, for their tests ----

// The factors of a value in one variable, with multiplicities (the
// factorization in one variable over Z/pZ); empty for a constant.
template <class M>
void coef_factor(const t_idpolintmod<M>& a, std::vector<t_idpolintmod<M> >& factors, std::vector<int>& multiplicities);

// Factor k changes place with factor r - 1 - k for k = 0, 2, 4, ... below
// r/2 - 1, so that the leaves of the tree alternate from both ends.
template <class V>
void exchange_before_tree(std::vector<V>& f) {
  const int r = (int)f.size();
  for (int k = 0; k < r / 2 - 1; k += 2) std::swap(f[k], f[r - 1 - k]);
}

// The factor tree of r factors as a heap of 2r - 1 nodes: node k has the
// children 2k + 1 and 2k + 2; factor j, made monic, is the leaf 2r - 2 - j;
// an inner node is the product of its children. The cofactors of the
// children of node k are s (at 2k + 1) and t (at 2k + 2) with
// s*left + t*right = 1. The root is set apart by the caller.
template <class M>
struct t_factortree {
  std::vector<t_idpolintmod<M> > node;
  std::vector<t_idpolintmod<M> > cofactor;
  int size() const { return (int)node.size(); }
  int leaf(int j) const { return size() - 1 - j; }
};
template <class M>
t_factortree<M> build_factor_tree(const std::vector<t_idpolintmod<M> >& factors);

// One quadratic Hensel step in place: from f = g*h and s*g + t*h = 1 at the
// current precision (h monic), both at twice the precision. Products under
// the context's truncation, the divisions without it.
template <class M>
void hensel_step(const t_idpolintmod<M>& f, t_idpolintmod<M>& g, t_idpolintmod<M>& h, t_idpolintmod<M>& s,
                 t_idpolintmod<M>& t);
// A Hensel step at every inner node: in index order, or level by level with
// the nodes of a level side by side. Both give the same tree.
template <class M>
void lift_tree_MCA_seq(t_factortree<M>& tree);
template <class M>
void lift_tree_MCA_par(t_factortree<M>& tree);
// Lifts the tree from precision y to y^l: w, an approximation modulo y of the
// inverse of F's leading coefficient in x, is lifted with it and the root is
// w*F at each step.
template <class M>
void lift_tree_shoup(t_factortree<M>& tree, const t_idpolintmod<M>& F, int l, t_idpolintmod<M>& w, t_variable* y);
// Under the truncation to degree l - 1 in y: moves to result the true factors
// found among the products of the lifted factors active[0 .. r - 1] (subsets
// of increasing size); F is left holding the last factor, r the count of the
// lifted factors it still holds.
template <class M>
void recombination(std::vector<t_idpolintmod<M> >& result, const std::vector<t_idpolintmod<M> >& lifted,
                   std::vector<int>& active, int& r, t_idpolintmod<M>& F, t_variable* x, t_variable* y);
