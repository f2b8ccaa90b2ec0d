// The context's parallel decision. Weak, so that a definition next to the
// rest of the context takes over.
#include "numbers/modenum_type.h"
#include "parallel/zlk_parallel.h"
#include "runtime/cctx.h"
#include "series/cdiv_simplify.h"

__attribute__((weak)) bool t_cctx::couldbeparallel() const {
  if (zlk_get_gcpu() == 1) return false;
  t_eModeNum mode = getModenum();
  if (mode == NUMQUADINT || mode == NUMDBLINT) return false;
  if (mode == NUMFPMP && !getmpfrparallel()) return false;
  if (cdiv_simplifyisenabled()) return false;
  return true;
}
