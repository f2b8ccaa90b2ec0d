// Variable-pair lists (conjugates, substitutions, canonical pairs, display order,
// truncation variables), the conjugate of a coefficient that follows from
// registered conjugate variables, and services on the element records of arrays.
#pragma once
#include <cstdio>
#include "runtime/records/coef.h"

class t_cctx;
class t_idcommon;
class t_variable;
class t_tableau;
struct troncature;
struct list_variable;
struct list_indice;
struct list_elt_tab;

// One cell of a variable-pair list. Cells and their coefficients are malloc'ed.
struct couple {
  t_variable* var1;  // left side
  coef* coef1;       // optional coefficient of the left side, owned
  t_variable* var2;  // right side, may be null
  coef* coef2;       // optional coefficient of the right side, owned
  couple* next;

  // Number of cells of the list that starts here; 0 for an empty list.
  static int size(const couple* list);
};

// A named list; the name is neither copied nor freed.
struct liste {
  const char* name;
  couple* head;
};

// ---- pair cells and lists ----
// A new cell in front of next; a coefficient is kept only with its variable.
couple* cree_couple_adr(t_variable* v1, coef* c1, t_variable* v2, coef* c2, couple* next);
// The pairs of two variables or of two compatible arrays of variables (last
// element first); errors 568, 549, 576 give null.
couple* cree_couple_adr(t_cctx* cctx, t_idcommon* a, t_idcommon* b);
// The pairs of two arrays of variables, as above: the arrays' owner registers
// it at start-up.
typedef couple* (*t_couple_arrays_fn)(t_cctx* cctx, t_idcommon* a, t_idcommon* b);
void zlk_couple_setarrays(t_couple_arrays_fn f);
// A copy of the cells (sharing the coefficients) with tail linked behind; null
// for an empty list.
couple* copycouple(const couple* list, couple* tail);
couple* concat_couple(couple* list, couple* tail);
couple* var_in_liste(const t_variable* v, couple* list);
const couple* var_in_liste(const t_variable* v, const couple* list);
// The cells in the order of the variables; unclaimed cells are freed.
couple* ordonne_liste_couple(const list_variable* vars, couple* pairs);
void efface_liste_t_couple(couple* list);
// Unlinks and frees the first cell equal to pair in the mode; returns the new head.
couple* efface_t_couple(const couple* pair, couple* list, char mode);

// ---- comparisons: mode 0 conjugate, 1 substitution, any other exact ----
bool egale_t_couple(const couple* a, const couple* b);
bool egale_t_couple_conjugue(const couple* a, const couple* b);
bool egale_t_couple_subst(const couple* a, const couple* b);
bool egale_couple(const couple* a, const couple* b, char mode);
bool recherche_si_deja_vu(const couple* pair, const couple* list, char mode);
bool recherche_si_deja_vu_couple(const couple* list1, const couple* list2, char mode);
const couple* verif_couple_doublon(const couple* list);
couple* elimine_deja_vu(couple* list1, couple* list2, char mode);

// ---- displays ----
void affiche_liste_t_couple_std(FILE* f, const couple* list);
void affiche_liste_t_couple_tex(FILE* f, const couple* list);
void affiche_liste_t_couple_ml(FILE* f, const couple* list);

// ---- named lists ----
liste* cree_liste(const char* name);
void annuliste(liste* l);
void delete_liste(liste* l);
// Removes the cells of v from the list; whether there was one.
bool liste_remove_variable(liste* l, const t_variable* v);

// ---- conjugates ----
// After registering b as conjugate of the angular variable a defined from a base
// variable, b gets the negated definition. The series calculus registers it (a
// stand-in reporting 473 until the angular definitions exist); the getter lets
// start-up be checked.
typedef void (*t_conjugate_definition_fn)(t_cctx* cctx, t_variable* a, t_variable* b);
void zlk_couple_setconjugate_definition(t_conjugate_definition_fn fn);
t_conjugate_definition_fn zlk_couple_getconjugate_definition();
void enregistre_liste_conjuguee(t_cctx* cctx, couple* list);
t_variable* donne_conjugue_variable(t_variable* v);
// The complex conjugate; copy 0 may reuse and change c's storage. A null
// context is the calling thread's. The series layer registers the work at
// start-up.
coef donne_conjugue(t_cctx* cctx, coef c, int copy);
typedef coef (*t_coef_conjugate_fn)(t_cctx* cctx, coef c, int copy);
void zlk_register_coef_conjugate(t_coef_conjugate_fn f);

// ---- array elements ----
void init_elt_tab_coef(t_tableau* array, coef c, list_elt_tab* elt);
void init_elt_tab_coef_indice(t_tableau* array, coef c, list_indice* indices);
t_idcommon* init_tab_empty(list_elt_tab* elt);
list_indice* copy_lind(const list_indice* l);
// The same for an index list of a shape a script chose: null after run-time
// error 436, nothing kept.
list_indice* copy_lind_checked(const list_indice* l);
void free_lind(list_indice* l);
// New text (caller frees): the name followed by the bracketed indices.
char* buildname_elttabindice(const char* name, const list_indice* indices);
char* buildname_elttab(const char* name, const list_elt_tab* elt);
