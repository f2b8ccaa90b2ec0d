// Real powers and exponentials of values holding blocks. The recurrences run
// on the dense recursive form, where the homogeneous variables lead and the
// truncation of VHOMOG stands for one group of all of them; a product by 1
// under that truncation then drops what the coefficients of the lower powers
// carried past the total degree, and the result goes back into blocks.
#include "blocks/blocks_startup.h"
#include "blocks/blocks.h"
#include "blocks/hdal_state.h"
#include "blocks/hmul.h"
#include "blocks/homog_expand.h"
#include "blocks/homoginfo.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/cctx.h"
#include "runtime/zlk_error.h"
#include "series/exponents.h"
#include "series/ordoncoef.h"
#include "series/polplein.h"
#include "series/polynome.h"
#include "series/serie_exp.h"
#include "series/serie_power.h"
#include "series/troncature.h"

namespace {

coef blocks_dense_truncated(coef s, coef (*f)(t_cctx*, const coef&, const void*), const void* arg) {
  t_cctx* caller = t_cctx::getLocalCctx();
  const bool dal = zlk_coef_treeholds(s, BH_HDAL);
  t_cctx priv;
  priv.pushLocalCctx(caller);
  priv.setMode(ZLK_MODE_POLP);
  t_variable* v = nullptr;
  troncature* t0 = priv.getTronc();
  troncature* t1 = nullptr;
  if (Homogistronc(&priv, &v)) {
    t1 = HtroncHomog2Var(t0, v);
    usetronc(&priv, t1);
  }
  // every block part expanded: no block is left to keep the homogeneous
  // variables at the last ranks
  HDALinv(&s);
  if (!zlk_errorflag()) changcoef_plein(&s);
  zlk_reorder_truncated_first(&priv);
  coef r = coef_zero();
  if (!zlk_errorflag()) {
    coef b = ordoncoef(&priv, s);
    s = coef_zero();
    int keep = 0;
    mode_convert(&priv, &b, 0, 0, &keep);
    r = f(&priv, b, arg);
    annulcoef(&b);
    if (t1 && !zlk_errorflag()) r = zlk_mulcoef(&priv, r, 0, *priv.get1(), 1);
  }
  annulcoef(&s);
  if (t1) {
    usetronc(&priv, t0);
    annultronc(t1);
  }
  priv.popLocalCctx();
  if (zlk_errorflag()) {
    annulcoef(&r);
    return coef_zero();
  }
  r = ordoncoef(caller, r);
  int keep = 0;
  mode_convert(caller, &r, 0, 0, &keep);
  zlk_homog_coef(&r);
  if (dal && !zlk_errorflag()) homog2HDAL(caller, &r);
  return r;
}

// exp of a block value is the exponential of series
void exp_own(t_coef_vtable& r) { r.exp = exponentiel_coef; }
}  // namespace

void hpower_register() {
  zlk_serie_setdensetruncated_blocks(blocks_dense_truncated);
  coef_vtable_register_kindcells({.kind = BH_HOMOG, .own = exp_own});
  coef_vtable_register_kindcells({.kind = BH_HDAL, .own = exp_own});
}
