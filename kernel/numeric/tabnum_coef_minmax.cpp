/*
 * Walks the list once with a borrowed pointer to the best value so far and copies only the winner;
 * the entry points differ in the comparison alone.
 */
#include "numeric/tabnum_coef_minmax.h"
#include "runtime/detidcommon.h"
#include "runtime/id_vtable.h"
#include "runtime/idcommon.h"
#include "runtime/zlk_error.h"

namespace {
template <bool (*BETTER)(const t_idcommon*, const t_idcommon*)>
t_idcommon* best(t_simplelist<t_detidcommon*>& values) {
  const t_idcommon* b = nullptr;
  for (auto it = values.begin(); it.end(); it.next()) {
    const t_idcommon* v = (*it.get())->getIdc();
    if (!b || BETTER(v, b)) b = v;
    // The comparison itself may raise the error, so the flag is tested each round.
    if (zlk_errorflag()) return nullptr;
  }
  return b ? b->Vcopy() : nullptr;
}
}  // namespace

t_idcommon* tabnum_coef_min(t_simplelist<t_detidcommon*>& values) { return best<zlk_id_cmplt<bool>>(values); }
t_idcommon* tabnum_coef_max(t_simplelist<t_detidcommon*>& values) { return best<zlk_id_cmpgt<bool>>(values); }
