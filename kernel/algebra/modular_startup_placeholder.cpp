// Placeholder start-up entries of the modular arithmetic until it lands.
#include "runtime/zlk_placeholder.h"
#include "algebra/modular_startup.h"

ZLK_PLACEHOLDER void idpolintmod_vtable_init() {}
