#include "series/cdiv_simplify.h"
#include "runtime/cctx.h"
#include "series/series_startup.h"

// No rule can be declared before rational fractions exist.
int cdiv_simplifyisenabled() { return 0; }

namespace {
// The context's parallel decision asks whether rules are in force.
}  // namespace

void cdiv_simplify_register() { zlk_cctx_setfractionsimplify(cdiv_simplifyisenabled); }
