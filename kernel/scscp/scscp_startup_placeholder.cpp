// Placeholder start-up entries of SCSCP, outside sessions and plotting until they
// land.
#include "runtime/zlk_placeholder.h"
#include "scscp/scscp_startup.h"

ZLK_PLACEHOLDER void remoteobject_vtable_init() {}
ZLK_PLACEHOLDER void idscscpclient_vtable_init() {}
