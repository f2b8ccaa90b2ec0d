// Stand-ins for the number kinds' extraction entries until the extraction
// lands: a script reaches them, so each reports run-time error 473 naming
// itself and gives zero.
#include "blocks/coefextract.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_placeholder.h"
#include "runtime/zlk_vector.h"
#include "blocks/blocks_startup.h"

#define NOT_YET(n) zlk_runerror(473, #n)

ZLK_PLACEHOLDER coef cherchecoef_ang_coefnum(coef*, list_varval*, int) {
  NOT_YET(cherchecoef_ang_coefnum);
  return coef_zero();
}

ZLK_PLACEHOLDER coef coef_ang(t_cctx*, coef* c, list_varval*, int keep) {
  NOT_YET(coef_ang);
  if (!keep) annulcoef(c);
  return coef_zero();
}

namespace {
void extract_number(int a, t_coefnum_nature) {
  t_coef_vtable& r = coef_kindrec(a);
  r.cherchecoef_ang = cherchecoef_ang_coefnum;
}
}  // namespace

void coefextract_placeholder_register() {
  coef_vtable_register_kindcells({.kind = ZLK_COEF_NOKIND, .number = extract_number});
}
