// Products of series whose leaves are numeric polynomials in one variable
// (the modes POLYV and POLPV), of GMP integers and fractions or of doubles,
// as one flat product over the whole series: the leaves are read where they
// are, as polynomials in their variable, and the result's leaves are made as
// the leaf kinds the product pair by pair makes, in their normal form. Pair
// by pair every pair of leaves was a small product of its own.
#pragma once
#include <atomic>
#include "runtime/records/records.h"

class t_cctx;
struct t_zlk_flatcut;

// The hook the series products call (series/arith/polyarith.h): *out the
// product of a and b in a's form and true, or false with nothing done; under
// cut, the whole product cut, no term past it made.
bool polr_flatmul(t_cctx* ctx, coef* out, const coef& a, const coef& b, bool par, const t_zlk_flatcut* cut);
// false: leaf pair by leaf pair, as before (tests compare both ways).
extern bool g_zlk_polr_flatmul;
// Products that took it (diagnostics for tests).
extern std::atomic<long> g_zlk_polr_flatmul_count;

// The node c, its coefficients in normal form, in the leaf modes' normal form:
// coefficients that are all numbers make it a polynomial leaf of its variable
// (dense or sparse), of the kind a product of such leaves makes. The hook the
// products and sums of the series call (series/arith/polyarith.h).
void polr_foldnumbers(coef& c, bool dense);

// Registers the hooks (the start-up of the numeric polynomials).
void polr_flatmul_register();
