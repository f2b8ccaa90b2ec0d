// Placeholder start-up entries of the outside C libraries until they land.
#include "runtime/zlk_placeholder.h"
#include "extern/extern_startup.h"

ZLK_PLACEHOLDER void idopac_vtableinit() {}
ZLK_PLACEHOLDER void idstruct_vtableinit() {}
