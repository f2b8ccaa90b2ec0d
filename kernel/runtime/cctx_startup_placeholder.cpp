// Placeholder handling of the global context until the context brings its own:
// the context is created and made current on every scheduler worker, and a reset
// leaves its settings alone.
#include "parallel/velta.h"
#include "runtime/cctx.h"
#include "runtime/zlk_placeholder.h"
#include "runtime/zlk_startup_calls.h"

namespace {
struct t_setglobalcctx {
  t_cctx* c;
  void operator()() const { t_cctx::setLocalCctx(c); }
};
}  // namespace

ZLK_PLACEHOLDER t_cctx* zlk_cctx_init() {
  static t_cctx* s_pglobalctx = new t_cctx;  // never freed
  t_setglobalcctx f{s_pglobalctx};
  VELTA_executeonallnodes(f);
  return s_pglobalctx;
}
ZLK_PLACEHOLDER void zlk_reset_cctx(t_cctx*) {}
