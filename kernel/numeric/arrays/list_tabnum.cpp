/*
 * Collects numerical vectors into a singly linked list in the order given; passing the returned
 * head back in gathers several objects into one list.
 */
#include "numeric/arrays/list_tabnum.h"
#include <cstdlib>
#include "numeric/arrays/tableau.h"
#include "numeric/vectors/vecnum.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

namespace {

list_tabnum* append(list_tabnum* list, t_vecnum* v) {
  auto* cell = static_cast<list_tabnum*>(zlk_malloc(sizeof(list_tabnum), "SYSCHECKMALLOC"));
  *cell = {v, nullptr};
  // An empty list has no tail to link to, so the new cell becomes the head.
  if (!list) return cell;
  list_tabnum* last = list;
  while (last->next) last = last->next;
  last->next = cell;
  return list;
}
}  // namespace

list_tabnum* add_list_tabnum(list_tabnum* list, t_idcommon* object) {
  if (!object) return list;
  if (zlk_id_isvecnum(object)) return append(list, static_cast<t_vecnum*>(object));
  // Elements that are not vectors are skipped, so an array without any leaves the list unchanged,
  // null included.
  if (object->getFlag() == IDF_TABLEAU)
    for (list_elt_tab* e = static_cast<t_tableau*>(object)->getelts(); e; e = e->next)
      if (e->data && zlk_id_isvecnum(e->data)) list = append(list, static_cast<t_vecnum*>(e->data));
  return list;
}

void delete_list_tabnum(list_tabnum* list) {
  while (list) {
    // Read before the free, which ends the cell's life.
    list_tabnum* next = list->next;
    free(list);
    list = next;
  }
}
