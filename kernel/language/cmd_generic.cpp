// The argument vector of a procedure call, with macro_optargs expanded.
#include "language/cmd_generic.h"
#include "language/macroarg.h"

void tree_generic_function_vector_code_optargs(t_cctx* cctx, int index, treeabs* node) {
  lparatyped_int(cctx, index, node->children);
  if (tree_cmd_stopped(cctx)) return;
  absrun_enum* tag;
  absrun_data* value;
  tree_getedparam_int(cctx, index, tag, value);
  const int n = value[0].i;

  // Position of the one macro_optargs item; -1 when there are two.
  int p = n + 1;
  int c = 1;
  for (lparaabs* l = node->children; l && p > 0; l = l->next, ++c) {
    const paraabs* item = l->item;
    if (!item || item->tag != ep_tree || !item->u.tree) continue;
    if (item->u.tree->kind != et_liste_macro_passage_val_optargs_elt) continue;
    if (p == n + 1) {
      p = c;
    } else {
      zlk_runerror(cctx, 638);
      p = -1;
    }
  }

  t_vectorptr<t_macroarg*>* vec;
  if (p > 0 && p < n + 1) {
    const int m = macro_getsizeoptionalarg(cctx);
    vec = new t_vectorptr<t_macroarg*>(n + m - 1);
    for (int k = n; k >= 1 && !tree_cmd_stopped(cctx); --k) {
      if (k < p)
        (*vec)[k - 1] = static_cast<t_macroarg*>(value[k].p);
      else if (k > p)
        (*vec)[k + m - 2] = static_cast<t_macroarg*>(value[k].p);
      tag[k] = kr_end;
    }
    for (int j = 0; j < m && !tree_cmd_stopped(cctx); ++j)
      (*vec)[p - 1 + j] = static_cast<t_macroarg*>(macro_getoptionalarg(cctx, j));
  } else {
    // With two markers the error is already pending: every item still goes into
    // the vector, so that nothing is left behind on the stack.
    const bool twice = p < 0;
    vec = new t_vectorptr<t_macroarg*>(n);
    for (int k = n; k >= 1 && (twice ? !cctx->getStopLoop() : !tree_cmd_stopped(cctx)); --k) {
      (*vec)[k - 1] = static_cast<t_macroarg*>(value[k].p);
      tag[k] = kr_end;
    }
  }
  tree_getedparam_int(cctx, index, tag, value);
  value[0].p = vec;
  tag[0] = kr_val;
}
