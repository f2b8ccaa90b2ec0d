// Placeholders of the vector operations until the vector subsystem lands.
#include "runtime/zlk_placeholder.h"
#include "numeric/vecnum.h"
#include "runtime/zlk_error.h"

// Nothing is returned after the report, so zlk_iceerror must not come back; v is read for its flag
// and must not be null, here and below.
ZLK_PLACEHOLDER t_vecnum* zlk_vecnum_todbl(const t_vecnum* v) { zlk_iceerror(1010, "zlk_vecnum_todbl", (int)v->getFlag()); }
ZLK_PLACEHOLDER void zlk_vecnum_affect_coef_vind(t_vecnum* v, coef, const t_vecnum*) {
  zlk_iceerror(1010, "zlk_vecnum_affect_coef_vind", (int)v->getFlag());
}
ZLK_PLACEHOLDER void zlk_vecnum_affect_vind(t_vecnum* v, const t_vecnum*, const t_vecnum*) {
  zlk_iceerror(1010, "zlk_vecnum_affect_vind", (int)v->getFlag());
}
