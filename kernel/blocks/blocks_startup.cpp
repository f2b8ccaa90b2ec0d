// Start-up entry of the block representations: every registration of its files, in
// one place.
#include "blocks/blocks_startup.h"
#include "blocks/calculus/calculus.h"
#include "blocks/dalembert/dalembert.h"
#include "blocks/eval/eval.h"
#include "blocks/extract/extract.h"
#include "blocks/forms/forms.h"
#include "blocks/fourier/fourier.h"
#include "blocks/homog/homog.h"
#include "blocks/kinds/kinds.h"
#include "blocks/registers/registers.h"
#include "blocks/fourier/cfmul_leaves.h"
#include "blocks/leaves/leafmul.h"
#include "coef/coefvtable.h"
#include "series/arith/arith.h"
#include "runtime/steps/steps.h"

// Leaves function pointers with the kernel, which runs them later: initialisers for the three
// kinds' tables, the product hook for leaves, and steps for start, reset and exit. blocks_initmem
// serves both start and reset, so the block memory returns to its default size.
void blocks_initmem() { HDALinitmem(0); }

namespace {
// Fourier leaves too sparse for their box go through the recursive product;
// the others multiply as blocks over the whole series.
bool leaves_mul(t_cctx* ctx, coef* out, const coef& a, const coef& b, bool par) {
  // The order counts: blocks_leafmul is tried just when cf_leaves_mul returns false, and false
  // from both means that neither took the product.
  return cf_leaves_mul(ctx, out, a, b, par) || blocks_leafmul(ctx, out, a, b, par);
}
}  // namespace

void blocks_exit(t_cctx* cctx) {
  if (cctx) HDALexit(cctx);
}

void blocks_startup() {
  // The lambda drops the context, since the initialisers take no argument.
  coef_register_kindinit([](t_cctx*) { coefhomog_vtable_init(); });
  coef_register_kindinit([](t_cctx*) { coefhdal_vtable_init(); });
  coef_register_kindinit([](t_cctx*) { coeffourier_vtable_init(); });
  affcf_register();
  cfregister_register();
  cfwalk_register();
  coefang_register();
  coefext_register();
  zero_hcoef_register();
  haffiche_register();
  hcoef_register();
  homoginfo_register();
  homog_convert_register();
  homog_expand_register();
  hdal_arith_register();
  homog_cells_register();
  hsubst_register();
  hderinteg_register();
  hcoef_angmul_register();
  hevalnum_register();
  hfasteval_register();
  hpower_register();
  g_zlk_blockleaves_mul = leaves_mul;
  zlk_register_startstep(ZLK_START_BLOCKPRODUCTS, HDALmul2bloc_init);
  zlk_register_startstep(ZLK_START_FOURIER, cf_init);
  zlk_register_startstep(ZLK_START_BLOCKMEMORY, blocks_initmem);
  // Reset calls HDALexit directly, whereas exit goes through blocks_exit, which first tests for a
  // null context.
  zlk_register_resetstep(ZLK_RESET_BLOCKEXIT, HDALexit);
  zlk_register_resetstep(ZLK_RESET_BLOCKMEMORY, blocks_initmem);
  zlk_register_resetstep(ZLK_RESET_HOMOG, zlk_homog_reset);
  zlk_register_resetstep(ZLK_RESET_FOURIER, cf_reset);
  zlk_register_exitstep(ZLK_EXIT_BLOCKMEMORY, blocks_exit);
}
