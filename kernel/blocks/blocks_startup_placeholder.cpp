// Placeholder start-up entries of the block representations until they land.
#include "runtime/zlk_placeholder.h"
#include "blocks/blocks_startup.h"

ZLK_PLACEHOLDER void HDALmul2bloc_init() {}
ZLK_PLACEHOLDER void HDALinitmem(int) {}
ZLK_PLACEHOLDER void HDALexit(t_cctx*) {}
ZLK_PLACEHOLDER void zlk_homog_reset(t_cctx*) {}
ZLK_PLACEHOLDER void coefhomog_vtable_init() {}
ZLK_PLACEHOLDER void coefhdal_vtable_init() {}
ZLK_PLACEHOLDER void cf_init() {}
ZLK_PLACEHOLDER void cf_reset() {}
ZLK_PLACEHOLDER void coeffourier_vtable_init() {}
