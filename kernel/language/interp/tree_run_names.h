// Operands named by a reference: variables, arrays of variables, series and
// truncations looked up by name, and the assignment of a slot's value to a name.
#pragma once
#include "language/interp/absrun.h"
#include "runtime/errors/errors.h"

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
// The right side of the assignment being evaluated (null: none) and the slot
// of its target; each assignment sets its own and puts the one before back.
struct t_assignsource {
  const struct treeabs* node;
  int slot;
  unsigned inuse;  // the identifiers in use before it
};
t_assignsource tree_assign_setsource(t_assignsource s);
// The series that the operation node makes the new value of, when node is the
// whole right side of `name = a op b`, the name holds a series the assignment
// replaces without a check that could refuse it, and the operands a and b are
// series, variables or numbers other than that series: the operation may free
// it once it cannot fail any more. Null otherwise.
t_idcommon* tree_assign_sparetarget(t_cctx* cctx, const struct treeabs* node, absrun_enum ta, const t_idcommon* a,
                                    absrun_enum tb, const t_idcommon* b);
// Binds a name to a variable: slot 0 the target, slot 1 the value.
void tree_affectvar_locrun(t_cctx* cctx, absrun_enum* tags, absrun_data* values, const t_tree_loc* loc);
