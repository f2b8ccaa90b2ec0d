// Products of series whose leaves are Fourier blocks of GMP integers and
// fractions, or of doubles, that hold few numbers for their box (a diamond of angles inside a
// square, a box far larger than the product): the block product pairs every
// element of two boxes, zeros included, while the recursive product pairs
// only the terms present. Such operands go through the recursive product:
// one untruncated product over the whole series, the flat product reading
// the blocks where they are and writing its sums straight into the result's
// blocks over the operands' box (terms outside it dropped), of the kind the
// block product gives them; where it cannot (lone blocks, leaves of several
// kinds), the blocks expanded into polynomials in the block's variables and
// each result leaf placed back into a block. Exact numbers have one value whatever
// the order of their sums: the result equals the block product's. Doubles
// round as the recursive product rounds them: the result is the recursive
// product's, cut to the box.
#pragma once
#include <atomic>
#include <cstdint>
#include "runtime/records/records.h"

class t_cctx;

// *out the product of a and b (series, or lone blocks) in a's form and true;
// false with nothing done when an operand is not a series of Fourier blocks of exact numbers (or of
// finite doubles, the context not cleaning them) over one box, or when its
// blocks are dense enough for the block product.
bool cf_leaves_mul(t_cctx* ctx, coef* out, const coef& a, const coef& b, bool par);
// Whether the recursive product pays for operands of na and nb leaves over
// boxes of `box` elements holding ta and tb non-zero numbers: the block
// product forms na*nb*box^2 element products, the recursive one ta*tb.
bool cf_leaves_recursive_pays(int64_t na, int64_t nb, int64_t box, int64_t ta, int64_t tb);
// false: every such product as the block product (tests compare both ways).
extern bool g_zlk_cf_leaves_recursive;
// Products that took it (diagnostics for tests).
extern std::atomic<long> g_zlk_cf_leaves_count;
// false: the blocks expanded before the recursive product and the result
// brought back, not read and written where they are by the flat products
// (tests compare both ways); and the products that read them.
extern bool g_zlk_cf_leaves_read;
extern std::atomic<long> g_zlk_cf_leaves_read_count;
