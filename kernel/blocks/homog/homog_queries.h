// Questions a block series (kind 5 or 6) answers about itself for the
// coefficient table: its element kinds, its count of numbers, the exponents
// of one variable.
#pragma once
#include "runtime/records/records.h"

struct Hterme;
struct troncmon;
class t_cctx;
class t_variable;
struct t_coef_vtable;

int Hcoef_containcplx_coef(const coef* c);
void Hcoef_getring_coef(const coef* c, bool* kinds);
unsigned long long Hcoef_Pmultrmon_count(const coef* c, const troncmon* mon, bool& reached);
bool Hcoef_puisminmax_coef(t_cctx* ctx, const coef* c, const t_variable* v, int& lo, int& hi);
bool HDAL_puisminmax_coef(t_cctx* ctx, const coef* c, const t_variable* v, int& lo, int& hi);

// The least common multiple of the denominators of every block's elements
// folded into lcm (a GMP integer); run-time error 473 for an element kind that
// has no such fold.
void zlk_BH_ppcm_denominateur(t_cctx* ctx, coef* lcm, const Hterme* s);
void Hcoef_ppcm_denominateur_coef(t_cctx* ctx, coef* lcm, const coef* c);

// The entries above, the equality with dense polynomials and (kind 5 only) the
// real and imaginary parts, written into the record of kind k.
void homog_query_cells(int k);
