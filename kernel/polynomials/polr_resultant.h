// Resultants of two dense numeric polynomials in one and the same variable:
// the determinant of their Sylvester matrix in the number type of the pair,
// or for GMP integers the subresultant sequence, which removes the contents
// and divides each remainder exactly by the known factor. The callers pass
// two polynomials of degree >= 1 with no negative stored degree.
#pragma once
#include <gmp.h>
#include "numbers/functions/functions.h"
#include "polynomials/polrd.h"

class t_cctx;

// A is replaced by lc(B)^(deg A - deg B + 1) A mod B (deg B >= 1,
// deg A >= deg B); A becomes empty when B divides that.
void polrdimm_pseudo_divR_same(t_cctx* ctx, t_polrdintmp& a, const t_polrdintmp& b);
// content = the gcd of p's coefficients (p not empty), and p divided by it.
void polrdimm_primitive(t_polrdintmp& p, __mpz_struct* content);

// The Sylvester matrix of (a, b) in rows and columns 1..n+m: rows 1..m hold a,
// rows m+1..m+n hold b, leading coefficients on the diagonal.
template <class P1, class P2, class T>
void polrdimm_createsylvester(t_cctx* ctx, t_matrixtype<T>& m, const P1& a, const P2& b);
// out (raw on entry, made live) = Res(a, b) by subresultants; 0 for a zero
// operand or a common factor.
void polrdimm_resultant_same(t_cctx* ctx, const t_polrdintmp& a, const t_polrdintmp& b, __mpz_struct* out);

// The table entries of resultant_univariate_samevar.
template <class P>
coef polrdimm_resultant_univariate_samevar_sylvester_coef(t_cctx* ctx, const coef* a, const coef* b);
template <class P1, class P2, class R>
coef polrdimm_resultant_univariate_samevar_sylvester_diff_coef(t_cctx* ctx, const coef* a, const coef* b);
coef polrdimm_resultant_univariate_samevar_ufd_coef(t_cctx* ctx, const coef* a, const coef* b);
// Rational operands: denominators cleared by their lcm D, the integer
// resultant over D^(n + m).
coef polrdratmp_resultant_univariate_samevar_ufd_coef(t_cctx* ctx, const coef* a, const coef* b);
coef polrdratmp_resultant_univariate_samevar_ufd_polrdintmp_coef(t_cctx* ctx, const coef* a, const coef* b);
coef polrdintmp_resultant_univariate_samevar_ufd_polrdratmp_coef(t_cctx* ctx, const coef* a, const coef* b);
// Series polynomials: rebuilt in the context's representation, then the entry
// of the kinds they become.
template <class S>
coef polrgen_resultant_univariate_samevar_coef(t_cctx* ctx, const coef* a, const coef* b);

// The resultant in the main variable when coefficients may be polynomials in
// later variables: each numeric operand rebuilt in series form (zero, its
// number, or a dense series polynomial), then the operation again on the
// kinds they become, which the general algorithm serves. The degree bounds
// pass through unchanged; the operands keep their order, so that exchanging
// them follows the sign rule of the resultant.
template <class P1, class P2>
coef polrdimm_resultant_multivariate_samevar_coef(t_cctx* ctx, const coef* a, int loa, int hia, const coef* b, int lob,
                                                  int hib);
template <class P>
coef polrdimm_resultant_multivariate_samevar_polrdimm_polp_coef(t_cctx* ctx, const coef* a, int loa, int hia,
                                                                const coef* b, int lob, int hib);
template <class P>
coef polrdimm_resultant_multivariate_samevar_polp_polrdimm_coef(t_cctx* ctx, const coef* a, int loa, int hia,
                                                                const coef* b, int lob, int hib);

// Start-up: the cells of the dense kinds and of the series polynomials.
void zlk_polr_resultant_vtable_init();
