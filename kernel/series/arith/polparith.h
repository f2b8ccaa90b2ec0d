// Sums, products, fused and truncated products of dense recursive
// polynomials: the entries that the coefficient table holds for kind 4.
//
// Calling convention of the table: operands with a keep flag of 0 are consumed.
// "c" is a coefficient independent of P's variable: a number, another series
// kind, or a polynomial in a later variable.
#pragma once
#include <atomic>
#include "series/recpoly/polplein.h"

// ---- sums ----
coef Paddpolppolp(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par);
// The complex conjugate; *c is consumed unless keep.
coef polplein_conj(t_cctx* ctx, coef* c, int keep);
// The real and imaginary parts of a sparse or dense polynomial; *x is consumed
// unless keep.
coef pol_real_coef(t_cctx* ctx, coef* x, int keep);
coef pol_imag_coef(t_cctx* ctx, coef* x, int keep);
// P and c owned: c added into P's degree-0 cell.
coef Paddpolpcoef(t_cctx* ctx, coef P, coef c, int par);
// Sums and products of the zero kind with any kind, zero first or second: the
// other operand (copied when kept), or zero with the other operand released.
coef Paddzerocoef(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par);
coef Paddcoefzero(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par);
coef Pmulzerocoef(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par);
coef Pmulcoefzero(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par);
coef Pmultrzerocoef(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const t_troncworkstack* W, int par);
coef Pmultrcoefzero(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const t_troncworkstack* W, int par);
// P + c and c + P.
coef Paddpolpcons(t_cctx* ctx, coef* P, int kp, coef* c, int kc, int par);
coef Paddconspolp(t_cctx* ctx, coef* c, int kc, coef* P, int kp, int par);

// ---- products ----
coef Pmulpolppolp(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par);
// A times B, same variable, both only read.
coef Pmulpolp(t_cctx* ctx, const coef& A, const coef& B, int par);
void fmaccnotr_polppolp(t_cctx* ctx, coef* dest, coef& a, int ka, coef& b, int kb, int par);
// P*c and c*P, and their sums into dest.
coef Pmulpolpcons(t_cctx* ctx, coef* P, int kp, coef* c, int kc, int par);
coef Pmulconspolp(t_cctx* ctx, coef* c, int kc, coef* P, int kp, int par);
void fmacc_polpcons(t_cctx* ctx, coef* dest, coef& P, int kp, coef& c, int kc, int par);
void fmacc_conspolp(t_cctx* ctx, coef* dest, coef& c, int kc, coef& P, int kp, int par);

// The numbers below c, counted until there are more than cap, the cached
// count where there is one. A leaf that is no number (a block) holds more
// than it shows: it counts as more than cap.
uint64_t polplein_countupto(const coef& c, uint64_t cap);
// Whether a product of operands holding na and nb numbers has pairs enough to
// be worth the workers.
bool polplein_pairsforworkers(uint64_t na, uint64_t nb);

// ---- truncated products ----
coef Pmultrpolppolp(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const t_troncworkstack* W, int par);
void fmacctr_polppolp(t_cctx* ctx, coef* dest, coef& a, int ka, coef& b, int kb, const t_troncworkstack* W,
                      int par);
coef Pmultrpolpcons(t_cctx* ctx, coef* P, int kp, coef* c, int kc, const t_troncworkstack* W, int par);
coef Pmultrconspolp(t_cctx* ctx, coef* c, int kc, coef* P, int kp, const t_troncworkstack* W, int par);
void fmacctr_polpcons(t_cctx* ctx, coef* dest, coef& P, int kp, coef& c, int kc, const t_troncworkstack* W,
                      int par);
void fmacctr_conspolp(t_cctx* ctx, coef* dest, coef& c, int kc, coef& P, int kp, const t_troncworkstack* W,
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
