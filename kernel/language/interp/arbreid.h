// Identifier tables and scoping: the global table, the file-private tables and the
// local table of every execution frame; insertion, lookup and deletion by the
// scoping rules, the callbacks hooked onto insertion and deletion, the walks over
// every table, the accessors of values held by names, and the registry of
// declarable type names.
#pragma once
#include <functional>
#include "runtime/records/records.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"

class t_cctx;
class t_idcommon;
class t_variable;
class t_serie;
struct list_elt_tab;
struct list_declare_tabnum;
struct cellule_parametre;

typedef t_genarbre<t_idcommon*> t_arbreid;

// ---- insertion ----

// A new identifier of that flag (obj, or made by the flag's create function) in
// the table the scoping rules choose; null (obj deleted) when the name is taken.
t_arbreid* insere_symbole(t_cctx* cctx, const char* name, short flag, t_idcommon* obj);
t_arbreid* insere_symbole_global(t_cctx* cctx, const char* name, short flag, t_idcommon* obj);
// Names value after a copy of name and inserts it; null after deleting value
// when the name is already there.
t_arbreid* insere_elt_arbre_id(t_cctx* cctx, const char* name, short flag, t_idcommon* value, t_arbreid** root);
// The node's object loses its name and is deleted; value takes its place and name.
t_arbreid* init_elt_arbre_id(t_arbreid* node, t_idcommon* value);

// ---- lookup ----

// Where the identifier of that name lives, or would be inserted.
t_identificateur_syntaxe recherche_id(t_cctx* cctx, const char* name);
// The same answer, remembered per thread and name while the generation of
// the tables stands still (no table, frame or private name changed): the
// evaluator's road, where a loop looks up the same names at every turn.
t_identificateur_syntaxe recherche_id_remembered(t_cctx* cctx, const char* name);
// Where that very object is held.
t_identificateur_syntaxe recherche_id(t_cctx* cctx, const t_idcommon* obj);
t_arbreid* recherche_symbole(t_cctx* cctx, const char* name);
t_arbreid* recherche_symbole_global(t_cctx* cctx, const char* name);
t_arbreid* recherche_var(t_cctx* cctx, const t_variable* v);
// The variable bound to name; null for another type, or for an absent name
// unless create is set (then a new variable).
t_variable* adrvar(t_cctx* cctx, const char* name, int create);
// The same for a series; a name bound to another type is error 191.
t_serie* adrser(t_cctx* cctx, const char* name, int create);
t_serie* adrser_fromid(const t_identificateur_syntaxe& ids);

// ---- deletion ----

void supprime_symbolenom(t_cctx* cctx, const char* name, int force);
void supprime_symbole(t_cctx* cctx, const t_idcommon* obj, int force);
void zlk_delete(t_cctx* cctx, const char* name);
void supprime_elt_arbre_id(t_cctx* cctx, t_arbreid* node, int force, t_arbreid** root);
// Empties a table, deleting each node with force.
void supprime_symbolearbre_id(t_cctx* cctx, t_arbreid** root);
// Deletes the listed names that the table holds, then frees the list.
void supprime_list_celpar(t_cctx* cctx, cellule_parametre*& names, t_arbreid** root);
// Destroys a whole table without callbacks or dependency handling.
void detruit_arbre(t_arbreid* root);
// Every identifier of the table depending on obj becomes the constant 0.
void deletevardep(t_cctx* cctx, t_arbreid* root, const t_idcommon* obj);

// List of nodes for the "delete" command.
struct list_arbre_id {
  t_arbreid* node;
  list_arbre_id* next;
};
list_arbre_id* list_arbre_id_add(t_arbreid* node, list_arbre_id* list);
void list_arbre_id_delete(list_arbre_id* list);
bool list_arbre_id_find(const t_arbreid* node, const list_arbre_id* list);
void supprime_list_elt_arbre_id(t_cctx* cctx, list_arbre_id* list);

// ---- callbacks ----

typedef void (*t_function_insere_arbre)(t_cctx*, t_identificateur_syntaxe*);
typedef void (*t_function_delete_arbre)(t_cctx*, t_arbreid*);
typedef int (*t_function_candelete_arbre)(t_cctx*, t_arbreid*);
int add_functions_registered_insere_arbre(t_function_insere_arbre f);
int add_functions_registered_delete_arbre(t_function_delete_arbre f);
int add_functions_registered_candelete_arbre(t_function_candelete_arbre f);
int delete_functions_registered_candelete_arbre(t_function_candelete_arbre f);
void functions_registered_insere_arbre(t_cctx* cctx, t_identificateur_syntaxe* ids);
void functions_registered_delete_arbre(t_cctx* cctx, t_arbreid* node);
int functions_registered_candelete_arbre(t_cctx* cctx, t_arbreid* node);

// ---- walks ----

// f on the global table, every private table, then every non-empty frame table.
void foreacharbre_run_void(t_cctx* cctx, const std::function<void(t_cctx*, t_arbreid*)>& f);
// f on every identifier of every non-empty table, in name order within a table.
void foreacharbre_run(t_cctx* cctx, const std::function<void(t_idcommon*)>& f);
void foreacharbre_id_run_void(t_arbreid* root, void (*fn)(t_idcommon*, void*), void* data);
void zlk_bilan(t_cctx* cctx, t_arbreid* root);
void zlk_statall(t_cctx* cctx);

// ---- values held by names and elements ----

// The identifier's coefficient, not copied.
coef valeur_id(t_cctx* cctx, t_arbreid* node);
// An owned coefficient.
coef valeur_idcopy(t_cctx* cctx, t_arbreid* node);
coef valeur_id_tab(t_cctx* cctx, list_elt_tab* elt);
coef valeur_id_tabcopy(t_cctx* cctx, list_elt_tab* elt);
// Type flag of the object holding a coefficient of that kind.
short flag_id(int kind);

// ---- declarable types ----

int zlk_register_declaretype(int flag, const char* name, bool plain, bool array, bool sized, bool arraysized,
                             bool userdefined);
bool zlk_declaretype_find(t_cctx* cctx, const char* name);
int zlk_declaretype_getflag(t_cctx* cctx, const char* name);
// Whether a declaration of the type may take that shape: array dimensions or
// not, a vector size or not.
bool zlk_declaretype_allows(t_cctx* cctx, const char* name, bool array, bool sized);
int zlk_declaretype_remove(t_cctx* cctx, const char* name);
int zlk_declaretype_completion_match(const char* prefix, int length);
int zlk_declaretype_completion_fill(const char* prefix, int length, const char** names, const char** displays);
void zlk_declaretype_reset(t_cctx* cctx);

// ---- file-private tables ----
// Address of the private table root of the running file when the name is private
// there, else null.
t_genarbre<t_idcommon*>** zlk_fileprivate_table(t_cctx* cctx, const char* name);
// fn on the private table root of every file that declared private names.
void zlk_fileprivate_foreach(t_cctx* cctx, const std::function<void(t_genarbre<t_idcommon*>**)>& fn);
