// The engine of two polynomial equations in two unknowns (resultants in each
// unknown, boxes proved by interval tests) is not built yet: a request for it
// is run-time error 473 naming it, and its caller reports a failure.
#include "algebra/syspoly.h"
#include "runtime/zlk_error.h"

int solver_syspoly_2Q_resultant::solve(t_cctx* ctx, double, const t_tableau*, const couple*, answer_syspoly&) {
  zlk_runerror(ctx, 473, "solver_syspoly_2Q_resultant::solve");
  return -1;
}
