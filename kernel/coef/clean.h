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

// Each goes through the kind's cells clean_eps, clean_rat and clean_rateps,
// filled by the kind's owner; a representation's cells clean its parts.

// Rational approximation by continued fractions: 1 and out filled when x lies
// within cleanrateps of h/k, k at most the context's largest denominator.
int dbl2rat(t_cctx* ctx, double x, rationnel* out);
// The double nearest to the accepted approximation of x, or x itself.
double clean_dbl_rat_2dbl(t_cctx* ctx, double x);

// Cells of the kinds that cleaning leaves unchanged (exact numbers, residues);
// the rat rule leaves every kind without a rule of its own as it is.
void clean_coef_eps_default(t_cctx* ctx, coef* c);
void clean_coef_rateps_default(t_cctx* ctx, coef* c);
void clean_coef_rat_default(t_cctx* ctx, coef* c);

// The cells of the machine numbers, in place. The eps rule of the quads and of
// the long-double intervals compares with the context's quad threshold.
void clean_eps_dbl(t_cctx* ctx, coef* c);
void clean_eps_complexe(t_cctx* ctx, coef* c);
void clean_eps_rat(t_cctx* ctx, coef* c);
void clean_eps_zrat(t_cctx* ctx, coef* c);
void clean_eps_quad(t_cctx* ctx, coef* c);
void clean_eps_zquad(t_cctx* ctx, coef* c);
void clean_eps_intdbl(t_cctx* ctx, coef* c);
void clean_eps_intquad(t_cctx* ctx, coef* c);
void clean_eps_zintdbl(t_cctx* ctx, coef* c);
void clean_eps_zintquad(t_cctx* ctx, coef* c);
void clean_rat_dbl(t_cctx* ctx, coef* c);
void clean_rat_complexe(t_cctx* ctx, coef* c);
// eps, then rat on what is still a double or a complex double
void clean_rateps_dbl(t_cctx* ctx, coef* c);
void clean_rateps_complexe(t_cctx* ctx, coef* c);
