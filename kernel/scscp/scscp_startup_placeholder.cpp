// Placeholder start-up entries of SCSCP, outside sessions and plotting until they
// land.
#include "runtime/zlk_placeholder.h"
#include "scscp/scscp_startup.h"

ZLK_PLACEHOLDER void remoteobject_vtable_init() {}
ZLK_PLACEHOLDER void scscpallowedhead_vtable_init() {}
ZLK_PLACEHOLDER void openmathobj_vtable_init() {}
ZLK_PLACEHOLDER void idscscpclient_vtable_init() {}
ZLK_PLACEHOLDER void zlk_scscpregisterOpenMathCD() {}
ZLK_PLACEHOLDER void zlk_scscp_runserver(t_cctx*, int) {}
