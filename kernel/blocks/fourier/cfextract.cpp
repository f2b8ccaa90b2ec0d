// Coefficient extraction from Fourier blocks. A block is a leaf of its series:
// no level below it fixes a variable, so every request left open here is
// answered by the block's own exponents.
#include "blocks/fourier/cfextract.h"
#include <vector>
#include "blocks/core/cf.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"

coef cf_cherchecoef_ext(t_cctx*, coef const* c, list_varval* l) {
  const fourcoef& f = coef_cf(*c);
  const fourvardeg* d = f.descr;
  std::vector<const list_varval*> sel(d->count, nullptr);
  for (const list_varval* q = l; q; q = q->next) {
    const int i = fvd_position(d, q->variable);
    if (i < 0) {
      if (!q->inuse && q->value[0] != 0) return coef_zero();
      continue;
    }
    const int32_t p = q->getint();
    if (p < d->lower[i] || p > d->upper[i] || !(q->value[0] == q->value[0])) return coef_zero();
    sel[i] = q;
  }
  // the slice at the powers, then moved to degree 0 inside the whole box
  fourvardeg* narrow = fvd_copy(d);
  for (uint32_t i = 0; i < d->count; ++i)
    if (sel[i]) narrow->lower[i] = narrow->upper[i] = sel[i]->getint();
  fourcoef t = cf_redim(f, narrow);
  if (!t.block) return coef_zero();
  for (uint32_t i = 0; i < d->count; ++i)
    if (sel[i]) t.descr->lower[i] = t.descr->upper[i] = 0;
  fourcoef r = cf_redim(t, fvd_copy(d));
  cf_delete(t);
  if (!r.block) return coef_zero();
  return cf_value(r);
}

coef cf_cherchecoef_ang(const fourcoef& f, const list_varval* l) {
  constexpr uint8_t settled = 2;
  const fourvardeg* d = f.descr;
  const uint32_t n = d->count;
  // the open request each block variable counts for, + for the variable
  // itself, - for its conjugate
  std::vector<const list_varval*> req(n, nullptr);
  std::vector<int> sign(n, 0);
  for (const list_varval* q = l; q; q = q->next) {
    if (q->inuse == settled) continue;
    bool met = false;
    for (uint32_t j = 0; j < n; ++j) {
      const int s = q->variable == d->var[j] ? 1 : q->variable->getconj() == d->var[j] ? -1 : 0;
      if (s == 0 || req[j]) continue;
      req[j] = q;
      sign[j] = s;
      met = true;
    }
    if (!met && q->value[0] != 0) return coef_zero();
  }
  fourcoef r = cf_copy(f);
  if (r.block->kind == BH_ZERO) return cf_value(r);
  // an element that owns storage (MPFR, GMP) is cleared by its kind's own
  // cell: a byte copy of the shared zero would be released twice
  const auto clear = coef_kindrec(r.block->kind).Hcoef_affect0;
  int32_t* e = fvd_initexpo(d);
  for (int i = 0; i < r.block->count; ++i, fvd_incexpo(d, e, n - 1)) {
    bool keep = true;
    for (const list_varval* q = l; q && keep; q = q->next) {
      if (q->inuse == settled) continue;
      int64_t m = 0;
      for (uint32_t j = 0; j < n; ++j)
        if (req[j] == q) m += sign[j] * (int64_t)e[j];
      keep = (double)m == q->value[0];
    }
    if (!keep) clear(r.block, i);
  }
  free(e);
  return cf_value(r);
}
