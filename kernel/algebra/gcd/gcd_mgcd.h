// The gcd of two polynomials in several variables modulo one prime, by
// evaluation and interpolation, and what it needs of POLPFF values seen as
// polynomials in a list of variables W with coefficients polynomial in one
// more variable v: content and primitive part with respect to W, the gcd of a
// list, coefficients and leading coefficients with respect to W.
//
// Nothing here opens a modular scope: the caller runs it where the thread's
// current context is the modular scope of the values' prime.
#pragma once
#include <cstdint>
#include <vector>
#include "algebra/polintmod/polintmod.h"
#include "algebra/simodp/mfdpolymodp.h"

class t_variable;

// The variables of a modular gcd, outermost first; the last is the one
// removed at each level of the recursion.
typedef std::vector<t_variable*> t_mgcd_vars;

// ---- content and leading coefficients ----

// A = prim * cont, cont the gcd of A's coefficients with respect to W (a
// polynomial in v). A is non-zero; v is innermost for the fast path, any other
// order takes the general one.
template <class M>
void primitive_cont_over_poly(const t_idpolintmod<M>& A, t_idpolintmod<M>& prim, t_idpolintmod<M>& cont,
                              const t_mgcd_vars& W, t_variable* v);
// The gcd of the elements, stopping at the first 1; an empty list is
// internal error 1000.
template <class M>
t_idpolintmod<M> UGCD_tab(const std::vector<t_idpolintmod<M> >& tab);
// The coefficients of A with respect to W and, for each variable W[j],
// exps[j][i] = its power in the monomial of C[i].
template <class M>
void coef_tabexp(const t_idpolintmod<M>& A, std::vector<t_idpolintmod<M> >& C,
                 std::vector<std::vector<int32_t> >& exps, const t_mgcd_vars& W);
// The leading coefficient of A with respect to W, lexicographic in W's order.
template <class M>
t_idpolintmod<M> coef_leading(const t_idpolintmod<M>& A, const t_mgcd_vars& W);
// The total degree of the lexicographic leading term (kernel's variable
// order); 0 for a constant, zero included.
template <class M>
int coef_leading_totaldegree(const t_idpolintmod<M>& a);

// ---- the gcd ----

// Run-time error 723: the prime has fewer values than the evaluation points
// the gcd needs.
inline constexpr int ZLK_ERR_MGCD_PRIMESMALL = 723;
// Run-time error 797: a level of the dense gcd would take more work than the
// bound on one level (points, and residues evaluated at each).
inline constexpr int ZLK_ERR_MGCD_WORK = 797;

// A gcd of A and B (non-zero, same prime) up to a non-zero constant, over the
// variables V (every variable of either, outermost first). Empty after
// run-time error 723. The points of each level are drawn in parallel over the
// workers the context allows.
template <class M>
t_idpolintmod<M> gcd_mgcd2_pgcd(t_cctx* ctx, const t_idpolintmod<M>& A, const t_idpolintmod<M>& B,
                                const t_mgcd_vars& V);

// The same on dense polynomials modulo p (the same number of variables, the
// last one removed at each level): a gcd up to a constant, the points of the
// last variable drawn from next on, next left past the last one drawn. False
// when the points of a level reach p before it has its images; needed is
// then that level's number of points.
bool mfdpolymodp_gcd_mgcd2_pgcd(const simodp::t_mfdpolymodp& A, const simodp::t_mfdpolymodp& B, uint32_t& next,
                                simodp::t_mfdpolymodp& G, int& needed);
