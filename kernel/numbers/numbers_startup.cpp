// Start-up entry of the numeric kinds: every registration of its files, in one
// place.
#include "numbers/numbers_startup.h"
#include "numbers/intlib/intlib.h"
#include "numbers/machine/machine.h"
#include "numbers/modes/modes.h"
#include "numbers/text/text.h"
#include "coef/coefkind.h"
#include "coef/coefvtable.h"
#include "numbers/common/coef_funcmath.h"
#include "numbers/common/gmpmem.h"
#include "numbers/modes/modenum.h"
#include "numbers/machine/ratcoef.h"
#include "numbers/mpfr/fpmpcoef.h"
#include "runtime/system/system.h"
#include "runtime/steps/steps.h"

// The initialiser of each number kind, named in its row of coef/kinds.txt.
#define ZLK_NUMBERS_KINDINIT(K, INIT) void INIT();
ZLK_COEF_KINDINITS_numbers(ZLK_NUMBERS_KINDINIT)
#undef ZLK_NUMBERS_KINDINIT

void numbers_startup() {
  // The kinds of coef/kinds.txt, in the order their records are filled.
#define ZLK_NUMBERS_KINDINIT(K, INIT) coef_register_kindinit([](t_cctx*) { INIT(); });
  ZLK_COEF_KINDINITS_numbers(ZLK_NUMBERS_KINDINIT)
#undef ZLK_NUMBERS_KINDINIT
  biasio_register();
  dblcoef_register();
  dblcoef_text_register();
  modenum_register();
  modenum_convert_register();
  zlk_setrefusedblock(zlk_gmpmem_spare);
  zlk_setscratchrelease([] {
    zlk_gmpmem_releasescratch();
    fpmp_dropcaches();
  });
  zlk_register_startstep(ZLK_START_RANDOM, zlk_random_init);
  zlk_register_startstep(ZLK_START_RATIONALS, rat_init);
  zlk_register_startstep(ZLK_START_MODENUM, modenum_init);
}
