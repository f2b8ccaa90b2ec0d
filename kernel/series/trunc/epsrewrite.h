// Rewriting of small numbers by powers of the context's eps variable, so that
// a degree truncation on eps also drops numerically small terms, and the fold
// back into plain numbers afterwards.
#pragma once
#include "runtime/records/records.h"

class t_cctx;
struct complexe;
struct zquad;

// x = m * r^k with |m| in (r, 1]; false when x is not rewritten: zero, not
// finite, or a ratio outside (0, 1) (r = 0 rewrites nothing, r = 1 has no
// sensible exponent).
bool transfodbl(double r, double x, double& m, int& k);
double transfinvdbl(double r, double m, int k);
// The same for complex numbers, with the magnitude |Re| + |Im|.
bool transfocplx(double r, const complexe& z, complexe& m, int& k);
complexe transfinvcplx(double r, const complexe& z, int k);
bool transfo_quad(double r, const double* x, double& m, int& k);
double transfinv_quad(double r, double m, int k);
bool transfo_zquad(double r, const zquad* z, zquad& m, int& k);
zquad transfinv_zquad(double r, const zquad& z, int k);

// The numbers inside the polynomial c rewritten as m * eps^k; c is consumed.
coef ajtrcst(t_cctx* ctx, coef c);
// One coefficient found inside a polynomial of representation kind a (1 or 4).
coef ajtrcstan(t_cctx* ctx, int a, coef c);
// The same entries of every number kind: a number that is a whole operand is
// never rewritten.
coef ajtrcstan_coefnum(t_cctx* ctx, int a, coef* c);
coef ajtrcst_coefnum(t_cctx* ctx, coef* c);
// Every power of eps folded back into the numbers; c is consumed.
coef sptrcst(t_cctx* ctx, coef c);
// The fold in a context whose last variable is eps.
coef sptrcstan(t_cctx* ctx, coef c);

// The entries of the recursive kinds: ajtrcstan on every term or cell.
coef poly_ajtrcstan_coef(t_cctx* ctx, int a, coef* c);
coef polp_ajtrcstan_coef(t_cctx* ctx, int a, coef* c);
