// Exported functions that reach the printers and the operation table.
#include <cstdint>
#include <memory>

#include "coef/coefvtable.h"
#include "output/render.h"
#include "runtime/objects/objects.h"
#include "startup/zlk_startup.h"

void zlk_setrender(t_cctx* cctx, int kind) {
  if (!cctx) cctx = t_cctx::getLocalCctx();
  if (!cctx) return;
  // Contexts copied from this one may still hold the previous renderer: the
  // renderers are shared, one per kind, made on first use and kept for the
  // process, so a change of renderer neither leaks nor frees one in use.
  static std::unique_ptr<t_render> s_renderers[5];
  const int k = kind >= 1 && kind <= 4 ? kind : 0;
  if (!s_renderers[k]) s_renderers[k].reset(zlk_render_new(k));
  cctx->setRender(s_renderers[k].get());
}

size_t zlk_get_BHSize(signed char kind) { return kind < 0 ? SIZE_MAX : g_BHSize[kind]; }
