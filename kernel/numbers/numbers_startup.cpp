// Start-up entry of the numeric kinds: every registration of its files, in one
// place.
#include "numbers/numbers_startup.h"
#include "coef/coefvtable.h"
#include "numbers/coef_funcmath.h"
#include "numbers/modenum.h"
#include "numbers/dblcoef.h"
#include "numbers/fpmpcoef.h"
#include "numbers/intcomplcoef.h"
#include "numbers/intdblcoef.h"
#include "numbers/intmpcoef.h"
#include "numbers/intquadcoef.h"
#include "numbers/quadcoef.h"
#include "numbers/ratcoef.h"
#include "numbers/ratmpcoef.h"
#include "numbers/zdblcoef.h"
#include "numbers/zgmpcoef.h"
#include "numbers/zquadcoef.h"
#include "numbers/zratcoef.h"
#include "runtime/zlk_steps.h"

void numbers_startup() {
  // The kinds in the order their records are filled.
  coef_register_kindinit([](t_cctx*) { coefdbl_vtable_init(); });
  coef_register_kindinit([](t_cctx*) { coefzdbl_vtable_init(); });
  coef_register_kindinit([](t_cctx*) { coefrat_vtable_init(); });
  coef_register_kindinit([](t_cctx*) { coefzrat_vtable_init(); });
  coef_register_kindinit([](t_cctx*) { coefquad_vtable_init(); });
  coef_register_kindinit([](t_cctx*) { coefzquad_vtable_init(); });
  coef_register_kindinit([](t_cctx*) { coefintdbl_vtable_init(); });
  coef_register_kindinit([](t_cctx*) { coefzintdbl_vtable_init(); });
  coef_register_kindinit([](t_cctx*) { coefintquad_vtable_init(); });
  coef_register_kindinit([](t_cctx*) { coefzintquad_vtable_init(); });
  coef_register_kindinit([](t_cctx*) { coefintmp_vtable_init(); });
  coef_register_kindinit([](t_cctx*) { coefzintmp_vtable_init(); });
  coef_register_kindinit([](t_cctx*) { coefratmp_vtable_init(); });
  coef_register_kindinit([](t_cctx*) { coefzratmp_vtable_init(); });
  coef_register_kindinit([](t_cctx*) { coeffpmp_vtable_init(); });
  coef_register_kindinit([](t_cctx*) { coefzfpmp_vtable_init(); });
  biasio_register();
  dblcoef_register();
  dblcoef_text_register();
  modenum_register();
  modenum_convert_register();
  zlk_register_startstep(ZLK_START_RANDOM, zlk_random_init);
  zlk_register_startstep(ZLK_START_RATIONALS, rat_init);
  zlk_register_startstep(ZLK_START_MODENUM, modenum_init);
}
