// Node handlers of the language's own structure: statements, display, assignment,
// names, literals and operators; the wrappers that run a check or operation node's
// routine on its slot; the evaluate-and-assign entry points used by other
// subsystems; the frame callbacks of the identifier tables.
#pragma once
#include "language/interp/absrun.h"
#include "language/interp/tree_int.h"
#include "language/frontend/treeabs.h"
#include "runtime/containers/containers.h"

class t_cctx;
class t_idcommon;
class t_id_elt;
class t_serie;
class t_identificateur_syntaxe;

// Fills the dispatcher's table with the handlers of this file.
void tree_nodes_bind(t_tree_handler* table, int32_t firstkind);

// ---- one-operand wrappers of check and operation nodes ----
// Evaluate the node's children into its slot, then run the routine on that slot.
typedef void (*t_slot_run)(t_cctx*, absrun_enum*, absrun_data*);
typedef void (*t_slot_locrun)(t_cctx*, absrun_enum*, absrun_data*, const t_tree_loc*);
void tree_func_edparam_to_void_int(t_cctx* cctx, int index, treeabs* node, t_slot_run routine);
void tree_func_edparamloc_to_void_int(t_cctx* cctx, int index, treeabs* node, t_slot_locrun routine);
void tree_func_id_edparamloc_to_void_int(t_cctx* cctx, int index, treeabs* node, t_slot_locrun routine);

// ---- display, assignment, names, literals ----
void tree_display_int(t_cctx* cctx, int i, treeabs* node);
void tree_nodisplay_int(t_cctx* cctx, int i, treeabs* node);
void tree_affect_int(t_cctx* cctx, int i, treeabs* node);
void tree_texte_int(t_cctx* cctx, int i, treeabs* node);
void tree_symbole_int(t_cctx* cctx, int i, treeabs* node);
void tree_symboleid_int(t_cctx* cctx, int i, treeabs* node);
void tree_symbolealiasaffect_int(t_cctx* cctx, int i, treeabs* node);
void tree_symboleval_nd_int(t_cctx* cctx, int i, treeabs* node);
void tree_symboleval_d_int(t_cctx* cctx, int i, treeabs* node);
void tree_entier_int(t_cctx* cctx, int i, treeabs* node);
void tree_flottant_int(t_cctx* cctx, int i, treeabs* node);
// The name to look up: name itself, or "name[k]" with the index evaluated into
// slot i+1 (built set, the caller frees it).
char* tree_symbole_getname_int(const char* name, t_cctx* cctx, int i, treeabs* node, bool& built);
void find_symbole(t_cctx* cctx, const char* name, int i, bool unknownAllowed);
void find_symbolealiasaffect(t_cctx* cctx, const char* name, int i, bool unknownAllowed);
void find_symboleval_d(t_cctx* cctx, const char* name, int i, bool unknownAllowed);
void find_symboleid(t_cctx* cctx, char* name, int i, bool unknownAllowed);
// Callbacks of the identifier tables: procedure arguments passed by reference follow
// the creation and deletion of the identifiers they name.
void tree_frame_new_int(t_cctx* cctx, t_identificateur_syntaxe* created);
void tree_frame_delete_int(t_cctx* cctx, t_genarbre<t_idcommon*>* node);

// ---- evaluation in a scope of its own ----
void tree_int_int(t_cctx* cctx, treeabs* tree);
// The value as an object owned by the caller, or null after an error.
t_idcommon* tree_int_intandaffectid(t_cctx* cctx, treeabs* tree);
bool tree_int_intandaffect(t_cctx* cctx, t_id_elt* target, treeabs* tree);
// The value's coefficient moved into an existing series; false unless the value is
// a series or a constant.
bool tree_int_intandaffectserie(t_cctx* cctx, t_serie* target, treeabs* tree);
// The object the value stands for; for a plain name the identifier's own object.
t_idcommon* tree_int_intandreturnid(t_cctx* cctx, treeabs* tree);
t_idcommon* tree_extractreturnid(t_cctx* cctx, absrun_enum* tag, absrun_data* value);

// ---- operators and statements ----
void tree_cmd_int(t_cctx* cctx, int i, treeabs* node, int* status);
void tree_add_int(t_cctx* cctx, int i, treeabs* node);
void tree_sub_int(t_cctx* cctx, int i, treeabs* node);
void tree_mul_int(t_cctx* cctx, int i, treeabs* node);
void tree_div_int(t_cctx* cctx, int i, treeabs* node);
void tree_pow_int(t_cctx* cctx, int i, treeabs* node);
void tree_multrmon_int(t_cctx* cctx, int i, treeabs* node);
void tree_multrmon2_int(t_cctx* cctx, int i, treeabs* node);
void tree_condand_int(t_cctx* cctx, int i, treeabs* node);
void tree_condor_int(t_cctx* cctx, int i, treeabs* node);
void tree_liste_borne_int(t_cctx* cctx, int i, treeabs* node);
void tree_icomplexe_int(t_cctx* cctx, int i, treeabs* node);
void tree_pi_int(t_cctx* cctx, int i, treeabs* node);
void tree_bornetabisole_int(t_cctx* cctx, int i, treeabs* node);
void tree_bornetab_int(t_cctx* cctx, int i, treeabs* node);
int tree_preprocess_naryop_int(t_cctx* cctx, int i, treeabs* node);
void tree_preprocess_binop_int(t_cctx* cctx, int i, treeabs* node, absrun_enum& ltag, absrun_data*& lvalue,
                               absrun_enum& rtag, absrun_data*& rvalue);
// Adds the objects of slots k and k+1 into slot k.
void tree_add_run(t_cctx* cctx, absrun_enum* tags, absrun_data* values, bool ltemp, bool rtemp);
// Unary minus of the slot, in place.
void tree_neg_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
// Echo and history of the statement just run.
void tree_check_echo_int(t_cctx* cctx, int i, treeabs* node);
