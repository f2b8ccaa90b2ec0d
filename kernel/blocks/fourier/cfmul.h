// Products with Fourier blocks and the registry of block-product kernels.
#pragma once
#include <atomic>
#include "coef/coef_reptypes.h"
#include "runtime/records/records.h"

class t_cctx;

// A kernel adds a * b into res (allocated, zero-filled, over the hull);
// par: the multivariable kernels may spread over the scheduler.
typedef void (*t_cfmul2bloc_fn)(t_cctx* ctx, fourcoef* res, const fourcoef& a, const fourcoef& b, bool par);
void cf_mul2bloc_init();
void cfmul2bloc_register(int a, int b, int r, t_cfmul2bloc_fn kernel);
t_cfmul2bloc_fn cfmul2bloc_get(int a, int b, int r);
// The product terms the kernels formed pair of non-zero elements by pair, for
// blocks holding few numbers for their boxes (diagnostics for tests).
extern std::atomic<long> g_zlk_cf_sparse_terms;
// The kernels of number kind a (and of its mixed GMP pairs).
void cf_mul2bloc_numbercells(int a);
// The kernel of GMP integers by GMP integers, its sums in machine words while
// they fit.
void cf_mul2bloc_intmp(t_cctx* ctx, fourcoef* res, const fourcoef& a, const fourcoef& b, bool par);
// The kernel of GMP rationals by GMP rationals or integers (either first): the
// numerators over a common denominator per block through the kernel above,
// each result element reduced once.
void cf_mul2bloc_ratmp(t_cctx* ctx, fourcoef* res, const fourcoef& a, const fourcoef& b, bool par);
// res += a*b over res's box, on the caller's thread, for blocks whose data
// are machine words (int64_t) summed into 128-bit or 64-bit sums, or doubles
// holding integers whose sums stay exact: the kernels of the integer product
// for a caller that keeps its own sums over several block pairs.
void cf_mul2bloc_sums128(t_cctx* ctx, fourcoef* res, const fourcoef& a, const fourcoef& b);
void cf_mul2bloc_sums64(t_cctx* ctx, fourcoef* res, const fourcoef& a, const fourcoef& b);
void cf_mul2bloc_sumsdbl(t_cctx* ctx, fourcoef* res, const fourcoef& a, const fourcoef& b);

// d += a*b for blocks d, a and b: of exact kinds, over d's box as the hull of
// the operands' boxes, straight into d's block; otherwise the product added.
void cf_fmaccnotr_cfcfcf(t_cctx* ctx, coef* d, coef& a, int ka, coef& b, int kb, int par);
// f times any coefficient; each operand consumed unless kept. Refusals are
// run-time error 473 and the double NaN.
coef cf_mul_coef(t_cctx* ctx, fourcoef f, int kf, coef* c, int kc, int par);
// f times a number, without the zero test.
coef cf_mul_cst(t_cctx* ctx, fourcoef f, int kf, coef* c, int kc);
// Two blocks: the same variables in the same order (473 otherwise), over the
// hull of their boxes.
coef cf_mul(t_cctx* ctx, fourcoef a, int ka, fourcoef b, int kb, int par);
coef cf_mul_samevar(t_cctx* ctx, fourcoef a, int ka, fourcoef b, int kb, int par);
