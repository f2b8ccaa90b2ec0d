// The Gauss hypergeometric function 2F1(a, b; c; z) summed as its power series,
// and the Laplace coefficients built on it, in the number kind of the context's
// numeric mode (doubles in the point and exact modes, MPFR in NUMFPMP, double
// intervals in NUMDBLINT). A summation that does not reach its tolerance within
// ZLK_HYP_MAXTERMS terms stops with run-time error 709 and gives zero; a
// Laplace prefactor, a product of one step per unit of its indices, that has
// not vanished after as many steps is run-time error 791 and gives zero.
#pragma once
#include "runtime/records/records.h"

class t_cctx;

constexpr int ZLK_HYP_MAXTERMS = 1000000;

// The operands stay with the caller.
coef hyp2f1_coef(t_cctx* ctx, const coef& a, const coef& b, const coef& c, const coef& z);
// b_s^(j)(alpha) = 2 (s)_j / j! alpha^j 2F1(s, s + j; j + 1; alpha^2); +-infinity
// for |alpha| >= 1 (not in the interval mode).
coef lapHyp_coef(t_cctx* ctx, const coef& s, int j, const coef& alpha);
// 2 ((s)_n / n!)^2 (s + n)_j / (n + 1)_j 2F1(s + n, s + n + j; n + j + 1; alpha^2).
coef lapPhi_coef(t_cctx* ctx, const coef& s, int j, int n, const coef& alpha);

// The double forms. ok is false when the series did not converge in time.
double hyp2f1(double a, double b, double c, double z, bool& ok);
double lapHyp(double s, int j, double alpha, bool& ok);
double lapPhi(double s, int j, int n, double alpha, bool& ok);
