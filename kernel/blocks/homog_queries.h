// Questions a block series (kind 5 or 6) answers about itself for the
// coefficient table: its element kinds, its count of numbers, the exponents
// of one variable.
#pragma once
#include "runtime/coef.h"

struct troncmon;
class t_cctx;
class t_variable;
struct t_coef_vtable;

int Hcoef_containcplx_coef(const coef* c);
void Hcoef_getring_coef(const coef* c, bool* kinds);
unsigned long long Hcoef_Pmultrmon_count(const coef* c, const troncmon* mon, bool& reached);
bool Hcoef_puisminmax_coef(t_cctx* ctx, const coef* c, const t_variable* v, int& lo, int& hi);
bool HDAL_puisminmax_coef(t_cctx* ctx, const coef* c, const t_variable* v, int& lo, int& hi);

// The entries above, the equality with dense polynomials and (kind 5 only) the
// real and imaginary parts, written into the record of kind k.
void homog_query_cells(int k);
