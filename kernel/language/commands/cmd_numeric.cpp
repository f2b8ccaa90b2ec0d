// The commands of numerical vectors and frequency analysis: vector workers,
// the smallest and largest of several values, vectors bound to variables, frequency
// windows, vectors sorted together and the equations of an integration.
#include "language/commands/cmd_numeric.h"
#include "language/commands/cmd_filenum.h"
#include "language/commands/cmd_funcptr.h"
#include "language/commands/cmd_generic.h"
#include "language/commands/cmd_integnum.h"
#include "language/commands/cmd_interpol.h"
#include "language/commands/cmd_lists.h"
#include "language/commands/cmd_matrix.h"
#include "language/commands/cmd_naf.h"
#include "language/commands/cmd_tableau.h"
#include "language/commands/cmd_vecnum.h"
#include "language/interp/tree_int.h"
#include "language/interp/tree_run_operands.h"
#include "numbers/modes/modes.h"
#include "numeric/elliptic/elliptic.h"
#include "numeric/frequency/frequency.h"
#include "numeric/integrators/integrators.h"
#include "numeric/arrays/arrays.h"
#include "numeric/vectors/vectors.h"
#include "runtime/objects/objects.h"
#include "series/values/values.h"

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
  const int r = f(static_cast<const t_vecnum*>(value->obj));
  tree_run_ncleanres(tag, value, 1);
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
  tree_try_operation_tab_run(cctx, tag + 1, value + 1);
  if (zlk_errorflag()) return tree_run_ncleanres(tag, value, 2);
  t_variable* v = tree_cmd_slotvariable(tag[0], value);
  const bool vector = (tag[1] == kr_opaque || tag[1] == kr_nd_opaque) && zlk_id_isvecnum(value[1].obj);
  if (!v || !vector) {
    zlk_runerror(cctx, 546);
    return tree_run_ncleanres(tag, value, 2);
  }
  list_vartabnum* r =
      cree_list_vartabnum(v, istemporary(tag[1]) ? 1 : 0, static_cast<t_vecnum*>(value[1].obj), nullptr);
  absrun_setend(tag[1], value[1]);
  tree_run_ncleanres(tag, value, 1);
  value->p = r;
  *tag = kr_list_vartabnum;
}
void tree_liste_var_tabnum_int(t_cctx* c, int i, treeabs* n) {
  tree_cmd_linklist<list_vartabnum>(c, i, n, kr_list_vartabnum);
}

// ---- frequency windows of a frequency analysis ----

void tree_liste_fenetre_naf_elt_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  list_fenetre_naf* w = cree_list_fenetre_naf(value[0].d, value[1].d, value[2].i);
  tree_run_ncleanres(tag, value, 3);
  value->p = w;
  *tag = kr_list_fenetre_naf;
}
void tree_liste_fenetre_naf_int(t_cctx* c, int i, treeabs* n) {
  tree_cmd_linklist<list_fenetre_naf>(c, i, n, kr_list_fenetre_naf);
}
void free_windows(absrun_data* value) { delete_list_fenetre_naf(static_cast<list_fenetre_naf*>(value->p)); }

// ---- vectors sorted together ----

// The last argument's vectors come first; the order does not matter to the sort.
void tree_list_sort_tabnum_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_typedargs(cctx, index, node, tag, value)) return;
  const int n = value[0].i;
  list_tabnum* list = nullptr;
  for (int k = n; k >= 1; --k) {
    t_idcommon* object = nullptr;
    if (tag[k] == kr_id_elt_tab || tag[k] == kr_id_elt_tab_val_nd)
      object = value[k].elt->getidc();
    else if (tag[k] == kr_opaque || tag[k] == kr_nd_opaque)
      object = value[k].obj;
    // an owned vector would be freed with its slot: only borrowed ones are listed
    if (tag[k] != kr_opaque) list = add_list_tabnum(list, object);
    tree_run_ncleanres(tag + k, value + k, 1);
  }
  value[0].p = list;
  tag[0] = kr_list_nd_tabnum;
}
void free_sortlist(absrun_data* value) { delete_list_tabnum(static_cast<list_tabnum*>(value->p)); }

// ---- equations of an integration ----

// The variable or variable array an equation integrates: a named one, which
// outlives the statement.
t_idcommon* equation_variable(absrun_enum tag, const absrun_data& value) {
  t_idcommon* o = tag == kr_nd_opaque ? value.obj
                  : tag == kr_id_elt_tab || tag == kr_id_elt_tab_val_nd ? value.elt->getidc()
                                                                         : nullptr;
  return o && (o->getFlag() == IDF_VARIABLE || o->getFlag() == IDF_TABVAR) ? o : nullptr;
}

// (v, f, y0) and (v, y0): the records of one group; the values that were
// temporaries are the records' to take over.
void tree_liste_equ_elt_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  const int n = lpara_getitem(node->children, 3) ? 3 : 2;
  for (int k = 1; k < n && !zlk_errorflag(); ++k) tree_coef2opaque_run(cctx, tag + k, value + k);
  if (zlk_errorflag()) return tree_run_ncleanres(tag, value, n);
  t_idcommon* v = equation_variable(tag[0], value[0]);
  t_idcommon* part[3] = {v, nullptr, nullptr};
  for (int k = 1; k < n; ++k)
    part[k] = tree_cmd_isobject(tag[k]) ? value[k].obj
              : tag[k] == kr_id_elt_tab || tag[k] == kr_id_elt_tab_val_nd ? value[k].elt->getidc()
                                                                          : nullptr;
  if (!v || !part[1] || (n == 3 && !part[2])) {
    zlk_runerror(cctx, 567);
    return tree_run_ncleanres(tag, value, n);
  }
  const bool temp1 = tag[1] == kr_opaque, temp2 = n == 3 && tag[2] == kr_opaque;
  // the records' maker deletes the temporaries in every case
  if (temp1) absrun_setend(tag[1], value[1]);
  if (temp2) absrun_setend(tag[2], value[2]);
  list_eq_integnum* e = n == 3 ? cree_list_eq_integnum(cctx, v, part[1], temp1, part[2], temp2)
                               : cree_list_eq_integnum(cctx, v, part[1], temp1);
  tree_run_ncleanres(tag, value, n);
  if (!e) return;
  value->p = e;
  *tag = kr_list_eq_integnum;
}

// REAL or COMPLEX: the truth value stays in the slot for the list.
void tree_liste_equ_type_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  tree_cmd_args(cctx, index, node, tag, value);
}

// A list of equations, each under the type word before it: an equation before
// any type word is error 120, a type word that ends the list error 121.
void tree_liste_equ_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_typedargs(cctx, index, node, tag, value)) return;
  const int n = value[0].i;
  int type = -1;
  list_eq_integnum* list = nullptr;
  for (int k = 1; k <= n && !tree_cmd_stopped(cctx); ++k) {
    const paraabs* item = lpara_getitem(node->children, k);
    const t_tree_loc loc = item && item->tag == ep_tree && item->u.tree ? item->u.tree->loc : node->loc;
    if (tag[k] == kr_boolean) {
      if (k == n)
        zlk_runlocerror(cctx, loc, 121);
      else
        type = value[k].i;
    } else if (tag[k] == kr_list_eq_integnum) {
      if (type < 0) {
        zlk_runlocerror(cctx, loc, 120);
        continue;
      }
      auto* e = static_cast<list_eq_integnum*>(value[k].p);
      if (type == 0) convert_list_eq_integnum_2_complexe(e);
      list = concat_list_eq_integnum(list, e);
    } else {
      continue;  // an item that failed: freed below
    }
    absrun_setend(tag[k], value[k]);
  }
  tree_run_ncleanres(tag + 1, value + 1, n);
  if (zlk_errorflag()) {
    delete_list_eq_integnum(list);
    return absrun_setend(tag[0], value[0]);
  }
  value[0].p = list;
  tag[0] = kr_list_eq_integnum;
}
void free_equations(absrun_data* value) { delete_list_eq_integnum(static_cast<list_eq_integnum*>(value->p)); }

template <t_tabnum_to_int_func F>
void tabnum_to_int(t_cctx* cctx, int index, treeabs* node) {
  tree_func_tabnum_to_int_int(cctx, index, node, F);
}
template <t_tabnum_to_coef_func F>
void tabnum_to_coef(t_cctx* cctx, int index, treeabs* node) {
  tree_func_tabnum_to_coef_int(cctx, index, node, F);
}
template <t_list_tabnum_coef_reel_func F>
void values_to_value(t_cctx* cctx, int index, treeabs* node) {
  tree_list_tabnum_coef_reel_func_int(cctx, index, node, F);
}

}  // namespace

void numeric_cmd_bind() {
  tree_run_setcleaner(kr_list_fenetre_naf, free_windows);
  tree_run_setcleaner(kr_list_nd_tabnum, free_sortlist);
  tree_run_setcleaner(kr_list_eq_integnum, free_equations);
  const t_tree_handler_row rows[] = {
#include "words_handlers_numeric.inc"
  };
  tree_int_sethandlers(rows);
  tableau_cmd_bind();
  tableau_coeftabexp_bind();
  tableau_cftabexp_bind();
  vecnum_cmd_bind();
  vecnum_fft_cmd_bind();
  freqa_cmd_bind();
  elliptidtab_cmd_bind();
  ellip_cmd_bind();
  filenum_cmd_bind();
  matrix_cmd_bind();
  interpol_cmd_bind();
  naf_cmd_bind();
  integnum_cmd_bind();
}
