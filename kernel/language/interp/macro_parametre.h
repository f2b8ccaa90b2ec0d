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

// Writes each name as " %s", separated by ",", on standard output.
void macro_imprime_liste_parametre(const cellule_parametre* l);
// The first name that occurs again later in the list, or null.
const char* macro_verif_parametre(const cellule_parametre* l);
// The first cell of that name, or null.
cellule_parametre* nom_in_parametre(const char* name, cellule_parametre* l);
int cellule_parametre_getcount(const cellule_parametre* l);
