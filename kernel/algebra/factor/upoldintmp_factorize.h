// The steps of the univariate integer factorization after the choice of the
// prime: quadratic Hensel lifting of a factorization modulo p on a tree of
// partial products (sequentially, or pipelined over the workers), and the
// recombination of the lifted factors into the true factors.
//
// The tree is a heap of N = 2r - 1 monic polynomials: node i has the
// children 2i + 1 and 2i + 2, nodes r - 1 .. N - 1 are the r leaves, every
// internal node is the product of its children and node 0 the monic image of
// f. bezout[2i + 1] and bezout[2i + 2] are s and t with
// s node(2i + 1) + t node(2i + 2) = 1 at the node's precision.
#pragma once
#include <atomic>
#include <cstdint>
#include <list>
#include <vector>
#include "algebra/factor/intmodpl.h"
#include "algebra/factor/upoldintmp.h"
#include "algebra/factor/upoldmodpl.h"

// From f = g h and s g + t h = 1 modulo p^m, l <= 2m: the same modulo p^l,
// g and h monic. f is read, g, h, s, t updated in place.
void hensel_step(const t_upoldmodpl& f, t_upoldmodpl& g, t_upoldmodpl& h, t_upoldmodpl& s, t_upoldmodpl& t,
                 uint32_t l);

// A node of the pipelined lifting: its precision's exponent, its value and
// its Bezout coefficient relative to its sibling.
struct t_nodehensel {
  uint32_t l = 0;
  t_upoldmodpl g;
  t_upoldmodpl s;
};
// outg, outh := ing, inh lifted to node's precision
void hensel_step(const t_nodehensel& node, t_nodehensel& outg, t_nodehensel& outh, const t_nodehensel& ing,
                 const t_nodehensel& inh);

// The whole tree lifted to p^l, its root already there.
void lift_tree_MCA_seq(std::vector<t_upoldmodpl>& nodes, std::vector<t_upoldmodpl>& bezout, uint32_t l);
void lift_tree_MCA_par(std::vector<t_upoldmodpl>& nodes, std::vector<t_upoldmodpl>& bezout, uint32_t l);
// From p to p^L, L the smallest power of two >= l, u the inverse of f's
// leading coefficient modulo p: the sequential driver doubles the whole
// tree at a time (nothing for l = 1); the pipelined one lifts several levels
// per step, each to the precision its parent had one step before, and makes
// at least one step (L >= 2).
void lift_tree_shoup(std::vector<t_upoldmodpl>& nodes, std::vector<t_upoldmodpl>& bezout, const t_upoldintmp& f,
                     uint32_t l, t_intmodpl u);
void lift_tree_mg(std::vector<t_upoldmodpl>& nodes, std::vector<t_upoldmodpl>& bezout, const t_upoldintmp& f,
                  uint32_t l, t_intmodpl u);
// One step of the pipeline, and the extra descent below the deepest level
// while the flag stays up.
void lift_tree_par(std::vector<t_nodehensel>& dst, std::vector<t_nodehensel>& src, uint32_t k, uint64_t r,
                   uint32_t i, uint32_t D);
void lift_tree_par_overlap(std::atomic<bool>& flag, uint64_t a, std::vector<t_nodehensel>& dst,
                           std::vector<t_nodehensel>& src, uint64_t r);

// The recombination passes, smallest subsets first, on the r lifted factors
// of indices H still unused and the polynomial F still to split (primitive,
// positive leading coefficient b). A subset gives a true factor when
// |G|_1 |K|_1 < B for G = b * (its factors) and K = b * (the others) read
// with centred coefficients modulo p^L; the primitive part of G goes to the
// list, F becomes the primitive part of K. The first pass looks only at
// subsets whose coefficient of degree d - 1 stays within a root bound, the
// second at those whose value at 1 divides F(1), the last at all.
void recombination_d_1_test(std::list<t_upoldintmp>& list, const t_intmp2& B, const std::vector<t_upoldmodpl>& lifted,
                            std::vector<int>& H, uint64_t& r, t_upoldintmp& F);
void recombination_eval(std::list<t_upoldintmp>& list, const t_intmp2& B, const std::vector<t_upoldmodpl>& lifted,
                        std::vector<int>& H, uint64_t& r, t_upoldintmp& F);
void recombination(std::list<t_upoldintmp>& list, const t_intmp2& B, const std::vector<t_upoldmodpl>& lifted,
                   std::vector<int>& H, uint64_t& r, t_upoldintmp& F);

// The tree of the factors v (monic modulo p, pairwise coprime) for the
// drivers above: nodes and Bezout vector, the root u f modulo p.
void factor_tree_build(const std::vector<t_upoldmodpl>& v, std::vector<t_upoldmodpl>& nodes,
                       std::vector<t_upoldmodpl>& bezout);

// The search over subsets whole, from f's factors modulo p in the order of
// the tree's leaves (factor_modular_start) and the exponent l: the leaves
// lifted on the tree and the three recombination passes. Its cost grows
// exponentially with the number of leaves.
std::list<t_upoldintmp> factorize_squarefree_zassenhaus(const t_upoldintmp& f, unsigned short p, uint32_t l,
                                                        const std::vector<t_upolymodp16>& leaves);
// The distinct irreducible factors of a primitive f, of positive leading
// coefficients, found by lattice reduction, in no set order; with FLINT only
// (when factor_lattice_built() says so: the kernel is built with it and the
// library loads), none otherwise. Without squarefree, f must
// be square-free and an answer that says otherwise gives none; with it, the
// answer says whether f is square-free.
std::vector<t_upoldintmp> true_factors_lattice(const t_upoldintmp& f, bool* squarefree = nullptr);
bool factor_lattice_built();
// The factors of f in the order the recombination passes would find them:
// factors are the irreducible factors over the integers (in any order),
// leaf_group gives for each leaf of the tree (f's factors modulo p in the
// tree's order) the factor it divides, l is the exponent of the lifting.
std::list<t_upoldintmp> order_as_subset_search(const t_upoldintmp& f, const std::vector<t_upoldintmp>& factors,
                                               unsigned short p, uint32_t l, const std::vector<int>& leaf_group);
// The factor each leaf divides, from the leaves themselves; none when a leaf
// divides no factor.
std::vector<int> leaf_groups_of(const std::vector<t_upoldintmp>& factors, unsigned short p,
                                const std::vector<t_upolymodp16>& leaves);
// The same from the distinct-degree parts of each factor modulo p alone, for
// leaves in an order the factorization modulo p may give (by increasing
// degree, and within one degree in the order of its random split, here
// factor by factor), without splitting the parts.
std::vector<int> leaf_groups_by_degree(const std::vector<t_upoldintmp>& factors, unsigned short p);
// The prime and the exponent l both routes start from, and f's factors
// modulo p in the order of the tree's leaves (false after error 667).
bool factor_modular_start(const t_upoldintmp& f, unsigned short& p, uint32_t& l,
                          std::vector<t_upolymodp16>& leaves);
