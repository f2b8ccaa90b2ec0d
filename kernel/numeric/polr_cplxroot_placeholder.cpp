// Stand-ins for the complex root finder until it lands: a call reports
// run-time error 473 naming it and gives no root and null outputs.
#include "numeric/polr_roots.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_placeholder.h"

namespace {
int cplxroot_missing(t_idcommon*& roots, t_idcommon*& radii, t_idcommon*& flags) {
  roots = radii = flags = nullptr;
  zlk_runerror(473, "polrd_cplxroot_num");
  return 0;
}
}  // namespace
ZLK_PLACEHOLDER int polrd_cplxroot_num(t_cctx*, const t_polrdzdbl&, bool, int, t_idcommon*& roots,
                                       t_idcommon*& radii, t_idcommon*& flags) {
  return cplxroot_missing(roots, radii, flags);
}
ZLK_PLACEHOLDER int polrd_cplxroot_num(t_cctx*, const t_polrdzfpmp&, bool, int, t_idcommon*& roots,
                                       t_idcommon*& radii, t_idcommon*& flags) {
  return cplxroot_missing(roots, radii, flags);
}
ZLK_PLACEHOLDER int polrd_cplxroot_num(t_cctx*, const t_polrdzquad&, bool, int, t_idcommon*& roots,
                                       t_idcommon*& radii, t_idcommon*& flags) {
  return cplxroot_missing(roots, radii, flags);
}
