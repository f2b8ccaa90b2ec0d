// Placeholder start-up entries of the numeric polynomials until they land.
#include "runtime/zlk_placeholder.h"
#include "polynomials/polynomials_startup.h"

ZLK_PLACEHOLDER void coefpolrdimm_vtable_init() {}
ZLK_PLACEHOLDER void coefpolrsimm_vtable_init() {}
