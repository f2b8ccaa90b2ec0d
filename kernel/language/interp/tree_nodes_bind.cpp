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
  // On false the routine is not run and the handler just returns, so tag and value are read only
  // after a true result.
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  routine(cctx, tag, value);
}

void tree_func_edparamloc_to_void_int(t_cctx* cctx, int index, treeabs* node, t_slot_locrun routine) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  // The location goes as a pointer into the node, not as a copy, so it is valid only as long as
  // the node is.
  routine(cctx, tag, value, &node->loc);
}

void tree_func_id_edparamloc_to_void_int(t_cctx* cctx, int index, treeabs* node, t_slot_locrun routine) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args_released(cctx, index, node, tag, value)) return;
  routine(cctx, tag, value, &node->loc);
}

namespace {
// The routine is a template argument, so each instantiation is a plain function of the shape
// (cctx, i, node), with no stored state to carry the routine.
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
  // The array takes its length from the included list, so a row added there needs no count changed
  // here.
  const t_tree_handler_row rows[] = {
#include "words_handlers_nodes.inc"
  };
  tree_int_fillhandlers(table, first, rows);
  tree_control_bind(table, first);
}
