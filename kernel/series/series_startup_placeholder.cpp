// Placeholder start-up entries of series, truncations and rational fractions
// until they land.
#include "runtime/zlk_placeholder.h"
#include "runtime/zlk_startup_calls.h"

ZLK_PLACEHOLDER void coefpolp_vtable_init() {}
ZLK_PLACEHOLDER void troncid_vtable_init() {}
ZLK_PLACEHOLDER void trmonid_vtable_init() {}
ZLK_PLACEHOLDER void coefdiv_vtable_init() {}
ZLK_PLACEHOLDER void cdiv_simplifyinit() {}
ZLK_PLACEHOLDER void cdiv_simplifyreset() {}
