// Start-up entry of SCSCP and OpenMath: every registration of its files, in one
// place.
#include "scscp/scscp_startup.h"
#include "runtime/objects/objects.h"
#include "runtime/steps/steps.h"
#include "scscp/protocol/scscp_xmllib.h"
#include "scscp/xmllib.h"

void scscp_startup() {
  zlk_id_register_typeinit(ZLK_IDINIT_REMOTEOBJECT, remoteobject_vtable_init);
  zlk_id_register_typeinit(ZLK_IDINIT_ALLOWEDHEAD, scscpallowedhead_vtable_init);
  zlk_id_register_typeinit(ZLK_IDINIT_OPENMATH, openmathobj_vtable_init);
  zlk_id_register_typeinit(ZLK_IDINIT_SCSCPCLIENT, idscscpclient_vtable_init);
  scscp_allowed_cd_register();
  // the SCSCP library decodes XML through libxml2, loaded on its first decode
  SCSCP_setxmllib(zlk_xmllib);
  zlk_register_startstep(ZLK_START_OPENMATHCD, zlk_scscpregisterOpenMathCD);
  zlk_register_exitstep(ZLK_EXIT_XML, zlk_xmllib_exit);
}
