// Conversions between Fourier blocks and recursive polynomials.
#pragma once
#include <cstdint>
#include "coef/coef_reptypes.h"
#include "runtime/records/records.h"

class t_cctx;
class t_variable;

// The parts of the tree in c that are polynomials in d's variables become
// blocks over a copy of d (terms outside the box dropped). A polynomial in a
// variable d lacks, and homogeneous or d'Alembert blocks, are run-time error
// 473 "cf_coef2cf": that part of the tree stays as it was.
void cf_coef2cf(t_cctx* ctx, coef* c, const fourvardeg* d);
// Places every term of c into f from descriptor position level on, e holding
// the exponents fixed above; false after run-time error 375 or 473.
bool cf_coef2cf_an(const coef* c, fourcoef* f, int level, int32_t* e);
// The variable of a sparse or dense recursive polynomial.
t_variable* cf_polyvar(const coef& c);
// Whether every polynomial of c is in one of d's variables, in d's order,
// with numbers at its leaves.
bool cf_placeable(const coef& c, const fourvardeg* d);
// A number as a block of the active declaration (zero when 0 is outside a
// range); any other value unchanged.
coef cf_convcste(t_cctx* ctx, coef c);
// Every block of the tree expanded into polynomials of the context's
// representation; the block is consumed.
void cf_cf2coef(t_cctx* ctx, coef* c);
coef cf_cf2coef_an(t_cctx* ctx, fourcoef f);
