// The engine of n polynomial equations in n unknowns (a Dixon eliminant per
// unknown, boxes proved by interval tests) is not built yet: a request for it
// is run-time error 473 naming it, and its caller reports a failure.
#include "algebra/syspoly.h"
#include "runtime/zlk_error.h"

int solver_syspoly_NQ_resultant::solve(t_cctx* ctx, double, const t_tableau*, const couple*, answer_syspoly&) {
  zlk_runerror(ctx, 473, "solver_syspoly_NQ_resultant::solve");
  return -1;
}
