// Stand-ins for the calculus entries that the number kinds hold: a script
// reaches them, so each reports run-time error 473 naming itself.
#include "series/series_calculus.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_placeholder.h"
#include "series/series_startup.h"

#define NOT_YET(n) zlk_runerror(473, #n)

ZLK_PLACEHOLDER coef angmul_an_coefnum(t_cctx*, coef*, int, t_variable const*, t_tableau*, t_variable const*, int) {
  NOT_YET(angmul_an_coefnum);
  return coef_zero();
}

ZLK_PLACEHOLDER coef angmul(t_cctx*, coef* c, int keep, t_variable*, t_idcommon*) {
  NOT_YET(angmul);
  if (!keep) annulcoef(c);
  return coef_zero();
}

namespace {
void calculus_numbercells(int a, t_coefnum_nature) {
  t_coef_vtable& r = coef_kindrec(a);
  if (a != 0) r.der_partielle_varang = coefnum_der_partielle_varang;
  r.angmul = angmul_an_coefnum;
}

}  // namespace

void series_calculus_placeholder_register() {
  coef_vtable_register_kindcells(
      {.kind = ZLK_COEF_NOKIND, .number = calculus_numbercells});
}
