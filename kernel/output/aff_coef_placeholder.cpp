// Until the printing layer lands: numbers through their kind's text form;
// other kinds print nothing.
#include "runtime/zlk_placeholder.h"
#include <cstdlib>
#include "coef/coefvtable.h"
#include "output/aff_coef.h"

ZLK_PLACEHOLDER int aff_coef(t_cctx*, FILE* f, const coef* c) {
  if (zlk_iszero(*c)) {
    fputs("0", f);
    return 1;
  }
  if (coef_idflag(*c) != 3) return 0;
  char* s = g_zlk_coef_vtable[(unsigned char)c->flag].coef2str(c);
  if (s) {
    fputs(s, f);
    free(s);
  }
  return 1;
}
