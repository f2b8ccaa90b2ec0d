// The commands of numerical vectors and frequency analysis: vector workers,
// the smallest and largest of several values, vectors bound to variables, time
// windows and vectors sorted together.
#include "numeric/numeric_cmd.h"
#include "language/commands/cmd_funcptr.h"
#include "language/commands/cmd_generic.h"
#include "language/commands/cmd_lists.h"
#include "language/interp/tree_int.h"
#include "language/interp/tree_run_operands.h"
#include "numbers/modenum_convert.h"
#include "numeric/list_fenetre_naf.h"
#include "numeric/list_tabnum.h"
#include "numeric/tabnum_coef_minmax.h"
#include "numeric/vecnum.h"
#include "runtime/id_elt.h"
#include "runtime/id_vtable.h"
#include "runtime/listvar.h"
#include "series/constante.h"

// Runs interpreter commands on numerical vectors, time windows and lists by turning argument slots
// into one result slot. A handler has its arguments evaluated, computes or builds its result,
// cleans the argument slots, and then writes the value and its tag into the first slot. That order
// matters, since the result replaces an argument. Handlers that build a list must also settle who
// owns each vector. The binding function at the end connects node kinds to handlers and gives two
// list kinds the cleaners that release them.
void tree_func_tabnum_to_coef_int(t_cctx* cctx, int index, treeabs* node, t_tabnum_to_coef_func f) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  coef r = f(static_cast<const t_vecnum*>(value->obj));
  modenum_convert(cctx, &r);
  tree_run_ncleanres(tag, value, 1);
  value->obj = new t_constante(nullptr, r);
  *tag = kr_opaque;
}

void tree_func_tabnum_to_int_int(t_cctx* cctx, int index, treeabs* node, t_tabnum_to_int_func f) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  // The result is computed before the slot is cleaned, since cleaning may free the vector it is
  // read from.
  const int r = f(static_cast<const t_vecnum*>(value->obj));
  tree_run_ncleanres(tag, value, 1);
  // The word is cleared first so that no bits of the old pointer remain beside the integer.
  value->w[0] = 0;
  value->i = r;
  *tag = kr_entier;
}

namespace {

// ---- a variable and a vector ----

void tree_liste_var_tabnum_elt_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  // The second operand may be an operation on an array, so it is run before its tag is examined.
  // The error flag is then tested, and both slots are cleaned on failure.
  tree_try_operation_tab_run(cctx, tag + 1, value + 1);
  if (zlk_errorflag()) return tree_run_ncleanres(tag, value, 2);
  t_variable* v = tree_cmd_slotvariable(tag[0], value);
  // Both an owned and a borrowed vector are accepted; the tag tells them apart again when the cell
  // is created.
  const bool vector = (tag[1] == kr_opaque || tag[1] == kr_nd_opaque) && zlk_id_isvecnum(value[1].obj);
  if (!v || !vector) {
    zlk_runerror(cctx, 546);
    return tree_run_ncleanres(tag, value, 2);
  }
  // The cell is told whether the vector is temporary, so that it knows if the vector is its own to
  // free.
  list_vartabnum* r =
      cree_list_vartabnum(v, istemporary(tag[1]) ? 1 : 0, static_cast<t_vecnum*>(value[1].obj), nullptr);
  // The vector now belongs with the cell, so its slot is closed rather than cleaned. Cleaning both
  // slots here could free a vector the list still uses; hence the count of 1 below.
  absrun_setend(tag[1], value[1]);
  tree_run_ncleanres(tag, value, 1);
  value->p = r;
  *tag = kr_list_vartabnum;
}
void tree_liste_var_tabnum_int(t_cctx* c, int i, treeabs* n) {
  tree_cmd_linklist<list_vartabnum>(c, i, n, kr_list_vartabnum);
}

// ---- time windows of a frequency analysis ----

void tree_liste_fenetre_naf_elt_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  // The three values are read before their slots are cleaned, and the new cell then takes the
  // place of the first.
  list_fenetre_naf* w = cree_list_fenetre_naf(value[0].d, value[1].d, value[2].i);
  tree_run_ncleanres(tag, value, 3);
  value->p = w;
  *tag = kr_list_fenetre_naf;
}
void tree_liste_fenetre_naf_int(t_cctx* c, int i, treeabs* n) {
  tree_cmd_linklist<list_fenetre_naf>(c, i, n, kr_list_fenetre_naf);
}
// Releases a whole window list when a slot of that kind is cleaned; it is reached through the
// registration below.
void free_windows(absrun_data* value) { delete_list_fenetre_naf(static_cast<list_fenetre_naf*>(value->p)); }

// ---- vectors sorted together ----

// The last argument's vectors come first; the order does not matter to the sort.
void tree_list_sort_tabnum_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_typedargs(cctx, index, node, tag, value)) return;
  // Slot 0 holds the number of arguments, which occupy slots 1 to n. With n = 0 the loop does not
  // run and the result is an empty list.
  const int n = value[0].i;
  list_tabnum* list = nullptr;
  for (int k = n; k >= 1; --k) {
    // An argument is either an array element, whose object is fetched from its cell, or a vector
    // held directly in the slot.
    t_idcommon* object = nullptr;
    if (tag[k] == kr_id_elt_tab || tag[k] == kr_id_elt_tab_val_nd)
      object = value[k].elt->getidc();
    else if (tag[k] == kr_opaque || tag[k] == kr_nd_opaque)
      object = value[k].obj;
    // an owned vector would be freed with its slot: only borrowed ones are listed
    if (tag[k] != kr_opaque) list = add_list_tabnum(list, object);
    // Slots are cleaned one at a time from the last, so slot 0 is free to receive the list at the
    // end.
    tree_run_ncleanres(tag + k, value + k, 1);
  }
  value[0].p = list;
  tag[0] = kr_list_nd_tabnum;
}
void free_sortlist(absrun_data* value) { delete_list_tabnum(static_cast<list_tabnum*>(value->p)); }

// The vector function is a template argument, so each instance has the plain handler signature and
// its address can stand in the table below.
template <t_tabnum_to_int_func F>
void tabnum_to_int(t_cctx* cctx, int index, treeabs* node) {
  tree_func_tabnum_to_int_int(cctx, index, node, F);
}
template <t_tabnum_to_coef_func F>
void tabnum_to_coef(t_cctx* cctx, int index, treeabs* node) {
  tree_func_tabnum_to_coef_int(cctx, index, node, F);
}
// Same scheme for functions over several values, whose arguments are handled by the shared list
// routine.
template <t_list_tabnum_coef_reel_func F>
void values_to_value(t_cctx* cctx, int index, treeabs* node) {
  tree_list_tabnum_coef_reel_func_int(cctx, index, node, F);
}

}  // namespace

// Must run before these commands are executed. The cleaners are keyed by result kind and the
// handlers by node kind, so a new command needs a row here, and a new list kind that owns memory
// needs a cleaner too.
void numeric_cmd_bind() {
  tree_run_setcleaner(kr_list_fenetre_naf, free_windows);
  tree_run_setcleaner(kr_list_nd_tabnum, free_sortlist);
  struct {
    etreeabs kind;
    t_tree_handler h;
  } const rows[] = {
      {et_vecnum_indexmin, tabnum_to_int<zlk_vecnum_indexmin>},
      {et_vecnum_indexmax, tabnum_to_int<zlk_vecnum_indexmax>},
      {et_vecnum_prod, tabnum_to_coef<zlk_vecnum_prod>},
      {et_tabnum_coef_min, values_to_value<tabnum_coef_min>},
      {et_tabnum_coef_max, values_to_value<tabnum_coef_max>},
      {et_liste_var_tabnum, tree_liste_var_tabnum_int},
      {et_liste_var_tabnum_elt, tree_liste_var_tabnum_elt_int},
      {et_liste_fenetre_naf, tree_liste_fenetre_naf_int},
      {et_liste_fenetre_naf_elt, tree_liste_fenetre_naf_elt_int},
      {et_list_sort_tabnum, tree_list_sort_tabnum_int},
  };
  for (const auto& r : rows) tree_int_sethandler(r.kind, r.h);
}
