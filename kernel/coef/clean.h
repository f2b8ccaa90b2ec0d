// Cleaning of coefficients: numerical noise removed in place, recursively
// through the representations. The eps rule sends a number whose magnitude is
// strictly below the context's threshold to zero; the rat rule replaces a double
// close to a fraction with a small denominator by that fraction (a machine
// rational in NUMRAT, otherwise the double nearest to it). Exact numbers and
// residues never change.
#pragma once
#include "coef/coefkind.h"
#include "coef/coef_numtypes.h"

class t_cctx;

// By the context's _cleanflag: 0 none, 1 eps, 2 rat, 3 eps then rat. c is handed over.
coef clean_coef(t_cctx* ctx, coef c);
void clean_coef_eps(t_cctx* ctx, coef* c);
coef clean_coef_rat(t_cctx* ctx, coef c);
coef clean_coef_rateps(t_cctx* ctx, coef c);

// Cleaning of a sparse or dense recursive polynomial: each coefficient through
// the rule, then the zero ones dropped. The series layer registers it at start-up.
using t_coef_polyclean = void (*)(t_cctx* ctx, coef& p, coef (*rule)(t_cctx*, coef));
void coef_register_polyclean(t_coef_polyclean f);

// Rational approximation by continued fractions: 1 and out filled when x lies
// within cleanrateps of h/k, k at most the context's largest denominator.
int dbl2rat(t_cctx* ctx, double x, rationnel* out);
// The double nearest to the accepted approximation of x, or x itself.
double clean_dbl_rat_2dbl(t_cctx* ctx, double x);

// Cells of the kinds that cleaning leaves unchanged (exact numbers, residues).
void clean_coef_eps_default(t_cctx* ctx, coef* c);
void clean_coef_rateps_default(t_cctx* ctx, coef* c);
