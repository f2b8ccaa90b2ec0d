// The block representations' entries that the command bindings call.
#include "blocks/block_declare.h"
#include "blocks/cf.h"
#include "blocks/coefextract.h"
#include "blocks/blocks_startup.h"
#include "language/commands/blockhooks.h"

// Hands the functions over as one table of pointers matched by field name, not by position; a hook
// added to that struct must be named here too, or it keeps its default value.
void block_commands_register() {
  zlk_register_block_hooks({
      .coef_ang = coef_ang,
      .init_homogene = init_homogene,
      .HDALinit = HDALinit,
      .HDALinitOld = HDALinitOld,
      .zlk_init_varhomog = zlk_init_varhomog,
      .HDALinitvar = HDALinitvar,
      .HDALparitevar = HDALparitevar,
      .cf_varcreedeg = cf_varcreedeg,
      .cf_varconcat = cf_varconcat,
      .cf_setvardeg = cf_setvardeg,
      .cf_substfft = cf_substfft,
  });
}
