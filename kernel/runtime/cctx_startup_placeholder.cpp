// Placeholder handling of the global context until the context brings its own:
// the context is created and made current on the calling thread (the only worker
// so far), and a reset leaves its settings alone.
#include "runtime/cctx.h"
#include "runtime/zlk_placeholder.h"
#include "runtime/zlk_startup_calls.h"

ZLK_PLACEHOLDER t_cctx* zlk_cctx_init() {
  static t_cctx* s_pglobalctx = new t_cctx;  // never freed
  t_cctx::setLocalCctx(s_pglobalctx);
  return s_pglobalctx;
}
ZLK_PLACEHOLDER void zlk_reset_cctx(t_cctx*) {}
