// Stand-in for the number kinds' entry of the cosine and sine display until it
// lands: a script reaches it, so it reports run-time error 473 naming itself;
// and the number kinds' raw block element arrays of binary series files.
#include "coef/coefvtable.h"
#include "output/affiche.h"
#include "output/serfile.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_placeholder.h"
#include "output/output_startup.h"

#define NOT_YET(n) zlk_runerror(473, #n)

ZLK_PLACEHOLDER void printcoef_bycos_coefnum(t_cctx*, FILE*, coef*, list_sortie*, list_sortie*, list_double_sortie*,
                                             coef, int*) {
  NOT_YET(printcoef_bycos_coefnum);
}

namespace {
void output_number(int a, t_coefnum_nature) {
  t_coef_vtable& r = coef_kindrec(a);
  r.print_bycos = printcoef_bycos_coefnum;
  r.Hcoef_saveHcoef_num = saveHcoef_num;
  r.Hcoef_loadHcoef_num = loadHcoef_num;
}
}  // namespace

void coefnum_output_placeholder_register() {
  coef_vtable_register_kindcells({.kind = ZLK_COEF_NOKIND, .number = output_number});
}
