// The division front door and the division entries that the table holds for
// particular kind pairs.
#pragma once
#include "coef/coefkind.h"

class t_cctx;
class t_variable;
template <class T>
class t_basicvector;

// a / b in ctx, or in the calling thread's context. A zero divisor is run-time
// error 302 with the error flag set; the zero returned then is only a placeholder.
coef division(t_cctx* ctx, coef a, int ka, coef b, int kb);
coef division(coef a, int ka, coef b, int kb);
// a / b through the divisor kind's preparation and the table's division row, in
// ctx as it is (no private context, no reordering).
coef division_with_prepare(t_cctx* ctx, coef* a, int ka, coef* b, int kb);

coef zero_div_coef(t_cctx* ctx, coef* a, int ka, coef* b, int kb);
coef coef_div_zero(t_cctx* ctx, coef* a, int ka, coef* b, int kb);
coef pol_div_pol_cst_coef(t_cctx* ctx, coef* a, int ka, coef* b, int kb);

// a = q*b + r where no term of r is divisible by the leading monomial of b over vars.
// A leading coefficient of b that is NaN or infinite (error 794), or a NaN met
// on the way (error 795), would never be cancelled: refused, q and r zero.
void pseudo_div(t_cctx* ctx, const coef& a, const coef& b, const t_basicvector<t_variable const*>& vars, coef& q,
                coef& r);
