// The global context of the session.
#include "parallel/velta.h"
#include "runtime/objects/objects.h"
#include "startup/cctx_init.h"

namespace {
t_cctx* s_pglobalctx = nullptr;  // never freed

struct zlk_cctx_init_functor {
  void operator()() { t_cctx::setLocalCctx(s_pglobalctx); }
};
}  // namespace

// The functor reads s_pglobalctx only when it runs, so the pointer must be assigned and its
// context prepared before the broadcast; otherwise workers would take up a null or half-prepared
// context.
t_cctx* zlk_cctx_init() {
  t_cctx::setcouldbeparallel();
  s_pglobalctx = new t_cctx;
  s_pglobalctx->initAffVar();
  s_pglobalctx->setUserLibraryPath("");
  zlk_cctx_init_functor f;
  VELTA_executeonallnodes(f);
  t_cctx::setLocalCctx(s_pglobalctx);
  return s_pglobalctx;
}

void zlk_reset_cctx(t_cctx* cctx) { cctx->reset(); }
