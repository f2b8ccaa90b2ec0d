/*
 * Fills the zero kind's operation record, so that code dispatching on a block's element kind can
 * treat an empty block like another one. Start-up calls zero_hcoef_register, which hands
 * zero_blocks to the table of kinds; zero_blocks then stores the shared element routines, the
 * search and walk cells, and the stubs defined here, which read nothing and leave their arguments
 * untouched.
 */
#include "blocks/registers/zero_hcoef.h"
#include "blocks/cells/hcoef_cherchecoef.h"
#include "blocks/cells/hcoef_cherchecoef_ang.h"
#include "blocks/core/hcoef_elements.h"
#include "blocks/cells/hcoef_varang.h"
#include "blocks/cells/hcoef_walk.h"
#include "coef/coefvtable.h"
#include "blocks/registers/registers.h"

int zero_Min_Max_Polynome_Hcoef(int*, int*, int, t_homogtabexp_base const*, Hcoef const*) { return 0; }
void zero_compress_Hcoef(int, Hcoef*) {}
void zero_uncompress_Hcoef(Hcoef*) {}
void zero_ppcm_denominateur_Hcoef(t_cctx*, coef*, Hcoef const*) {}

namespace {

// The zero kind as the element kind of blocks.
void zero_blocks(t_coef_vtable& z) {
  z.Hcoef_setall_1 = Hcoef_setall_1;
  z.Hcoef_copydata = Hcoef_copydata;
  z.Hcoef_affect0 = Hcoef_affect0;
  z.Hcoef_affect1 = Hcoef_affect1;
  hcoef_varang_zerocells(z);
  // an empty block is of the zero kind: its search finds nothing
  hcoef_cherchecoef_ext_cells<double*>(z);
  hcoef_cherchecoef_ang_cells(z);
  hcoef_cherchecoeflien_ext_cells(z);
  hcoef_walk_cells(z);
  // Both indices of this slot are filled, so whichever pair a caller uses reaches the stub, whose
  // 0 comes with lo and hi unchanged.
  for (auto& row : z.Hcoef_Min_Max_Polynome)
    for (auto& cell : row) cell = zero_Min_Max_Polynome_Hcoef;
  z.Hcoef_compress = zero_compress_Hcoef;
  z.Hcoef_uncompress = zero_uncompress_Hcoef;
  z.Hcoef_ppcm_denominateur = zero_ppcm_denominateur_Hcoef;
}

}  // namespace

void zero_hcoef_register() { coef_vtable_register_kindcells({BH_ZERO, zero_blocks, nullptr, nullptr}); }
