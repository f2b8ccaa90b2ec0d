// Products of recursive series whose leaves are all homogeneous blocks or all
// Fourier blocks of GMP integers and fractions, as one product over the whole
// outer series. Pair by pair, every pair of leaves made its own words, pinned
// its own tables and reduced its own rationals; here each operand is read as
// machine words once, over one common denominator per operand, the tables are
// pinned once for the whole product, the sums of a result leaf are kept in
// 128-bit (or 64-bit, or exact double) accumulators across all the pairs that
// reach it, and each result element is reduced once. Exact numbers have one
// value whatever the order of their sums: the result equals the pairwise one.
#pragma once
#include <atomic>
#include "runtime/records/records.h"

class t_cctx;

// The hook the series products call (series/arith/polyarith.h): *out the product
// of a and b in a's form and true, or false with nothing done.
bool blocks_leafmul(t_cctx* ctx, coef* out, const coef& a, const coef& b, bool par);
// false: leaf pair by leaf pair, as before (tests compare both ways).
extern bool g_zlk_blocks_leafmul;
// Products that took it (diagnostics for tests).
extern std::atomic<long> g_zlk_blocks_leafmul_count;
// Homogeneous leaves too small or too sparse for blocks to win are multiplied
// expanded, by the recursive product, and the result brought back to blocks:
// the same value. false: every such product through the blocks (tests
// compare both ways).
extern bool g_zlk_blocks_leafmul_recursive;
// Products that took the recursive product (diagnostics for tests).
extern std::atomic<long> g_zlk_blocks_leafmul_recursive_count;
// false: the exact leaves of those products expanded before it, not read
// where they are (tests compare both ways); and the products that read them.
extern bool g_zlk_blocks_leafmul_read;
extern std::atomic<long> g_zlk_blocks_leafmul_read_count;
