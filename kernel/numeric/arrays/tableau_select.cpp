// Whole-array conversions: an array of vectors to a matrix of numbers, the
// selection of the elements of a one-dimensional array whose condition element
// is 1, in their order, and equations made exact with integer coefficients.
#include "numeric/arrays/tableau.h"
#include "coef/coefarithm.h"
#include "coef/coefvtable.h"
#include "numbers/modes/modes.h"
#include "numeric/arrays/tableau_literal.h"
#include "numeric/vectors/vecnum.h"
#include "numeric/vectors/vecnum_vtable.h"
#include "numeric/vectors/vecnumt.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/containers/containers.h"
#include "series/values/values.h"

bool tableau_check_size(const t_tableau* a, const t_tableau* b, bool& samebounds) {
  samebounds = false;
  if (a->getnbdim() != b->getnbdim()) return false;
  const list_dim_tab *da = a->getdims(), *db = b->getdims();
  bool same = true;
  for (; da && db; da = da->next, db = db->next) {
    if (da->count != db->count) return false;
    same = same && da->first == db->first && da->step == db->step;
  }
  samebounds = same && !da && !db;
  return !da && !db;
}

bool tableau_check_size(const t_tableau* a, const t_tableau* b) {
  bool same = false;
  return tableau_check_size(a, b, same);
}

// Every condition element must be a number: another kind (a series, a string,
// an empty element) has no meaning as a condition and is refused with 550
// before anything is built.
t_idcommon* t_tableau::Vselect(const t_idcommon* cond) const {
  if (cond->getFlag() != IDF_TABLEAU) {
    zlk_runerror(550);
    return nullptr;
  }
  const auto* c = static_cast<const t_tableau*>(cond);
  if (!tableau_check_size(c, this)) {
    zlk_runerror(549);
    return nullptr;
  }
  if (m_nbdim != 1) {
    zlk_runerror(257);
    return nullptr;
  }
  int32_t count = 0;
  for (const list_elt_tab* e = c->getelts(); e; e = e->next) {
    if (e->data->getFlag() != IDF_CONSTANTE) {
      zlk_runerror(550);
      return nullptr;
    }
    if (e->data->Vislonginteger() && e->data->Vgetlonginteger() == 1) ++count;
  }
  if (count == 0) return new t_constante(nullptr, 0);
  t_tableau* r = creeinit_tab(count);
  list_elt_tab* d = r->getelts();
  for (const list_elt_tab *e = c->getelts(), *v = getelts(); e && v && !zlk_errorflag(); e = e->next, v = v->next)
    if (e->data->Vislonginteger() && e->data->Vgetlonginteger() == 1) {
      init_elt_tab_idc(r, v->data->Vcopy(), d);
      d = d->next;
    }
  if (zlk_errorflag()) {
    r->Vdelete();
    return nullptr;
  }
  return r;
}

t_tableau* vnum2dimn(t_cctx* cctx, const t_tableau* array) {
  if (!tableau_havetabnum(array)) {
    zlk_runerror(cctx, 256);
    return nullptr;
  }
  short kind = modenum_gettabnumreel(cctx);
  int32_t m = 0, n = 0;
  if (!tableau_check(array, kind, m, n, true)) {
    zlk_runerror(cctx, 259);
    return nullptr;
  }
  if (array->Vsize(1, 2) != -1) {
    zlk_runerror(cctx, 257);
    return nullptr;
  }
  if (n == 0) {
    zlk_runerror(cctx, 258);
    return nullptr;
  }
  // vector i becomes column i
  t_tableau* r = creeinit_tab2D(1, n, 1, m);
  int32_t i = 0;
  for (const list_elt_tab* e = array->getelts(); e; e = e->next, ++i) {
    const auto* v = static_cast<const t_vecnum*>(e->data);
    for (int32_t j = 0; j < n; ++j)
      init_elt_tab_idc(r, zlk_vecnum_coef2constante(zlk_vecnum_data2coef(v, (uint64_t)j)), j * m + i);
  }
  if (zlk_errorflag()) {
    r->Vdelete();
    return nullptr;
  }
  return r;
}

t_idcommon* cree_tab_from(t_vectorptr<t_detidcommon*>* values) {
  // a returned list holds two values at least: the grammar reads one as itself
  t_tableau* r = creeinit_tab((int32_t)values->getsize());
  for (uint64_t k = 0; k < values->getsize(); ++k) {
    t_detidcommon* d = (*values)[k];
    if (!d || !d->getIdc()) continue;
    // a general array holds a variable's value, never the variable
    t_idcommon* v = d->getIdc()->getFlag() == IDF_VARIABLE ? d->getIdc()->Vgetandcopyvalue(t_cctx::getLocalCctx())
                    : d->getDelete()                       ? d->moveIdc()
                                                           : d->getIdc()->Vcopy();
    init_elt_tab_idc(r, v, (int32_t)k);
  }
  delete values;
  return r;
}

namespace {
coef* equation_coef(t_idcommon* e) {
  const short f = e ? e->getFlag() : 0;
  return f == IDF_SERIE || f == IDF_CONSTANTE ? static_cast<t_idcoef*>(e)->getpcoef() : nullptr;
}
}  // namespace

t_tableau* tableau_float2intmp(t_cctx* cctx, const t_tableau* array) {
  t_tableau* r = new t_tableau(*array);
  for (int32_t i = 0; i < r->getSize() && !zlk_errorflag(); ++i)
    if (coef* c = equation_coef(r->getid(i))) coef_rec(*c).float2rat(c);
  if (zlk_errorflag() || !r->isringQ()) return r;
  for (int32_t i = 0; i < r->getSize() && !zlk_errorflag(); ++i) {
    coef* c = equation_coef(r->getid(i));
    if (!c) continue;
    coef lcm = copycoef(*cctx->get1());
    coef_rec(*c).ppcm_denominateur(cctx, &lcm, c);
    *c = zlk_mulcoef(cctx, *c, 0, lcm, 0);
  }
  return r;
}
