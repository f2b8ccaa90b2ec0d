// Truncated products of recursive polynomials through the untruncated
// kernels: the whole product cut, no term past the truncation made. Exact
// numbers: of the operands' useful terms only and, for large products, in
// bands of degree that skip the pairs past the budgets. Doubles: through the
// whole product's kernel leaving out the pairs past the budgets, each kept sum
// added as the whole product adds it.
#pragma once
#include <cstdint>
#include "runtime/records/records.h"

class t_cctx;

// Whether truncated products may take this road (tests compare it with the
// recursive truncated kernel).
extern bool g_zlk_polymul_cut;
// Products of fewer pairs of numbers stay with the truncated kernel.
extern uint64_t g_zlk_polymul_cutpairs;
// The cost of a band in pairs; UINT64_MAX: from the operands' sizes (tests
// set it to reach the bands on small operands).
extern uint64_t g_zlk_polymul_cutband;
// Products of fewer pairs of numbers are made in one band, unplanned: walking
// the operands to plan bands costs them more than the bands could spare
// (tests set 0 to plan every product).
extern uint64_t g_zlk_polymul_cutplan;

// The product of a and b under ctx's truncation, from untruncated products of
// parts of a and b, then cut: the same value, bit for bit, as the truncated
// kernel's, since every number is an exact GMP integer or fraction; for
// doubles the whole product cut, bit for bit, where the whole product takes
// the flat kernel. false, doing nothing, for other operands or where the
// estimate says the truncated kernel is cheaper. On true the operands not kept
// are consumed.
bool zlk_polymul_cut(t_cctx* ctx, coef* out, coef& a, int keep_a, coef& b, int keep_b, int par);
