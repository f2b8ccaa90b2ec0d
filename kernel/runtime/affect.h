// Assignment: stores a script value through a reference into an identifier,
// array elements or positions of a numerical vector, under the veto hooks and
// the context's assignment mode (_assignvar). The value handed in is always
// stored or disposed of, except where a function says the caller keeps it.
#pragma once
#include "runtime/coef.h"
#include "runtime/id_elt.h"

class t_cctx;
class t_idcommon;
class t_tableau;
struct list_elt_tab;
struct list_tabnum_borne;

// Veto hook: non-zero allows the assignment; a refusing hook reports its error.
typedef int (*t_function_canaffect)(t_cctx* cctx, t_id_elt* ref);

// Hooks run from the most recently registered; the same hook may be added twice.
bool add_functions_registered_canaffect(t_function_canaffect f);
bool delete_functions_registered_canaffect(t_function_canaffect f);
// 1 without hooks, else the last result (0 once a hook refused).
int functions_registered_canaffect(t_cctx* cctx, t_id_elt* ref);

// The main entry. A refusing hook, or an error flag already set before the
// value is stored, leaves the value with the caller; every other failure
// disposes of it.
bool affect_elt_idcommon(t_cctx* cctx, t_id_elt* ref, t_idcommon* value);
// As affect_elt_idcommon, but a value the assignment did not take is deleted.
bool affect_elt_idcommon_dispose(t_cctx* cctx, t_id_elt* ref, t_idcommon* value);
// Whole identifier, by the assignment mode; the value is stored or deleted.
bool affect_identif_valeur(t_cctx* cctx, t_id_elt* ref, t_idcommon* value);
bool affect_identif_idcommon(t_cctx* cctx, t_identificateur_syntaxe& ids, t_idcommon* value);
// The coefficient wrapped in a new constant or series (which takes its storage).
bool affect_identif_coef(t_cctx* cctx, t_identificateur_syntaxe& ids, coef c);
bool affect_entier(t_cctx* cctx, const char* name, long long n);
bool affect_elt_zero(t_cctx* cctx, t_id_elt* ref);

// Array element routines, called by the arrays' own assignment. With consume
// clear the value stays with the caller.
bool affect_elttab_valeur_wcheck(t_cctx* cctx, t_tableau* array, list_elt_tab* elt, t_idcommon* value,
                                 bool consume);
bool affect_tabelts_bison(t_cctx* cctx, t_tableau* array, list_tabnum_borne* ranges, t_idcommon* value,
                          bool consume);
// Positions of the identifier's numerical vector listed by an index vector
// (affect_indicetabnum_bison): the numerical layer registers it when the
// kernel library is loaded.
typedef bool (*t_affect_vecnum_fn)(t_identificateur_syntaxe& ids, t_idcommon* indices, t_idcommon* value,
                                   bool consume);
void zlk_affect_setvecnum(t_affect_vecnum_fn f);
