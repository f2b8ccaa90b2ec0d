// The exponential of a coefficient of any kind. A series is expanded within
// the degree truncation of the context: the truncated variables first, one
// recurrence per variable on the dense recursive form.
#pragma once
#include "runtime/records/records.h"

class t_cctx;

// exp(s); s is consumed. A series needs its variables truncated (error 172)
// and no negative power of them (error 173).
coef exponentiel(coef s);
// The exp entry of the series kinds: exponentiel of *c, consumed when keep is 0.
coef exponentiel_coef(t_cctx* ctx, coef* c, int keep);
