/*
 * Builds single parameter-name cells and frees whole lists; linking a new cell into a list is left
 * to the caller.
 */
#include "language/interp/macro_parametre.h"
#include <cstdlib>
#include <cstring>
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

cellule_parametre* macro_enregistre_parametre(const char* text) {
  auto* c = static_cast<cellule_parametre*>(zlk_malloc(sizeof(cellule_parametre), "SYSCHECKMALLOC"));
  c->name = zlk_strdup(text);
  c->next = nullptr;
  return c;
}

void macro_detruit_parametre(cellule_parametre* l) {
  while (l) {
    // Read before free(l) makes the cell unusable.
    cellule_parametre* n = l->next;
    free(l->name);
    free(l);
    l = n;
  }
}
