// Operands named by a reference: variables, arrays of variables, series and
// truncations looked up by name, and the assignment of a slot's value to a name.
#pragma once
#include "language/interp/absrun.h"
#include "runtime/tree_loc.h"

class t_cctx;
class t_id_elt;
class t_idcommon;

// ---- variables, arrays of variables, series and truncations by name ----
bool tree_try_var_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_var_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
bool tree_try_check_tabvar_existant_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_check_variable_or_tabvar_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_check_var_existant_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_check_tabvar_existant_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
// A reference to an existing array or numerical vector, kept as the reference;
// anything else is error 51.
void tree_check_tab_tabnum_existant_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_check_ser_existant_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_check_tronc_existant_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);

// The sub-array of variables that the reference's accessors select, or null. The
// arrays of variables register it at start-up (a stand-in reporting 473 until
// they exist); the getter lets start-up be checked.
typedef t_idcommon* (*t_tabvar_extract_fn)(t_cctx* cctx, t_idcommon* tabvar, t_id_elt* ref);
void tree_run_settabvar_extract(t_tabvar_extract_fn fn);
t_tabvar_extract_fn tree_run_gettabvar_extract();

// ---- assignment ----
// The object an assignment stores, owned by the receiver; null after an error.
void tree_affect_run_an(t_cctx* cctx, absrun_enum* tag, absrun_data* value, t_idcommon*& out);
void tree_affect_run(t_cctx* cctx, absrun_enum* desttag, absrun_data* destvalue, absrun_enum* srctag,
                     absrun_data* srcvalue);
// Binds a name to a variable: slot 0 the target, slot 1 the value.
void tree_affectvar_locrun(t_cctx* cctx, absrun_enum* tags, absrun_data* values, const t_tree_loc* loc);
