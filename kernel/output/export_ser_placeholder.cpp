// The series exporter to TeX, MathML, Fortran and C files comes with the
// printing layer's export writers; until then an export reports that it is
// not available.
#include <cstdio>
#include "runtime/zlk_error.h"
#include "runtime/zlk_placeholder.h"

class t_cctx;
class t_serie;

ZLK_PLACEHOLDER int export_ser(t_cctx* cctx, const t_serie*, FILE*, int) {
  zlk_runerror(cctx, 701);
  return 0;
}
