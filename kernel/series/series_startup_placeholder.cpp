// Placeholder start-up entries of series, truncations and rational fractions
// until they land.
#include "coef/coefvtable.h"
#include "runtime/zlk_placeholder.h"
#include "series/series_startup.h"

// The fraction kind names itself in the guards' reports already.
ZLK_PLACEHOLDER void coefdiv_vtable_init() { g_zlk_coef_vtable[BH_DIVISOR].name = "DIVISOR"; }
ZLK_PLACEHOLDER void cdiv_simplifyinit() {}
ZLK_PLACEHOLDER void cdiv_simplifyreset() {}
