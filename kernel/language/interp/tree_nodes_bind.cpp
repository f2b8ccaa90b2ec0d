// The handlers of the interpreter core in the dispatcher's table, and the check and
// operation nodes bound to the slot routines.
#include "language/interp/tree_nodes.h"
#include "language/interp/omp_parallel_for.h"
#include "language/interp/tree_args.h"
#include "language/interp/tree_control.h"
#include "language/interp/tree_include.h"
#include "language/interp/tree_run_names.h"
#include "language/interp/tree_run_numbers.h"
#include "language/interp/tree_run_operands.h"

// ---- one-operand wrappers of the typed arguments ----

void tree_func_edparam_to_void_int(t_cctx* cctx, int index, treeabs* node, t_slot_run routine) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  routine(cctx, tag, value);
}

void tree_func_edparamloc_to_void_int(t_cctx* cctx, int index, treeabs* node, t_slot_locrun routine) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  routine(cctx, tag, value, &node->loc);
}

void tree_func_id_edparamloc_to_void_int(t_cctx* cctx, int index, treeabs* node, t_slot_locrun routine) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args_released(cctx, index, node, tag, value)) return;
  routine(cctx, tag, value, &node->loc);
}

namespace {
template <t_slot_run R>
void plain(t_cctx* cctx, int i, treeabs* node) {
  tree_func_edparam_to_void_int(cctx, i, node, R);
}
template <t_slot_locrun R>
void loc(t_cctx* cctx, int i, treeabs* node) {
  tree_func_edparamloc_to_void_int(cctx, i, node, R);
}
template <t_slot_locrun R>
void id(t_cctx* cctx, int i, treeabs* node) {
  tree_func_id_edparamloc_to_void_int(cctx, i, node, R);
}
}  // namespace

void tree_nodes_bind(t_tree_handler* table, int32_t first) {
  auto set = [table, first](etreeabs kind, t_tree_handler h) { table[kind - first] = h; };
  set(et_texte, tree_texte_int);
  set(et_affect, tree_affect_int);
  set(et_symbole, tree_symbole_int);
  set(et_symboleval, tree_symbole_int);
  set(et_symboleid, tree_symboleid_int);
  set(et_symbolealiasaffect, tree_symbolealiasaffect_int);
  set(et_entier, tree_entier_int);
  set(et_flottant, tree_flottant_int);
  set(et_display, tree_display_int);
  set(et_nodisplay, tree_nodisplay_int);
  set(et_symboleval_nd, tree_symboleval_nd_int);
  set(et_symboleval_d, tree_symboleval_d_int);
  set(et_add, tree_add_int);
  set(et_sub, tree_sub_int);
  set(et_mul, tree_mul_int);
  set(et_div, tree_div_int);
  set(et_pow, tree_pow_int);
  set(et_multrmon, tree_multrmon_int);
  set(et_multrmon2, tree_multrmon2_int);
  set(et_condand, tree_condand_int);
  set(et_condor, tree_condor_int);
  set(et_liste_borne, tree_liste_borne_int);
  set(et_icomplexe, tree_icomplexe_int);
  set(et_pi, tree_pi_int);
  set(et_bornetabisole, tree_bornetabisole_int);
  set(et_bornetab, tree_bornetab_int);

  set(et_check_entier, loc<tree_check_entier_locrun>);
  set(et_check_entierlong, loc<tree_check_entierlong_locrun>);
  set(et_check_reel, loc<tree_check_reel_run>);
  set(et_check_double, loc<tree_check_double_run>);
  set(et_operation_chaine, loc<tree_operation_chaine_locrun>);
  set(et_check_var_existant, plain<tree_check_var_existant_run>);
  set(et_check_ser_existant, plain<tree_check_ser_existant_run>);
  set(et_check_tabvar_existant, plain<tree_check_tabvar_existant_run>);
  set(et_check_tronc_existant, plain<tree_check_tronc_existant_run>);
  set(et_check_variable_or_tabvar, plain<tree_check_variable_or_tabvar_run>);
  set(et_var, plain<tree_var_run>);
  set(et_operation_coef, plain<tree_operation_coef_run>);
  set(et_operation_coefnum, plain<tree_operation_coefnum_run>);
  set(et_operation_tab, plain<tree_operation_tab_run>);
  set(et_operation_tab_or_tabnum, plain<tree_operation_tab_or_tabnum_run>);
  set(et_operation_tabnum_coef, plain<tree_operation_tabnum_coef_run>);
  set(et_operation_tabnum_coefnum, plain<tree_operation_tabnum_coefnum_run>);
  set(et_operation_tabnum_coef_reel, plain<tree_operation_tabnum_coef_reel_run>);
  set(et_operation_tabnum, plain<tree_operation_tabnum_run>);
  set(et_operation_tabnum_reel, plain<tree_operation_tabnum_reel_run>);
  set(et_operation_tabnum_compl, plain<tree_operation_tabnum_compl_run>);
  set(et_check_tab_tabnum_existant, plain<tree_check_tab_tabnum_existant_run>);
  set(et_file_action_borne, plain<tree_file_action_borne_run>);
  set(et_file_name, plain<tree_file_name_run>);
  set(et_file_io, plain<tree_file_io_run>);
  set(et_file_name_nopath, plain<tree_file_name_nopath_run>);
  set(et_neg, plain<tree_neg_run>);
  set(et_include, tree_include_int);
  set(et_omp_parallel_for, tree_omp_parallel_for_int);
  tree_control_bind(table, first);
}
