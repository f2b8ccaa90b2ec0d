/*
 * Builds, joins and frees singly linked equation records; deleting a list also deletes the
 * right-hand sides and initial values whose owned flag is set, but never the variables.
 */
#include "numeric/list_eq_integnum.h"
#include <cstdlib>
#include "runtime/idcommon.h"
#include "runtime/zlk_os.h"

list_eq_integnum* cree_list_eq_integnum(t_idcommon* variable, t_idcommon* rhs, int rhs_owned, t_idcommon* initial,
                                        int initial_owned) {
  auto* e = static_cast<list_eq_integnum*>(zlk_malloc(sizeof(list_eq_integnum), "SYSCHECKMALLOC"));
  *e = {nullptr, variable, rhs, initial, rhs_owned, initial_owned, 0};
  return e;
}

list_eq_integnum* concat_list_eq_integnum(list_eq_integnum* list, list_eq_integnum* tail) {
  // An empty list has no last record to link from, so the tail becomes the head.
  if (!list) return tail;
  list_eq_integnum* last = list;
  while (last->next) last = last->next;
  last->next = tail;
  return list;
}

void convert_list_eq_integnum_2_complexe(list_eq_integnum* eq) { eq->complex = 1; }

void delete_list_eq_integnum(list_eq_integnum* list) {
  while (list) {
    // Read before the free, since the link lies inside the record.
    list_eq_integnum* next = list->next;
    if (list->rhs_owned && list->rhs) list->rhs->Vdelete();
    if (list->initial_owned && list->initial) list->initial->Vdelete();
    free(list);
    list = next;
  }
}
