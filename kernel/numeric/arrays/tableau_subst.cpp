// What the series calculus reads of arrays: the substitution of the values of
// one array for the variables of another in a series, place by place, and the
// elements that multiply the harmonics of a series (angmul).
#include <vector>
#include "numeric/arrays/arrays.h"
#include "numeric/arrays/tableau.h"
#include "polynomials/polr_subst.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"
#include "series/subst/subst.h"
#include "series/calculus/calculus.h"
#include "language/interp/arbreid.h"

namespace {
// Turns the two arrays into parallel lists, so that vars[i] receives values[i], and hands both
// lists to the series substitution. X is cast without a test of its kind, so the caller must pass
// an array there; V is tested here.
t_idcommon* subst_arrays(t_cctx* ctx, t_serie* s, const t_idcommon* X, const t_idcommon* V) {
  auto refuse = [&] {
    zlk_runerror(ctx, 542, s->getkindword(), X->getkindword(), V->getkindword());
    return nullptr;
  };
  if (!affect_is_array(V->getFlag())) return refuse();
  const auto* tx = static_cast<const t_tableau*>(X);
  const auto* tv = static_cast<const t_tableau*>(V);
  if (!tx->isdim_compatible(tv)) {
    zlk_runerror(ctx, 114);
    return nullptr;
  }
  std::vector<t_variable*> vars;
  std::vector<const t_idcommon*> values;
  for (int32_t i = 0; i < tx->getSize(); ++i) {
    const t_idcommon* x = tx->getid(i);
    const t_idcommon* v = tv->getid(i);
    const short fv = v ? v->getFlag() : 0;
    // A missing value has kind 0 and fails the same test as a wrong kind. Refusing here is cheap,
    // as the result series does not exist yet.
    if (!x || x->getFlag() != IDF_VARIABLE || (fv != IDF_SERIE && fv != IDF_CONSTANTE && fv != IDF_VARIABLE))
      return refuse();
    vars.push_back(const_cast<t_variable*>(static_cast<const t_variable*>(x)));
    values.push_back(v);
  }
  auto* r = new t_serie(nullptr);
  substser_values(ctx, r, s, vars, values, tx, tv);
  // The result exists even when the substitution fails, so it has to be released before returning
  // null.
  if (t_cctx::haveError()) {
    r->Vdelete();
    return nullptr;
  }
  return r->convertid();
}
}  // namespace

namespace {
t_tableau* astableau(t_idcommon* o) { return o && o->getFlag() == IDF_TABLEAU ? static_cast<t_tableau*>(o) : nullptr; }
// Place k of the array carries the index first + k * step. False leaves the three outputs unset,
// so they may be read only after true.
bool range(t_tableau* t, int32_t& first, int32_t& step, int64_t& count) {
  if (t->getnbdim() != 1 || !t->getdims()) return false;
  first = t->getdims()->first;
  step = t->getdims()->step;
  count = (int64_t)t->getdims()->count;
  return true;
}
// k is a place counted from 0, not an index: in an array indexed 3, 5, 7, k = 1 reads the element
// of index 5.
coef element(t_cctx* ctx, t_tableau* t, int64_t k) { return valeur_id_tabcopy(ctx, t->getelt((int32_t)k)); }
}  // namespace

namespace {
int32_t find_var(const t_tableau* X, const t_variable* v) {
  int32_t k;
  return X->find(v, k) ? k : -1;
}
const t_idcommon* element_of(const t_tableau* V, int32_t k) { return V->getid(k); }
}  // namespace

void tableau_subst_register() {
  // These calls connect the series and polynomial code to arrays. The brace lists are positional,
  // so the functions must stay in the order of the members they fill.
  zlk_serie_setsubstarrays(subst_arrays);
  zlk_polr_settabvararrays({find_var, element_of});
  zlk_serie_setangmularrays({astableau, range, element});
}
