// Assignment into array elements: one element, or the elements a list of
// ranges covers.
#include "numeric/arrays/tableau.h"
#include "numeric/vectors/vecnum.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"

namespace {
// A variable is stored as its value, a copy the assignment then owns.
t_idcommon* value_of(t_cctx* cctx, t_idcommon* value, bool& consume) {
  if (value->getFlag() != IDF_VARIABLE) return value;
  consume = true;
  return value->Vgetandcopyvalue(cctx);
}
}  // namespace

bool affect_elttab_valeur_wcheck(t_cctx* cctx, t_tableau* array, list_elt_tab* elt, t_idcommon* value,
                                 bool consume) {
  value = value_of(cctx, value, consume);
  t_idcommon* cur = elt->getData();
  const short vflag = value->getFlag();
  if (value == cur) return true;  // already in place
  bool ok = false;
  if (affect_is_array(vflag)) {
    zlk_runerror(cctx, 85);
  } else {
    t_variable* lv = affect_linkedvar(cur);
    if (lv && vflag != 1) zlk_runinfoid(0, 107, lv->getName(), cur->getName());
    if (!cur || cur->getFlag() != IDF_VARIABLE) {
      init_elt_tab_idc(array, value, elt);
      ok = true;
    } else if (!affect_is_coefvalue(vflag)) {
      zlk_runerror(cctx, 613, cur->getName());
    } else {
      auto* var = static_cast<t_variable*>(cur);
      if (consume)
        affect_setvarcoef(var, value);
      else
        var->setcoef(zlk_coef_copy(static_cast<t_idcoef*>(value)->getcoef()));
      ok = true;
    }
    if (ok) affect_relink(lv, elt->getData(), array->getName());
  }
  if (!ok && consume) value->Vdelete();
  return ok;
}

namespace {
// One element of a range assignment, given a copy of the value.
void elt_affect(t_cctx* cctx, t_tableau* array, list_elt_tab* e, t_idcommon* copy) {
  t_idcommon* cur = e->getData();
  if (!cur || cur->getFlag() != IDF_VARIABLE) {
    init_elt_tab_idc(array, copy, e);
    return;
  }
  const int mode = cctx->getAssignVar();
  switch (mode) {
    case 0:
      if (affect_is_coefvalue(copy->getFlag())) {
        affect_setvarcoef(static_cast<t_variable*>(cur), copy);
        return;
      }
      break;
    case 1:
      if (array->getFlag() != IDF_TABVAR) {
        init_elt_tab_idc(array, copy, e);
        return;
      }
      break;
    default: zlk_iceerror(1017, "elt_affect", mode);
  }
  zlk_runerror(cctx, 613, cur->getName());
  copy->Vdelete();
}

// Element e of a range or index assignment takes the next element src of an
// array value (moved when the value is consumed), or a copy of a single value.
void store_elt(t_cctx* cctx, t_tableau* array, list_elt_tab* e, t_idcommon* value, bool arr, bool consume,
               list_elt_tab*& src) {
  if (!arr) return elt_affect(cctx, array, e, value->Vcopy());
  tableau_reset_elt(array, e);
  if (consume)
    tableau_eltnocopy(cctx, array, e, src);
  else
    tableau_eltcopy(cctx, array, e, src);
  src = src->next;
}
}  // namespace

bool tableau_rangeshape_check(const t_tableau* array, const list_tabnum_borne* ranges, const t_tableau* value) {
  const list_dim_tab* d = value->getdims();
  int dimno = 1, pos = 1;
  for (const list_tabnum_borne* r = ranges; r; r = r->next, ++pos) {
    if (!r->borne.flag) continue;
    const long long count = ((long long)r->borne.last - r->borne.first) / r->borne.step + 1;
    if (!d) {
      zlk_runerror(166, (int)value->getnbdim());
      return false;
    }
    if ((long long)d->count != count) {
      zlk_runerror(167, (int)d->count, dimno, (int)count, pos, array->getName());
      return false;
    }
    d = d->next;
    ++dimno;
  }
  return true;
}

bool affect_tabelts_bison(t_cctx* cctx, t_tableau* array, list_tabnum_borne* ranges, t_idcommon* value,
                          bool consume) {
  value = value_of(cctx, value, consume);
  const bool arr = affect_is_array(value->getFlag());
  const bool shapeok = !arr || tableau_rangeshape_check(array, ranges, static_cast<const t_tableau*>(value));
  if (shapeok) {
    list_elt_tab* first = nullptr;
    list_elt_tab* last = nullptr;
    tableau_getfirstlast(array, ranges, first, last);
    list_elt_tab* src = arr ? static_cast<t_tableau*>(value)->getelts() : nullptr;
    try {
      for (list_elt_tab* e = first; e && !zlk_errorflag(); e = e->next) {
        if (elt_isintabelts(e, ranges)) store_elt(cctx, array, e, value, arr, consume, src);
        if (e == last) break;
      }
    } catch (...) {
      // a copy refused (error 436): a consumed value goes as on return, the
      // elements it already gave up moved out of it
      if (consume) value->Vdelete();
      throw;
    }
  }
  if (consume) value->Vdelete();
  return shapeok;
}

bool affect_tabelts_vnumindice(t_cctx* cctx, t_tableau* array, const t_vecnum* indices, t_idcommon* value,
                               bool consume) {
  value = value_of(cctx, value, consume);
  const uint32_t n = indices->getSize();
  const list_dim_tab* d = array->getdims();
  const bool arr = affect_is_array(value->getFlag());
  const auto* varr = arr ? static_cast<const t_tableau*>(value) : nullptr;
  // the indices were checked when the reference was built; the array may have
  // been declared again since, so they are checked against it once more
  bool ok = n > 0 && array->getnbdim() == 1 && indices->Vcheck_indices(tabnum_borne{d->first, d->last, d->step, 0});
  if (ok && arr && varr->getnbdim() != 1) {
    zlk_runerror(cctx, 539, (int)array->getnbdim());
    ok = false;
  } else if (ok && arr && (uint32_t)varr->getSize() != n) {
    zlk_runerror(cctx, 259, (int)array->getnbdim());
    ok = false;
  }
  list_elt_tab* src = ok && arr ? varr->getelts() : nullptr;
  for (uint32_t k = 0; ok && k < n && !zlk_errorflag(); ++k) {
    int64_t i = 0;
    indices->Vgetindex(k, i);
    store_elt(cctx, array, array->getelt((int32_t)((i - d->first) / d->step)), value, arr, consume, src);
  }
  if (consume) value->Vdelete();
  return ok && !zlk_errorflag();
}
