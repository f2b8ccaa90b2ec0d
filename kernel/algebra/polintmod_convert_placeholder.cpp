// Stand-in until the modular polynomials land: a call reports run-time error
// 473 naming itself and gives nothing.
#include "algebra/polintmod_convert.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_placeholder.h"

ZLK_PLACEHOLDER t_idcommon* idpolintmod_convert_to_Z(t_cctx* cctx, const t_idcommon*) {
  zlk_runerror(cctx, 473, "idpolintmod_convert_to_Z");
  return nullptr;
}
