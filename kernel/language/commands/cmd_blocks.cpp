// Commands that move a series between its representations and declare the
// block representations: homogene(s), invhomogene(s), hdal(s), invhdal(s),
// ord(s); inithomogene(n, d), inithdal(n, d), varhomogene(x, ...),
// varhdal(x, ...), paritehdal(x, ...); the Fourier blocks' initcf((x, lo, hi),
// ...) and substcf(p, (x, c), ...) (their tables are the numerical arrays').
#include "blocks/core/core.h"
#include "coef/coefutil.h"
#include "language/commands/cmd_bind.h"
#include "language/commands/cmd_generic.h"
#include "language/interp/arbreid.h"
#include "language/interp/tree_int.h"
#include "runtime/objects/objects.h"
#include "series/values/values.h"

namespace {

// homogene(s) and the others: the identifier named converts itself in place.
template <t_idcommon* (t_idcommon::*OP)(t_cctx*)>
void tree_convert_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  const bool ref = *tag == kr_id_elt_tab || *tag == kr_id_elt_tab_val_nd || *tag == kr_id_elt_tab_nom;
  if (t_idcommon* id = ref ? value->elt->getidc() : nullptr)
    (id->*OP)(cctx);
  else
    zlk_runerror(cctx, 38, ref ? value->elt->buildnameinternal() : "");
  tree_run_ncleanres(tag, value, 1);
}

void tree_inithomogene_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  init_homogene(value[0].i, value[1].i);
}

// inithdal(n, d); the four-number form of older scripts is still run, with a
// warning.
void tree_inithdal_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  if (!lpara_getitem(node->children, 4)) return HDALinit(value[0].i, value[1].i);
  zlk_runwarning(cctx, 2);
  HDALinitOld(value[0].i, value[1].i, value[2].i, value[3].i);
}

// varhomogene, varhdal and paritehdal (x, y, ...): a declaration over the
// listed variables.
template <void (*DECLARE)(t_cctx*, const couple*)>
void tree_varlist_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  if (*tag == kr_couple) DECLARE(cctx, static_cast<const couple*>(value->p));
  tree_run_ncleanres(tag, value, 1);
}
void varhomogene(t_cctx* c, const couple* l) { zlk_init_varhomog(c, l); }
void varhdal(t_cctx* c, const couple* l) { HDALinitvar(c, l); }
void paritehdal(t_cctx*, const couple* l) { HDALparitevar(l); }

// initcf((x, lo, hi), ...): the active Fourier variables, replaced; the
// declaration takes the list over.
void tree_initcf_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  if (*tag != kr_couple) return tree_run_ncleanres(tag, value, 1);
  couple* decl = static_cast<couple*>(value->p);
  absrun_setend(*tag, *value);
  cf_setvardeg(cctx, decl);
}

// substcf(p, (x, c), ...): substitution into a series of Fourier blocks.
void tree_substcf_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  if (!tree_cmd_coefarg(cctx, tag, value, node, 1)) return tree_run_ncleanres(tag, value, 2);
  // an unnamed series of its own around the value: putting it into the
  // context's modes must not touch a borrowed value's owner
  t_serie* s = new t_serie(nullptr, takecoef(&value->c, *tag == kr_nd_coef), 0, 0);
  absrun_setend(*tag, *value);
  coef r = cf_substfft(cctx, s, static_cast<list_varcoef*>(value[1].p));
  s->Vdelete();
  tree_run_ncleanres(tag, value, 2);
  if (zlk_errorflag()) return annulcoef(&r), void();
  value->c = r;
  *tag = kr_coef;
}

}  // namespace

void cmd_blocks_bind() {
  const t_tree_handler_row rows[] = {
#include "words_handlers_blocks.inc"
  };
  tree_int_sethandlers(rows);
  // A deleted variable of the Fourier declaration ends it.
  add_functions_registered_delete_arbre([](t_cctx*, t_arbreid* node) { cf_deleted(node->getData()); });
}
