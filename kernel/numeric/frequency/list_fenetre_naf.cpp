/*
 * Builds and frees the singly linked window list: nodes come from zlk_malloc with a null next, so
 * the caller chains them, and free releases them.
 */
#include "numeric/frequency/list_fenetre_naf.h"
#include <cstdlib>
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

list_fenetre_naf* cree_list_fenetre_naf(double fmin, double fmax, int32_t nterms) {
  auto* w = static_cast<list_fenetre_naf*>(zlk_malloc(sizeof(list_fenetre_naf), "SYSCHECKMALLOC"));
  *w = {nullptr, fmin, fmax, nterms};
  return w;
}

void delete_list_fenetre_naf(list_fenetre_naf* list) {
  while (list) {
    list_fenetre_naf* next = list->next;
    free(list);
    list = next;
  }
}
