#include "numeric/arrays/tabnum_coef_minmax.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"

namespace {
// Each value reduced to its own extremum (a vector to its smallest or largest
// element, a constant to itself), the best of them kept: on a tie the earlier
// one. The values leave the list; an error releases what was kept.
template <bool MAX>
t_idcommon* best(t_simplelist<t_detidcommon*>& values) {
  t_idcommon* kept = nullptr;
  bool first = true;
  for (auto it = values.begin(); it.end() && !zlk_errorflag(); it.next()) {
    t_detidcommon* d = *it.get();
    t_idcommon* v = d->getIdc();
    const bool owner = d->getDelete();
    d->setIdc(nullptr, false);
    t_idcommon* m = MAX ? v->Vmax(owner) : v->Vmin(owner);
    if (first || !m) {
      if (!m && kept) kept->Vdelete();
      kept = m;
      first = false;
    } else if (MAX ? zlk_id_cmpgt<bool>(m, kept) : zlk_id_cmplt<bool>(m, kept)) {
      kept->Vdelete();
      kept = m;
    } else {
      m->Vdelete();
    }
  }
  if (zlk_errorflag() && kept) {
    kept->Vdelete();
    kept = nullptr;
  }
  return kept;
}

// Each value folds itself into the running result, which the first one makes;
// a value that answers null stops the walk.
template <bool MAX>
t_idcommon* terms(t_vectorptr<t_detidcommon*>* values) {
  if (!values) return nullptr;
  t_idcommon* result = nullptr;
  for (uint64_t i = 0; i < values->getsize() && !zlk_errorflag(); ++i) {
    t_detidcommon* d = (*values)[i];
    if (!d) continue;
    const bool owner = d->getDelete();
    t_idcommon* v = d->moveIdc();
    if (!v) continue;
    if (!(MAX ? v->VMAXTERME(result, owner) : v->VMINTERME(result, owner))) break;
  }
  delete values;
  if (zlk_errorflag() && result) {
    result->Vdelete();
    result = nullptr;
  }
  return result;
}
}  // namespace

t_idcommon* tabnum_coef_min(t_simplelist<t_detidcommon*>& values) { return best<false>(values); }
t_idcommon* tabnum_coef_max(t_simplelist<t_detidcommon*>& values) { return best<true>(values); }
t_idcommon* tabnum_minterme(t_vectorptr<t_detidcommon*>* values) { return terms<false>(values); }
t_idcommon* tabnum_maxterme(t_vectorptr<t_detidcommon*>* values) { return terms<true>(values); }
