// Poisson brackets over the canonical pairs (x, y) of the context: the sum
// over the pairs, in their order, of df/dx dg/dy - df/dy dg/dx, times the
// pair's coefficients when it has them.
#pragma once

class t_cctx;
class t_idcommon;

// {f, g}; truncated: every product under the context's monomial truncation.
// f and g are only read; no pair gives the zero constant.
t_idcommon* crochet_poisson(const t_idcommon* f, const t_idcommon* g, int truncated);
// Its cells of the identifier table: series and constants, both ways.
void crochet_poisson_init();
