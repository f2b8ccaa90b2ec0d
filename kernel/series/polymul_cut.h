// Truncated products of exact recursive polynomials through the untruncated
// kernels: the whole product cut, of the operands' useful terms only and in
// bands of degree that skip the pairs past the budgets.
#pragma once
#include "runtime/coef.h"

class t_cctx;

// Whether truncated products may take this road (tests compare it with the
// recursive truncated kernel).
extern bool g_zlk_polymul_cut;

// The product of a and b under ctx's truncation, from untruncated products of
// parts of a and b, then cut: the same value, bit for bit, as the truncated
// kernel's, since every number is an exact GMP integer or fraction. false,
// doing nothing, for other operands or where the estimate says the truncated
// kernel is cheaper. On true the operands not kept are consumed.
bool zlk_polymul_cut(t_cctx* ctx, coef* out, coef& a, int keep_a, coef& b, int keep_b, int par);
