// Sums, products, fused and truncated products of dense recursive
// polynomials: the entries that the coefficient table holds for kind 4.
//
// Calling convention of the table: operands with a keep flag of 0 are consumed.
// "c" is a coefficient independent of P's variable: a number, another series
// kind, or a polynomial in a later variable.
#pragma once
#include <atomic>
#include "series/polplein.h"
#include "coef/coefnum_mixed.h"  // the entries met with a number

// ---- sums ----
coef Paddpolppolp(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par);
// Leaves below which the cells of a sum are added on the calling thread.
extern int64_t g_zlk_polpadd_parleaves;
// The complex conjugate; *c is consumed unless keep.
coef polplein_conj(t_cctx* ctx, coef* c, int keep);
// The real and imaginary parts of a sparse or dense polynomial; *x is consumed
// unless keep.
coef pol_real_coef(t_cctx* ctx, coef* x, int keep);
coef pol_imag_coef(t_cctx* ctx, coef* x, int keep);
// P and c owned: c added into P's degree-0 cell.
coef Paddpolpcoef(t_cctx* ctx, coef P, coef c, int par);

// ---- products ----
coef Pmulpolppolp(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par);
// A times B, same variable, both only read.
coef Pmulpolp(t_cctx* ctx, const coef& A, const coef& B, int par);
void fmaccnotr_polppolp(t_cctx* ctx, coef* dest, coef& a, int ka, coef& b, int kb, int par);

// ---- truncated products ----
coef Pmultrpolppolp(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const t_troncworkstack* W, int par);
void fmacctr_polppolp(t_cctx* ctx, coef* dest, coef& a, int ka, coef& b, int kb, const t_troncworkstack* W,
                      int par);

// How many same-variable dense products took each path (diagnostics for tests):
// the sequential or the parallel kernel over the result degrees, a separate
// product added to a destination that cannot accumulate in place, or the
// flattened product of the sparse kind (untruncated, all numbers doubles or
// all GMP integers and fractions).
struct t_polpmul_paths {
  std::atomic<long> seq{0}, par{0}, fallback{0}, flat{0};
  void reset() { seq = par = fallback = flat = 0; }
};
extern t_polpmul_paths g_zlk_polpmul_paths;
