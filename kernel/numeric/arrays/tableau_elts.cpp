// The arrays' element records: their dimensions and indices, and the pairs
// built from two arrays of variables.
#include <cstdlib>
#include "numeric/arrays/tableau.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "numeric/arrays/arrays.h"
#include "series/fractions/fractions.h"

bool tableau_dimcompatible(const t_tableau* a, const t_tableau* b) {
  if (a->getnbdim() != b->getnbdim()) return false;
  const list_dim_tab *da = a->getdims(), *db = b->getdims();
  for (; da && db; da = da->next, db = db->next)
    if (da->count != db->count || da->step != db->step) return false;
  return !da && !db;
}

namespace {
// Both values are arrays of variables.
couple* arraypairs(t_cctx* cctx, t_idcommon* a, t_idcommon* b) {
  const auto* ta = static_cast<const t_tableau*>(a);
  const auto* tb = static_cast<const t_tableau*>(b);
  if (!tableau_dimcompatible(ta, tb)) {
    zlk_runerror(cctx, 549);
    return nullptr;
  }
  for (const t_tableau* t : {ta, tb})
    for (const list_elt_tab* e = t->getelts(); e; e = e->next)
      if (!e->data || e->data->getFlag() != IDF_VARIABLE) {
        zlk_runerror(cctx, 576);
        return nullptr;
      }
  // Each new cell goes in front: the list runs from the last element to the first.
  couple* list = nullptr;
  for (const list_elt_tab *ea = ta->getelts(), *eb = tb->getelts(); ea && eb; ea = ea->next, eb = eb->next)
    list = cree_couple_adr(static_cast<t_variable*>(ea->data), nullptr, static_cast<t_variable*>(eb->data),
                           nullptr, list);
  return list;
}

// The values the elements of an array hold; nothing for any other value.
void array_elements(t_idcommon* id, void (*fn)(t_idcommon*, void*), void* data) {
  auto* t = dynamic_cast<t_tableau*>(id);
  if (!t) return;
  for (list_elt_tab* e = t->getelts(); e; e = e->next)
    if (t_idcommon* v = e->getData()) fn(v, data);
}

}  // namespace

void annultab(t_tableau* array) {
  list_dim_tab* d = array->getdims_owned();
  while (d) {
    list_dim_tab* n = d->next;
    free(d);
    d = n;
  }
  array->releasecompact();
  list_elt_tab* first = array->getelts();
  for (list_elt_tab* e = first; e; e = e->next) tableau_delete_elt(array, e);
  free(first);
  array->clearcontents();
}

namespace {
bool init_ldim_elts_run(t_tableau* array, bool checked, list_indice*& current);
}  // namespace

bool init_ldim_elts(t_tableau* array, bool checked) {
  list_indice* current = nullptr;
  try {
    return init_ldim_elts_run(array, checked, current);
  } catch (...) {
    // memory refused (error 436): no element keeps indices, the odometer goes
    for (list_elt_tab* e = array->getelts(); e; e = e->next) {
      free_lind(e->indices);
      e->indices = nullptr;
    }
    free_lind(current);
    throw;
  }
}

namespace {
bool init_ldim_elts_run(t_tableau* array, bool checked, list_indice*& current) {
  enum { MAXDIM = 10 };
  int32_t first[MAXDIM], last[MAXDIM], step[MAXDIM];
  list_indice* cells[MAXDIM];
  list_indice** link = &current;
  int n = 0;
  for (const list_dim_tab* d = array->getdims(); d && n < MAXDIM; d = d->next, ++n) {
    first[n] = d->first;
    last[n] = d->last;
    step[n] = d->step;
    auto* c = static_cast<list_indice*>(zlk_malloc(sizeof(list_indice), "SYSCHECKMALLOC"));
    c->indice = d->first;
    c->next = nullptr;
    cells[n] = c;
    *link = c;
    link = &c->next;
  }
  for (list_elt_tab* e = array->getelts(); e; e = e->next) {
    if (checked) {
      e->indices = copy_lind_checked(current);
      if (current && !e->indices) {
        for (list_elt_tab* m = array->getelts(); m != e; m = m->next) {
          free_lind(m->indices);
          m->indices = nullptr;
        }
        free_lind(current);
        return false;
      }
    } else {
      e->indices = copy_lind(current);
    }
    // Odometer: the last dimension moves fastest; a wrap carries into the next outer one.
    int32_t carry = n ? step[n - 1] : 0;
    for (int k = n - 1; k >= 0 && carry > 0; --k) {
      if ((int64_t)cells[k]->indice + carry > last[k]) {
        cells[k]->indice = first[k];
        carry = k ? step[k - 1] : 0;
      } else {
        cells[k]->indice += carry;
        carry = 0;
      }
    }
  }
  free_lind(current);
  current = nullptr;
  return true;
}
}  // namespace

void tableau_elts_register() {
  zlk_couple_setarrays(arraypairs);
  zlk_fraction_seteltwalk(array_elements);
}
