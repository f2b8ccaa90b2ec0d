// Start-up entry of the block representations: every registration of its files, in
// one place.
#include "blocks/blocks_startup.h"
#include "coef/coefvtable.h"

void blocks_startup() {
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
}
