// The number kinds' raw block element arrays of binary series files.
#include "coef/coefvtable.h"
#include "output/affiche.h"
#include "output/serfile.h"
#include "output/output_startup.h"

namespace {
void output_number(int a, t_coefnum_nature) {
  t_coef_vtable& r = coef_kindrec(a);
  r.Hcoef_saveHcoef_num = saveHcoef_num;
  r.Hcoef_loadHcoef_num = loadHcoef_num;
}
}  // namespace

void coefnum_output_placeholder_register() {
  coef_vtable_register_kindcells({.kind = ZLK_COEF_NOKIND, .number = output_number});
}
