// The simultaneous root finder of numeric polynomials: Aberth iterations
// from starting points placed by the Newton polygon, with an inclusion
// radius for every root. Arrays are indexed from 0: a[i] is the coefficient
// of degree i (i = 0..n); roots, radius and err hold n entries; the work
// arrays n + 1. err[i] is 1 when root i had not met its stopping rule after
// limit iterations. One overload per precision: double, MPFR, complex quad.
#pragma once
#include <mpc.h>
#include <mpfr.h>
#include "coef/coef_numtypes.h"

class t_cctx;

void POLZEROS(t_cctx* ctx, int n, const complexe* a, double eps, double big, double small, int limit,
              complexe* roots, double* radius, int* err, int& iter, double* w1, double* w2);
void POLZEROS(t_cctx* ctx, int n, const __mpc_struct (*a)[1], const __mpfr_struct* eps, const __mpfr_struct* big,
              const __mpfr_struct* small, int limit, __mpc_struct (*roots)[1], __mpfr_struct (*radius)[1], int* err,
              int& iter, __mpfr_struct (*w1)[1], __mpfr_struct (*w2)[1]);
void POLZEROS(t_cctx* ctx, int n, const zquad* a, double eps, double big, double small, int limit, zquad* roots,
              double* radius, int* err, int& iter, double* w1, double* w2);
