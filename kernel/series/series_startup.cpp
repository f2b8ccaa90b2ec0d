// Start-up entry of series, truncations and rational fractions: every registration
// of its files, in one place.
#include "series/series_startup.h"
#include "series/angles/angles.h"
#include "series/arith/arith.h"
#include "series/calculus/calculus.h"
#include "series/division/division.h"
#include "series/eval/eval.h"
#include "series/fractions/fractions.h"
#include "series/kinds/kinds.h"
#include "series/powers/powers.h"
#include "series/products/products.h"
#include "series/recpoly/recpoly.h"
#include "series/scriptops/scriptops.h"
#include "series/trig/trig.h"
#include "series/trunc/trunc.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "runtime/steps/steps.h"
#include "series/scriptops/idcoef_ops.h"
#include "series/recpoly/polynome.h"
#include "series/recpoly/polplein.h"
#include "series/values/troncid.h"
#include "series/trunc/troncature.h"
#include "series/values/trmonid.h"

void series_reset_truncation(t_cctx* cctx) { usetronc(cctx, nullptr); }

// The type, kind and step entries are handed over as functions and not called here, so the whole
// list has to run before the tables that need them are built.
void series_startup() {
  zlk_id_register_typeinit(ZLK_IDINIT_TRUNCATION, troncid_vtable_init);
  zlk_id_register_typeinit(ZLK_IDINIT_TRMONOMIAL, trmonid_vtable_init);
  zlk_id_register_typeinit(ZLK_IDINIT_SERIES, serie_vtable_init);
  zlk_id_register_typeinit(ZLK_IDINIT_CONSTANT, constante_vtable_init);
  zlk_id_register_typeinit(ZLK_IDINIT_FRACTION, coefdiv_vtable_init);
  // The two polynomial initialisers take no context, so a lambda accepts the t_cctx* that a kind
  // initialiser is given and drops it.
  coef_register_kindinit([](t_cctx*) { coefpoly_vtable_init(); });
  coef_register_kindinit([](t_cctx*) { coefpolp_vtable_init(); });
  cdiv_simplify_register();
  conjugate_register();
  constante_register();
  epsrewrite_register();
  fraction_register();
  ordoncoef_register();
  polpadd_register();
  polpdiv_register();
  polpmul_register();
  polpmultrmon_register();
  polpvtable_register();
  polyadd_register();
  serie_evalfast_register();
  serie_exp_register();
  serie_integ_register();
  serie_power_register();
  serie_trig_register();
  serie_register();
  // Hands over a callback that puts angmul_an_coefnum into the record of each number kind it is
  // called for, and the angular partial derivative too unless the kind is 0.
  series_calculus_placeholder_register();
  troncwork_register();
  varang_register();
  truncated_register();
  // Fractions get both a start step and a reset step, while truncation gets only a reset step,
  // which passes null to usetronc for the context it is given.
  zlk_register_startstep(ZLK_START_FRACTIONS, cdiv_simplifyinit);
  zlk_register_resetstep(ZLK_RESET_FRACTIONS, cdiv_simplifyreset);
  zlk_register_resetstep(ZLK_RESET_TRUNCATION, series_reset_truncation);
}
