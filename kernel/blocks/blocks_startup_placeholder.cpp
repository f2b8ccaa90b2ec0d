// Placeholder start-up entries of the block representations until they land.
#include "runtime/zlk_placeholder.h"
#include "blocks/blocks_startup.h"

ZLK_PLACEHOLDER void coeffourier_vtable_init() {}
