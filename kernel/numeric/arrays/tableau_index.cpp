// Array indexing: bounds checked against the dimensions, single elements and
// sub-arrays read, elements assigned.
#include <cstdlib>
#include <vector>
#include "numeric/arrays/tableau.h"
#include "numeric/vectors/vecnum.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/values/values.h"

namespace {

// Stands for a bound the caller left out. Both checking functions replace it with the dimension's
// own first or last index, so this value can never be used as a real index.
constexpr int32_t OMITTED = INT32_MIN;

const char* nameor(const t_tableau* a) { return a->getName() ? a->getName() : ""; }

}  // namespace

// The result goes to out and b stays as given. out is already filled with a copy of b when a test
// fails, so it means something only after true. A sub-range must have been through here before
// tableau_extract or walk, which expect real bounds in place of OMITTED.
bool tableau_check_one(const t_tableau* a, tabnum_borne b, tabnum_borne& out) {
  out = b;
  const list_dim_tab* d = a->getdims();
  if (a->getnbdim() != 1 || !d) {
    zlk_runerror(30, nameor(a), a->getnbdim());
    return false;
  }
  if (out.first == OMITTED) out.first = d->first;
  if (out.last == OMITTED) out.last = d->last;
  // A single index is tested by dim_tab_check alone; its step and last bound play no part. The
  // tests further down are for ranges.
  if (!out.flag) return dim_tab_check(out.first, d) != 0;
  if (out.step < 1) {
    zlk_runerror(390, out.step);
    return false;
  }
  // With the two tests below, this gives d->first <= first <= last <= d->last, so checking one end
  // against each limit is enough.
  if (out.last < out.first) {
    zlk_runerror(58, out.last, out.first, 1);
    return false;
  }
  if (out.last > d->last) {
    zlk_runerror(29, out.last, 1);
    return false;
  }
  if (out.first < d->first) {
    zlk_runerror(29, out.first, 1);
    return false;
  }
  return true;
}

namespace {

// Each cell is linked as soon as it is filled, with next already null. If a later allocation
// throws, the list reachable from the head is therefore complete and terminated, and the caller's
// catch block can free it.
void append_index(list_indice**& link, int32_t i) {
  auto* c = static_cast<list_indice*>(zlk_malloc(sizeof(list_indice), "SYSCHECKMALLOC"));
  c->indice = i;
  c->next = nullptr;
  *link = c;
  link = &c->next;
}

// Ranges whose step is below 1 select nothing sensible: refused before any walk.
bool check_steps(const list_tabnum_borne* l) {
  // tableau_check_borne_ndim_nelt does not look at steps, so callers run this before extracting or
  // walking. A step of 0 would divide by zero in tableau_extract and keep the loop of
  // selected_count from advancing.
  for (; l; l = l->next)
    if (l->borne.flag && l->borne.step < 1) {
      zlk_runerror(390, l->borne.step);
      return false;
    }
  return true;
}

}  // namespace

// Three outcomes: a list of indices with *bad 0 when every dimension has a single index, null with
// *bad 0 when at least one is a range, and null with *bad 1 on failure. Null alone therefore does
// not mean an error. The caller owns the returned list and frees it with free_lind. The bounds in
// l are changed in place: omitted ones receive the dimension's limits, which later steps rely on.
list_indice* tableau_check_borne_ndim_nelt(const t_tableau* a, list_tabnum_borne* l, int* bad) {
  list_indice* head = nullptr;
  list_indice** link = &head;
  bool range = false;
  int d = 1;
  const list_dim_tab* dim = a->getdims();
  list_tabnum_borne* b = l;
  try {
    for (; b && dim && !zlk_errorflag(); b = b->next, dim = dim->next, ++d) {
      tabnum_borne& r = b->borne;
      if (r.first == OMITTED) r.first = dim->first;
      if (r.last == OMITTED) r.last = dim->last;
      // The first range makes the list of indices pointless. For [2, 1..3], the cell holding 2 is
      // freed when the second dimension is reached. link then no longer points to a live cell, but
      // it is not used again because range stays true.
      if (r.flag && !range) {
        free_lind(head);
        head = nullptr;
        range = true;
      }
      if (r.last < r.first) {
        zlk_runerror(58, r.last, r.first, d);
        break;
      }
      if (!range) {
        if (r.first > dim->last || r.first < dim->first) {
          zlk_runerror(57, r.first, dim->first, dim->last, d);
          break;
        }
        if (!dim_tab_check(r.first, dim)) break;
        append_index(link, r.first);
      } else if (r.last > dim->last || r.first < dim->first) {
        zlk_runerror(59, r.first, r.last, dim->first, dim->last, d);
        break;
      }
    }
  } catch (...) {
    // memory refused (error 436): the indices listed so far go
    free_lind(head);
    throw;
  }
  // Bounds and dimensions must run out together. Too many or too few bounds set *bad without
  // raising an error here, so callers either compare the counts first or raise error 60
  // themselves. An error flag already raised before the call also gives *bad 1.
  const bool ok = !zlk_errorflag() && !b && !dim;
  *bad = ok ? 0 : 1;
  if (!ok || range) {
    free_lind(head);
    return nullptr;
  }
  return head;
}

// Gives the elements at the lowest and highest corners of the ranges. Not everything stored
// between them is selected, so a walk from first to last still has to filter.
void tableau_getfirstlast(t_tableau* array, const list_tabnum_borne* ranges, list_elt_tab*& first,
                          list_elt_tab*& last) {
  int32_t lo[TABLEAU_MAXDIM], hi[TABLEAU_MAXDIM];
  int k = 0;
  const list_dim_tab* d = array->getdims();
  for (const list_tabnum_borne* r = ranges; r && d && k < TABLEAU_MAXDIM; r = r->next, d = d->next, ++k) {
    // the first and last indices on the dimension's own step at or inside the bound
    int64_t f = r->borne.first, l = r->borne.last;
    // The lower bound is rounded up to the dimension's step and the upper one down. With indices
    // 1, 4, 7, 10 and the range 2..9, f = 1 + (1 + 2) / 3 * 3 = 4 and l = 1 + 8 / 3 * 3 = 7.
    f = d->first + (f - d->first + d->step - 1) / d->step * (int64_t)d->step;
    l = d->first + (l - d->first) / d->step * (int64_t)d->step;
    lo[k] = (int32_t)f;
    // A range lying between two indices would end before it starts: 2..3 over 1, 4, 7 gives f = 4
    // and l = 1. Raising the end to f keeps last from preceding first in that dimension, and
    // elt_isintabelts then rejects the element.
    hi[k] = (int32_t)(l < f ? f : l);
  }
  first = array->getelts() + tableau_position(array, lo);
  last = array->getelts() + tableau_position(array, hi);
}

// The step is counted from the range's first bound, not from the dimension's: 2..8 by 3 accepts 2,
// 5 and 8. The subtraction is done in 64 bits because the difference of two 32-bit indices may not
// fit in 32.
bool elt_isintabelts(const list_elt_tab* elt, const list_tabnum_borne* ranges) {
  const list_indice* i = elt->indices;
  for (; ranges && i; ranges = ranges->next, i = i->next) {
    const tabnum_borne& b = ranges->borne;
    if (i->indice < b.first || i->indice > b.last) return false;
    if (b.step > 1 && ((int64_t)i->indice - b.first) % b.step != 0) return false;
  }
  return true;
}

namespace {

// The elements a checked list of bounds covers, in storage order.
template <class F>
void walk(t_tableau* a, const list_tabnum_borne* l, F&& f) {
  // Elements are stored with the last dimension moving fastest, so the stretch between the corners
  // can hold strangers. In a 3 by 3 array indexed from 1, [1..2, 1..2] runs over positions 0 to 4,
  // and position 2, element [1,3], is filtered out. The element at last is visited before the loop
  // stops; an error raised by f ends the walk early.
  list_elt_tab *first = nullptr, *last = nullptr;
  tableau_getfirstlast(a, l, first, last);
  for (list_elt_tab* e = first; e && !zlk_errorflag(); e = e->next) {
    if (elt_isintabelts(e, l)) f(e);
    if (e == last) break;
  }
}

// The number of elements a checked list selects in each ranged dimension; the
// result dimension is sized from what is selected, so a range not written in
// the dimension's step still fills every record.
int32_t selected_count(const list_dim_tab* d, const tabnum_borne& b) {
  // Counts the indices of the range that exist in the dimension. Over 1, 4, 7, 10, the range 1..10
  // by 2 tries 1, 3, 5, 7, 9 and finds 1 and 7, so n is 2. The 64-bit counter can step past a last
  // bound close to INT32_MAX without overflowing.
  int32_t n = 0;
  for (int64_t i = b.first; i <= b.last; i += b.step)
    if ((i - d->first) % d->step == 0) ++n;
  return n;
}

// Whether a checked step names one element of a; its storage position in k.
bool single_position(const t_tableau* a, const t_accessor* acc, int64_t& k) {
  // Bounds are not tested here, hence the need for a checked step. k is to be used only when true
  // is returned, since a list of the wrong length still writes it.
  const list_dim_tab* d = a->getdims();
  int64_t p = 0;
  switch (acc->getkind()) {
    case t_accessor::k_borne: {
      const tabnum_borne b = acc->getBorne();
      if (b.flag || a->getnbdim() != 1 || !d) return false;
      k = ((int64_t)b.first - d->first) / d->step;
      return true;
    }
    case t_accessor::k_listborne: {
      const list_tabnum_borne* l = acc->getListBorne();
      for (; l && d; l = l->next, d = d->next) {
        if (l->borne.flag) return false;
        // Row by row numbering: in a 2 by 3 array indexed from 1, [2,3] gives p = 1 after the
        // first dimension, then 1 * 3 + 2 = 5, the last of the six positions.
        p = p * (int64_t)d->count + ((int64_t)l->borne.first - d->first) / d->step;
      }
      k = p;
      return !l && !d;
    }
    default: return false;
  }
}

// Element k of a compact array as a new value (isnew set); null when the
// array holds records.
t_idcommon* compact_value(const t_tableau* a, int64_t k, bool& isnew) {
  // On null, isnew is left alone, and the readers go on to element_value, which sets it for a
  // value held in a record.
  coef c;
  if (!tableau_compactelement(a, k, c)) return nullptr;
  isnew = true;
  return new t_constante(nullptr, c);
}

// The value an element holds; error 48 when it holds none. isnew: the value
// is a new object, not the element's own.
t_idcommon* element_value(t_cctx* cctx, t_idcommon* v, bool& isnew) {
  if (v->getFlag() == IDF_EMPTY) {
    zlk_runerror(48);
    return nullptr;
  }
  absrun_enum t = kr_end;
  t_idcommon* r = v->Vgetvalue(cctx, t);
  // Vgetvalue may answer with the object itself, which still belongs to the array, or with another
  // one. Comparing the pointers tells the caller whether it has something to free.
  isnew = r != v;
  return r;
}

}  // namespace

// A new array of kind holding copies of the selected elements; null after an error.
t_tableau* tableau_extract(t_cctx* cctx, t_tableau* a, list_tabnum_borne* l, short kind) {
  if (!check_steps(l)) return nullptr;
  list_dim_tab* head = nullptr;
  list_dim_tab** link = &head;
  int ndim = 0;
  const list_dim_tab* d = a->getdims();
  for (const list_tabnum_borne* r = l; r && d; r = r->next, d = d->next) {
    // A dimension given by a single index disappears from the result: [2, 1..3] on a
    // two-dimensional array yields a one-dimensional array of three elements.
    if (!r->borne.flag) continue;
    const int32_t written = (int32_t)(((int64_t)r->borne.last - r->borne.first) / r->borne.step + 1);
    const int32_t n = selected_count(d, r->borne);
    if (n < 1) {
      zlk_runerror(29, r->borne.first, 1);
      delete_dim_tab(head);
      return nullptr;
    }
    // The original indices are kept only for a step of 1 with every written index present: 3..5
    // stays 3..5. Otherwise the result is renumbered from 1, so 1..9 by 2 over a dimension of step
    // 1 becomes 1..5.
    if (r->borne.step == 1 && n == written)
      *link = cree_dim_tab(r->borne.first, r->borne.last, 1, nullptr);
    else
      *link = cree_dim_tab(1, n, 1, nullptr);
    link = &(*link)->next;
    ++ndim;
  }
  t_tableau* t = creeinit_tab(kind, nullptr, ndim, head);
  if (!t) return nullptr;
  list_elt_tab* dst = t->getelts();
  // The walk and selected_count accept the same indices, so source and destination advance
  // together in storage order and each copy lands in its matching place.
  walk(a, l, [&](list_elt_tab* e) {
    if (!dst) return;
    tableau_eltcopy(cctx, t, dst, e);
    dst = dst->next;
  });
  return t;
}

t_idcommon* t_tableau::Vextract_singlevalue(t_cctx* cctx, int index, bool& isnew) {
  isnew = true;
  if (m_nbdim != 1) {
    zlk_runerror(30, nameor(this), m_nbdim);
    return nullptr;
  }
  if (!dim_tab_check(index, m_dims)) return nullptr;
  const int32_t k = (int32_t)((index - m_dims->first) / m_dims->step);
  if (t_idcommon* v = compact_value(this, k, isnew)) return v;
  return element_value(cctx, getelt(k)->getData(), isnew);
}

t_idcommon* t_tableau::Vextract_multiplevalues(t_cctx* cctx, tabnum_borne r, bool& isnew) {
  isnew = true;
  tabnum_borne out;
  if (!tableau_check_one(this, r, out)) return nullptr;
  list_tabnum_borne one{out, nullptr};
  t_tableau* t = tableau_extract(cctx, this, &one, IDF_TABLEAU);
  return t ? t->Vupdatevalue(cctx, false) : nullptr;
}

t_idcommon* t_tableau::Vextract_multipledim(t_cctx* cctx, list_tabnum_borne* l, bool& isnew) {
  isnew = true;
  int bad = 0;
  list_indice* one = tableau_check_borne_ndim_nelt(this, l, &bad);
  // An error already reported for a bound is left as the only one. The test on bad then catches a
  // wrong number of indices, for which nothing has been raised yet.
  if (zlk_errorflag()) return nullptr;
  if (bad) {
    zlk_runerror(60, nameor(this), m_nbdim);
    return nullptr;
  }
  if (one) {
    const int64_t k = tableau_indexposition(this, one);
    free_lind(one);
    if (t_idcommon* v = compact_value(this, k, isnew)) return v;
    return element_value(cctx, getelts()[k].getData(), isnew);
  }
  t_tableau* t = tableau_extract(cctx, this, l, IDF_TABLEAU);
  return t ? t->Vupdatevalue(cctx, false) : nullptr;
}

t_idcommon* t_tableau::Vextract(t_cctx* cctx, const t_idcommon* index, bool& isnew) {
  isnew = true;
  // the support check has validated every index against dimension 1
  const auto* v = static_cast<const t_vecnum*>(index);
  const uint32_t n = v->getSize();
  // An empty vector of indices gives the constant 0, not an array without elements.
  if (n == 0) return new t_constante(nullptr, 0);
  if (n > (uint32_t)INT32_MAX) {
    zlk_runerror(cctx, 375, (long long)n);
    return nullptr;
  }
  t_tableau* r = creeinit_tab((int32_t)n);
  list_elt_tab* d = r->getelts();
  for (uint32_t k = 0; k < n; ++k, d = d->next) {
    int64_t i = 0;
    // The order of the vector is kept and repeats are allowed: indices 3, 1, 3 give three
    // elements, the first and last copied from the same source.
    v->Vgetindex(k, i);
    tableau_eltcopy(cctx, r, d, getelt((int32_t)((i - m_dims->first) / m_dims->step)));
  }
  return r;
}

// Checks a chain of n accesses, acc being the first, before the value is read. A single element is
// recorded in its accessor and the remaining n - 1 accesses are passed to that element; for a
// range they are checked on every selected element until one refuses.
bool t_tableau::Vsupport_extract(t_cctx* cctx, t_accessor* acc, int n) const {
  auto* self = const_cast<t_tableau*>(this);
  switch (acc->getkind()) {
    case t_accessor::k_vnum: {
      if (n != 1) return t_idcommon::Vsupport_extract(cctx, acc, n);
      if (m_nbdim != 1) {
        zlk_runerror(cctx, 539, m_nbdim);
        return false;
      }
      const t_idcommon* v = acc->getVnumIndice();
      // an index that is not a vector of numbers holds no positions
      if (!zlk_id_isvecnum(v)) {
        zlk_runerror(cctx, 131);
        return false;
      }
      const tabnum_borne dim1{m_dims->first, m_dims->last, m_dims->step, 0};
      return static_cast<const t_vecnum*>(v)->Vcheck_indices(dim1);
    }
    case t_accessor::k_borne: {
      tabnum_borne out;
      if (!tableau_check_one(this, *acc->getBorne(), out)) return false;
      if (!out.flag) {
        // an element of a compact array has no object: the reading entries
        // give its value, and getidc of the reference makes the records
        if (n == 1 && iscompact()) {
          acc->setidc(nullptr);
          return true;
        }
        t_idcommon* v = self->getelt((int32_t)((out.first - m_dims->first) / m_dims->step))->data;
        acc->setidc(v);
        return n > 1 ? v->Vsupport_extract(cctx, acc + 1, n - 1) : true;
      }
      if (n > 1) {
        // a value reached through a range is never recorded: the read builds
        // an array of parts
        list_tabnum_borne one{out, nullptr};
        if (!check_steps(&one)) return false;
        bool ok = true;
        walk(self, &one, [&](list_elt_tab* e) {
          if (ok) ok = e->data->Vsupport_extract(cctx, acc + 1, n - 1);
        });
        // The checks on the elements all went through the same following accessors, so these could
        // still hold a part of one element. They are cleared because none of them stands for the
        // whole range.
        for (int k = 1; k < n; ++k) acc[k].setidc(nullptr);
        return ok;
      }
      return true;
    }
    case t_accessor::k_listborneellipsis:
    case t_accessor::k_listborne: {
      list_tabnum_borne* l = acc->getListBorne();
      if (acc->getkind() == t_accessor::k_listborneellipsis) {
        int k = 0;
        list_tabnum_borne** link = &l;
        while (*link) {
          link = &(*link)->next;
          ++k;
        }
        // Missing dimensions are added as full ranges: one index given for a three-dimensional
        // array is followed by two ranges with omitted bounds. A list that is already complete
        // gains nothing, so a second check of the same accessor is harmless.
        for (; k < m_nbdim; ++k) {
          *link = list_tabnum_borne_cree(tabnum_borne{OMITTED, OMITTED, 1, 1}, nullptr);
          link = &(*link)->next;
        }
        acc->setListBorne(l);
      }
      // Counting first turns a wrong number of indices into error 60; the bounds check below would
      // only set bad.
      if (list_tabnum_borne_count(l) != m_nbdim) {
        zlk_runerror(cctx, 60, nameor(this), m_nbdim);
        return false;
      }
      int bad = 0;
      list_indice* one = tableau_check_borne_ndim_nelt(this, l, &bad);
      if (bad) return false;
      if (one && n == 1 && iscompact()) {
        free_lind(one);
        acc->setidc(nullptr);
        return true;
      }
      if (one) {
        t_idcommon* v = calcul_adr_elt_tab(this, one)->data;
        free_lind(one);
        acc->setidc(v);
        return n > 1 ? v->Vsupport_extract(cctx, acc + 1, n - 1) : true;
      }
      if (n > 1) {
        if (!check_steps(l)) return false;
        bool ok = true;
        walk(self, l, [&](list_elt_tab* e) {
          if (ok) ok = e->data->Vsupport_extract(cctx, acc + 1, n - 1);
        });
        for (int j = 1; j < n; ++j) acc[j].setidc(nullptr);
        return ok;
      }
      return true;
    }
    default: return t_idcommon::Vsupport_extract(cctx, acc, n);
  }
}

t_idcommon* t_tableau::Vgetandcopyvalue_accessor(t_cctx* cctx, t_accessor* acc, int n) {
  if (n == 1) return t_idcommon::Vgetandcopyvalue_accessor(cctx, acc, n);
  if (n > 2) {
    zlk_runerror(620);
    return nullptr;
  }
  // Besides refusing bad accesses, this completes an ellipsis and fills in the omitted bounds of a
  // list, which the extraction below then reads from the accessor.
  if (!Vsupport_extract(cctx, acc, n)) return nullptr;
  // an element of a sub-array: build the sub-array, then read its parts
  bool isnew = false;
  t_idcommon* part = nullptr;
  switch (acc->getkind()) {
    case t_accessor::k_borne: part = extract(cctx, *acc->getBorne(), isnew); break;
    case t_accessor::k_listborne: part = Vextract_multipledim(cctx, acc->getListBorne(), isnew); break;
    default: zlk_iceerror(1017, "t_tableau::Vgetandcopyvalue_accessor", (int)acc->getkind());
  }
  if (!part) return nullptr;
  // the sub-array made and the result begun go with a refusal (error 436)
  t_detidcommon made(part, isnew);
  // A new array here is taken as the outcome of a range. For [1..3][2], the three-element
  // sub-array is built, then part 2 of each element goes into a result indexed 1..3. Any other
  // value is asked for its part directly, at the end.
  if (part->getFlag() == IDF_TABLEAU && isnew) {
    auto* t = static_cast<t_tableau*>(part);
    // a range: every selected element gives its part; the result is indexed 1..count
    t_detidcommon res(creeinit_tab(t->getSize()), true);
    if (auto* a = static_cast<t_tableau*>(res.getIdc())) {
      list_elt_tab* d = a->getelts();
      for (list_elt_tab* e = t->getelts(); e && d && !zlk_errorflag(); e = e->next, d = d->next) {
        t_idcommon* p = e->data->Vgetandcopyvalue_accessor(cctx, acc + 1, 1);
        if (p) init_elt_tab_idc(a, p, d);
      }
    }
    // moveIdc hands the result to the caller. After an error it stays in res, whose destructor
    // disposes of it along with the parts already placed.
    return zlk_errorflag() ? nullptr : res.moveIdc();
  }
  return part->Vgetandcopyvalue_accessor(cctx, acc + 1, 1);
}

// A temporary value must be disposed of exactly once. Paths that return have passed it to another
// function or deleted it themselves; paths that break have not, and reach the deletion at the end.
// A new case has to follow the same split.
bool t_tableau::Vassign(t_cctx* cctx, t_accessor* acc, int n, t_idcommon* value, bool temporary) {
  // a number given to one element of a compact array stays in its block
  // (true when it went there or was refused there, the answer in ok)
  auto stored_compact = [&](int64_t k, bool& ok) {
    if (n != 1) return false;
    const t_compactstore s = storecompact(k, value);
    // When declined, the value has not been consumed and the caller goes on with the ordinary
    // assignment through the element's record.
    if (s == t_compactstore::declined) return false;
    acc->setidc(nullptr);
    if (temporary) value->Vdelete();
    ok = s == t_compactstore::stored;
    return true;
  };
  switch (acc->getkind()) {
    case t_accessor::k_borne: {
      tabnum_borne out;
      if (!tableau_check_one(this, *acc->getBorne(), out)) break;
      list_tabnum_borne one{out, nullptr};
      if (!out.flag) {
        const int32_t k = (int32_t)((out.first - m_dims->first) / m_dims->step);
        if (bool ok; stored_compact(k, ok)) return ok;
        list_elt_tab* e = getelt(k);
        const bool ok = n > 1 ? e->getData()->Vassign(cctx, acc + 1, n - 1, value, temporary)
                              : affect_tabelts_bison(cctx, this, &one, value, temporary);
        // Read after the assignment, so that the accessor refers to what the element holds now
        // rather than to what it held before.
        acc->setidc(e->data);
        return ok;
      }
      if (!check_steps(&one)) break;
      if (n > 1) {
        zlk_runerror(620);
        break;
      }
      return affect_tabelts_bison(cctx, this, &one, value, temporary);
    }
    case t_accessor::k_listborneellipsis:
      // Run for its effect on the accessor: it adds the missing dimensions to the list, which the
      // next case then treats like a fully written one.
      if (!Vsupport_extract(cctx, acc, 1)) break;
      [[fallthrough]];
    case t_accessor::k_listborne: {
      list_tabnum_borne* l = acc->getListBorne();
      int bad = 0;
      list_indice* one;
      try {
        one = tableau_check_borne_ndim_nelt(this, l, &bad);
      } catch (...) {
        // memory refused (error 436) before the value was handed on
        if (temporary) value->Vdelete();
        throw;
      }
      if (bad) break;
      if (one) {
        const int64_t k = tableau_indexposition(this, one);
        free_lind(one);
        if (bool ok; stored_compact(k, ok)) return ok;
        list_elt_tab* e = getelts() + k;
        if (n > 1) return e->getData()->Vassign(cctx, acc + 1, n - 1, value, temporary);
        const bool ok = affect_elttab_valeur_wcheck(cctx, this, e, value, temporary);
        acc->setidc(e->data);
        return ok;
      }
      if (!check_steps(l)) break;
      if (n > 1) {
        zlk_runerror(620);
        break;
      }
      return affect_tabelts_bison(cctx, this, l, value, temporary);
    }
    case t_accessor::k_vnum:
      if (n != 1) return t_idcommon::Vassign(cctx, acc, n, value, temporary);
      if (m_nbdim != 1) {
        zlk_runerror(cctx, 539, m_nbdim);
        break;
      }
      return affect_tabelts_vnumindice(cctx, this, static_cast<const t_vecnum*>(acc->getVnumIndice()), value,
                                       temporary);
    default: return t_idcommon::Vassign(cctx, acc, n, value, temporary);
  }
  if (temporary) value->Vdelete();
  return false;
}

// n counts the accesses still to follow, and 0 means the array itself is shown. Ranges record no
// value in the accessor, so they print nothing and return 0.
int t_tableau::Vdisplay_resume_accessor(t_cctx* cctx, FILE* f, const char* printedname, const t_accessor* acc,
                                        int n) const {
  if (n == 0) return t_idcommon::Vdisplay_resume_accessor(cctx, f, printedname, acc, n);
  const t_idcommon* v = acc->getidc();
  int64_t k = 0;
  coef c;
  // The support check records null for an element of a compact array. Its number is read again
  // from the block and shown through a constant that lives only for this call.
  if (!v && n == 1 && single_position(this, acc, k) && tableau_compactelement(this, k, c)) {
    const t_constante e(nullptr, c);
    return e.Vdisplay_resume_accessor(cctx, f, printedname, acc + 1, 0);
  }
  return v ? v->Vdisplay_resume_accessor(cctx, f, printedname, acc + 1, n - 1) : 0;
}

// Gives one element of a compact array an object of its own and records it in the accessor, where
// the support check had left null. Null is returned, with the accessor unchanged, when the array
// is not compact or the access covers more than one element.
t_idcommon* t_tableau::Vmakeelement(t_cctx*, t_accessor* acc) {
  int64_t k = 0;
  if (!iscompact() || !single_position(this, acc, k)) return nullptr;
  t_idcommon* v = getelts()[k].data;
  acc->setidc(v);
  return v;
}
