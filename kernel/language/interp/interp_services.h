// What the interpreter core asks of procedure arguments (type flag 11) and of the
// command bindings that it calls back. The owners of those objects define these.
#pragma once
#include <functional>
#include "language/interp/absrun.h"

class t_cctx;
class t_id_elt;
class t_idcommon;
class t_identificateur_syntaxe;
class t_variable;

// Binding kind: 0 a reference to an existing identifier, 1 a reference to a name
// that does not exist yet, 2 a value.
int macroarg_geteflag(const t_idcommon* arg);
// The reference of kinds 0 and 1.
t_id_elt* macroarg_getref(t_idcommon* arg);
// The object held by kind 2.
t_idcommon* macroarg_getopaque(t_idcommon* arg);
// The identifier the argument stands for.
t_idcommon* macroarg_getidc(t_idcommon* arg);
// Kind 1 becomes kind 0 bound to the created identifier (its own name copy freed).
void macroarg_bind(t_idcommon* arg, const t_identificateur_syntaxe& created);
// Kind 0 becomes kind 1 with a null node and its own copy of the name.
void macroarg_unbind(t_idcommon* arg);
// A new unnamed argument wrapping the value (taken over).
t_idcommon* macroarg_create(t_idcommon* value);

// The sub-array of variables that the reference's accessors select, or null.
t_idcommon* tree_tabvar_extract(t_cctx* cctx, t_idcommon* tabvar, t_id_elt* ref);
// The variable when the series is exactly one variable to the power 1, else null.
t_variable* tree_serie_monomial_x1(t_cctx* cctx, t_idcommon* serie);

// Closes the file of doubles opened by the write and read commands, if any.
void tree_close_file_double();

// A kr_id_elt_tab_nom slot becomes a reference to a new series variable of that name.
void tree_crevar_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);

// ---- file-private tables ----
template <class T>
class t_genarbre;
// Address of the private table root of the running file when the name is private
// there, else null.
t_genarbre<t_idcommon*>** zlk_fileprivate_table(t_cctx* cctx, const char* name);
// fn on the private table root of every file that declared private names.
void zlk_fileprivate_foreach(t_cctx* cctx, const std::function<void(t_genarbre<t_idcommon*>**)>& fn);

// ---- arrays of variables and variables defined from others ----
// After registering b as conjugate of the variable a defined from a base
// variable: b gets the negated definition, which is printed.
void tree_conjugate_definition(t_cctx* cctx, t_variable* a, t_variable* b);

// ---- command bindings the core cannot do without ----
struct treeabs;
void tree_commentaire_int(t_cctx* cctx, int index, treeabs* node);
