// Products of series and constants under the context's monomial truncation.
#pragma once
#include "runtime/records/records.h"
#include "series/trunc/troncmon.h"

class t_cctx;
class t_idcommon;

// X*Y keeping only the terms with the monomial's exponents (the ordinary
// product without a monomial truncation); a temporary operand is consumed.
t_idcommon* zlk_id_idcoef_multrmon(t_cctx* cctx, t_idcommon* x, int tx, t_idcommon* y, int ty);
// Estimates of the terms that can reach the monomial.
unsigned long long polr_Pmultrmon_count_polp(const coef* c, const troncmon* T, bool& out);
unsigned long long polr_Pmultrmon_count_poly(const coef* c, const troncmon* T, bool& out);
// The identifier table's cells of series and constants.
void idcoef_multrmon_init();
