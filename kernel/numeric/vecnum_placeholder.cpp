// Until the vector subsystem registers its kinds: the fixed vector flags.
#include "runtime/zlk_placeholder.h"
#include "numeric/vecnum.h"
#include "runtime/zlk_error.h"

ZLK_PLACEHOLDER bool zlk_id_isvecnum(const t_idcommon* v) {
  switch (v->getFlag()) {
    case 9: case 10: case 12: case 13: case 14: case 15: return true;
    default: return false;
  }
}

// No vector exists before the vector subsystem registers its kinds.
ZLK_PLACEHOLDER t_vecnum* zlk_vecnum_todbl(const t_vecnum* v) { zlk_iceerror(1010, "zlk_vecnum_todbl", (int)v->getFlag()); }
ZLK_PLACEHOLDER void zlk_vecnum_affect_coef_vind(t_vecnum* v, coef, const t_vecnum*) {
  zlk_iceerror(1010, "zlk_vecnum_affect_coef_vind", (int)v->getFlag());
}
ZLK_PLACEHOLDER void zlk_vecnum_affect_vind(t_vecnum* v, const t_vecnum*, const t_vecnum*) {
  zlk_iceerror(1010, "zlk_vecnum_affect_vind", (int)v->getFlag());
}
