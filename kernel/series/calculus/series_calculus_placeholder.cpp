// The calculus entries that the number kinds hold, stored into their records.
#include "series/calculus/series_calculus.h"
#include "coef/coefvtable.h"
#include "series/calculus/calculus.h"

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
