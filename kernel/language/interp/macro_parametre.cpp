#include "language/interp/macro_parametre.h"
#include <cstdlib>
#include <cstring>
#include "runtime/zlk_error.h"

cellule_parametre* macro_enregistre_parametre(const char* text) {
  auto* c = static_cast<cellule_parametre*>(malloc(sizeof(cellule_parametre)));
  char* s = strdup(text);
  if (!c || !s) zlk_fatalerror(436, (long long)(sizeof(cellule_parametre) + strlen(text) + 1), "SYSCHECKMALLOC");
  c->name = s;
  c->next = nullptr;
  return c;
}

void macro_detruit_parametre(cellule_parametre* l) {
  while (l) {
    cellule_parametre* n = l->next;
    free(l->name);
    free(l);
    l = n;
  }
}
