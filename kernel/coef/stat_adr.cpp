// Statistics of the identifier that a script reference names.
#include "coef/coefutil.h"
#include "runtime/objects/objects.h"
#include "runtime/renderers/renderers.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

void zlk_stat_adr(t_cctx* ctx, t_id_elt* ref, int argc, const char** argv) {
  t_render* r = zlk_cctx_getrender(ctx, g_stdout);
  // The statistics cover the whole identifier, also when one element was named.
  const t_idcommon* id = zlk_ids2idc(ref->getSyntax());
  if (!id) {
    r->Vformat(zlk_getmsginfo(213), ref->buildnameinternal());
    return;
  }
  if (ref->getcountaccessor() > 0) {
    if (id->getFlag() == IDF_TABLEAU) r->Vrender_unsafe(zlk_getmsginfo(19));
    else if (id->getFlag() == IDF_TABVAR) r->Vrender_unsafe(zlk_getmsginfo(20));
  }
  id->statopt(ctx, g_stdout, argc, argv);
}
