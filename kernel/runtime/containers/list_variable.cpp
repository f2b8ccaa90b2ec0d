/*
 * Allocates list cells zeroed, so that a list under construction always ends in null and
 * duplist_variable can hand a partial copy to list_var_delete when memory runs out.
 */
#include "runtime/containers/list_variable.h"
#include <cstdlib>
#include "runtime/errors/zlk_error.h"
#include "runtime/system/zlk_os.h"

list_variable* cree_listvar() {
  auto* l = static_cast<list_variable*>(zlk_calloc(1, sizeof(list_variable), "SYSCHECKMALLOC"));
  return l;
}

list_variable* duplist_variable(const list_variable* l) {
  list_variable* head = nullptr;
  list_variable** tail = &head;
  try {
    for (; l; l = l->next) {
      list_variable* c = cree_listvar();
      c->variable = l->variable;
      *tail = c;
      tail = &c->next;
    }
  } catch (...) {
    // memory refused (error 436): the cells copied so far go
    list_var_delete(head);
    throw;
  }
  return head;
}

void list_var_delete(list_variable* l) {
  while (l) {
    list_variable* n = l->next;
    free(l);
    l = n;
  }
}

// Frees this one cell and not those after it, so next must be read before the call.
void list_var_delete_headonly(list_variable* l) { free(l); }
