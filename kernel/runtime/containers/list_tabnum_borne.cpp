/*
 * Handles linked lists of index ranges whose malloc'd cells hold the range by value, so a copy
 * shares nothing with its source and each list is freed on its own.
 */
#include "runtime/containers/list_tabnum_borne.h"
#include <cstdlib>
#include "runtime/errors/zlk_error.h"
#include "runtime/system/zlk_os.h"

list_tabnum_borne* list_tabnum_borne_cree(tabnum_borne b, list_tabnum_borne* next) {
  auto* n = static_cast<list_tabnum_borne*>(zlk_malloc(sizeof(list_tabnum_borne), "SYSCHECKMALLOC"));
  n->borne = b;
  n->next = next;
  return n;
}

list_tabnum_borne* list_tabnum_borne_copy(const list_tabnum_borne* l) {
  list_tabnum_borne* head = nullptr;
  // tail is the link to fill next, so the order is kept and the first cell needs no special case.
  list_tabnum_borne** tail = &head;
  for (; l; l = l->next) {
    *tail = list_tabnum_borne_cree(l->borne, nullptr);
    tail = &(*tail)->next;
  }
  return head;
}

void list_tabnum_borne_delete(list_tabnum_borne* l) {
  while (l) {
    list_tabnum_borne* n = l->next;
    free(l);
    l = n;
  }
}

int list_tabnum_borne_count(const list_tabnum_borne* l) {
  int n = 0;
  for (; l; l = l->next) ++n;
  return n;
}

bool list_tabnum_borne_debug(t_cctx*, FILE* f, const list_tabnum_borne* l) {
  if (!l) return fputs("NULL", f) >= 0;
  if (fputc('{', f) == EOF) return false;
  for (const list_tabnum_borne* n = l; n; n = n->next) {
    const tabnum_borne& b = n->borne;
    // Two ranges print as {[1:5:1,1],[3:3:1,0]}, the comma coming before each cell but the first.
    if (fprintf(f, "%s[%d:%d:%d,%d]", n == l ? "" : ",", b.first, b.last, b.step, b.flag) < 0) return false;
  }
  return fputc('}', f) != EOF;
}
