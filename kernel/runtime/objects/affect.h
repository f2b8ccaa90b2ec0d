// Assignment: stores a script value through a reference into an identifier,
// array elements or positions of a numerical vector, under the veto hooks and
// the context's assignment mode (_assignvar). The value handed in is always
// stored or disposed of, except where a function says the caller keeps it.
#pragma once
#include "runtime/records/coef.h"
#include "runtime/objects/id_elt.h"
#include "runtime/objects/idflag.h"

class t_cctx;
class t_idcommon;
class t_variable;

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

// Shared with the arrays' own assignment.
inline bool affect_is_coefvalue(short f) { return f == IDF_SERIE || f == IDF_VARIABLE || f == IDF_CONSTANTE; }
inline bool affect_is_array(short f) { return f == IDF_TABLEAU || f == IDF_TABVAR; }
// The variable linked to the series o, or null when o holds no series.
t_variable* affect_linkedvar(t_idcommon* o);
// After a series that defined v was replaced by the series now at place:
// the link is made again; when it cannot be, the assignment stands without it.
void affect_relink(t_variable* v, t_idcommon* now, const char* name);
// The variable keeps its identity: only its value changes, taken from the
// constant or series value, which is deleted.
void affect_setvarcoef(t_variable* var, t_idcommon* value);
// Positions of the identifier's numerical vector listed by an index vector
// (affect_indicetabnum_bison): the numerical layer registers it at start-up.
typedef bool (*t_affect_vecnum_fn)(t_identificateur_syntaxe& ids, t_idcommon* indices, t_idcommon* value,
                                   bool consume);
void zlk_affect_setvecnum(t_affect_vecnum_fn f);
