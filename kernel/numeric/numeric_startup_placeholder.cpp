// Placeholder start-up entries of numerical vectors, arrays and integrators until
// they land.
#include "runtime/zlk_placeholder.h"
#include "numeric/numeric_startup.h"
#include "runtime/zlk_error.h"

ZLK_PLACEHOLDER void zlk_integnumfcn_init() {}
