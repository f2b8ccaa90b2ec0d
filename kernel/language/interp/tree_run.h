// Slot conversions, operand checks, assignment of a slot, the identifiers in use
// on the stack, slot clean-up, and the internal error naming a slot's tag. Every
// routine takes the slot as (tag, value) and rewrites it in place; failures are
// numbered run-time errors.
#pragma once
#include "language/interp/absrun.h"
#include "runtime/tree_loc.h"
#include "runtime/zlk_genarbre.h"

class t_cctx;
class t_id_elt;
class t_idcommon;

// ---- numbers to coefficients ----
bool tree_literal_kind_missing(t_cctx* cctx);
void tree_entier2coef_run(absrun_enum* tag, absrun_data* value);
void tree_entierlong2coef_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_dbl2coef_run(absrun_enum* tag, absrun_data* value);

// ---- coefficients and references to objects ----
// Returns whether the slot was converted.
bool tree_default2opaque_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_coef2opaque_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_operande2opaque_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
// A reference becomes an owned copy of its value.
void tree_symboleval_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
// A reference becomes its value, not copied.
void tree_symboleval_nd_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
// An operand of a binary operator becomes an object.
void tree_preprocess_bin1op_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
// Values of slots 0..n-1 brought to the new variable order / numeric mode.
void tree_tempvaluesord_run(t_cctx* cctx, absrun_enum* tags, absrun_data* values, int n);
void tree_tempvaluesconvertmodenum_run(t_cctx* cctx, absrun_enum* tags, absrun_data* values, int n);

// ---- checks ----
void tree_check_entier_locrun(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const t_tree_loc* loc);
void tree_check_entierlong_locrun(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const t_tree_loc* loc);
void tree_check_double_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const t_tree_loc* loc);
void tree_check_reel_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const t_tree_loc* loc);
void tree_operation_coef_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_operation_tabnum_coef_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_operation_coefnum_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_operation_tabnum_coefnum_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_operation_tabnum_coef_reel_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_operation_tab_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_operation_tabnum_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_operation_tab_or_tabnum_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_operation_chaine_locrun(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const t_tree_loc* loc);
bool tree_try_operation_tab_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
bool tree_try_operation_chaine_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
bool tree_try_var_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_var_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
bool tree_try_check_tabvar_existant_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_check_variable_or_tabvar_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_check_var_existant_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_check_tabvar_existant_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_check_ser_existant_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_check_tronc_existant_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
// ---- index ranges ----
void tree_bornetabisole_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const t_tree_loc* loc);
void tree_file_action_borne_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);

// ---- assignment ----
// The object an assignment stores, owned by the receiver; null after an error.
void tree_affect_run_an(t_cctx* cctx, absrun_enum* tag, absrun_data* value, t_idcommon*& out);
void tree_affect_run(t_cctx* cctx, absrun_enum* desttag, absrun_data* destvalue, absrun_enum* srctag,
                     absrun_data* srcvalue);
// Binds a name to a variable: slot 0 the target, slot 1 the value.
void tree_affectvar_locrun(t_cctx* cctx, absrun_enum* tags, absrun_data* values, const t_tree_loc* loc);

// ---- identifiers in use (the innermost frame's first set) ----
void tree_run_addIdUsed(t_cctx* cctx, const t_id_elt* elt);
unsigned tree_get_IdUsed(t_cctx* cctx);
void tree_set_IdUsed(t_cctx* cctx, unsigned n);
int tree_run_canaffect(t_cctx* cctx, t_id_elt* elt);
int tree_run_canbedelete(t_cctx* cctx, t_genarbre<t_idcommon*>* node);
// Whether a procedure argument of the table depends on the candidate.
bool tree_int_canbedelete_checkdep(t_genarbre<t_idcommon*>* root, const t_idcommon* candidate);
// Whether the value being returned depends on the identifier.
bool tree_return_checkdep(const absrun_enumdata& value, const t_idcommon* id);
void tree_run_init();
void tree_run_reset();

// ---- clean-up and internal errors ----
void tree_run_cleanres(absrun_enum tag, absrun_data* value);
// Cleans slots 0..n-1 and marks them empty.
void tree_run_ncleanres(absrun_enum* tags, absrun_data* values, int n);
// Registers how slots of a tag owned by another subsystem are freed.
typedef void (*t_slot_cleaner)(absrun_data* value);
void tree_run_setcleaner(absrun_enum tag, t_slot_cleaner cleaner);
[[noreturn]] void tree_runiceerror(int n, const char* function, const char* parameter, absrun_enum tag);

// ---- one-operand wrappers of check and operation nodes ----
typedef void (*t_slot_run)(t_cctx*, absrun_enum*, absrun_data*);
typedef void (*t_slot_locrun)(t_cctx*, absrun_enum*, absrun_data*, const t_tree_loc*);
struct treeabs;
void tree_func_edparam_to_void_int(t_cctx* cctx, int index, treeabs* node, t_slot_run routine);
void tree_func_edparamloc_to_void_int(t_cctx* cctx, int index, treeabs* node, t_slot_locrun routine);
void tree_func_id_edparamloc_to_void_int(t_cctx* cctx, int index, treeabs* node, t_slot_locrun routine);

// A kr_id_elt_tab_nom slot becomes a reference to a new series variable of that name.
void tree_crevar_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);

class t_fileio;
// The one current file of the ecriture/lecture/print/read/close commands; used
// from the interpreter's thread only.
t_fileio*& tree_file_double();
// Closes that file, if any (kernel start and reset).
void tree_close_file_double();

// The sub-array of variables that the reference's accessors select, or null. The
// arrays of variables register it when they exist; until then nothing is selected.
typedef t_idcommon* (*t_tabvar_extract_fn)(t_cctx* cctx, t_idcommon* tabvar, t_id_elt* ref);
void tree_run_settabvar_extract(t_tabvar_extract_fn fn);
