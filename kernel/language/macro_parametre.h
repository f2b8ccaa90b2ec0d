// Parameter-name lists of procedures: one cell per name, the name owned.
#pragma once

struct cellule_parametre {
  char* name;
  cellule_parametre* next;
};

// A new cell {copy of text, null}.
cellule_parametre* macro_enregistre_parametre(const char* text);
// Frees the cells and their names.
void macro_detruit_parametre(cellule_parametre* l);
