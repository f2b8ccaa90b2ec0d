// Truncation values and commands: the cells {x, n} and {sereps, n} (the eps
// variable of sereps) and groups {(x, y), n} of a truncation list, the list itself, and usetronc, usetrmon, efftrmon and
// statronc on the context's active truncations.
//
// A list made only of {x, n} cells is a monomial truncation (tag kr_trmon);
// one group anywhere makes the whole chain a degree truncation (kr_troncature).
#include <vector>
#include "language/commands/cmd_bind.h"
#include "language/commands/cmd_generic.h"
#include "language/interp/tree_int.h"
#include "runtime/objects/objects.h"
#include "series/trunc/trunc.h"
#include "series/values/values.h"

namespace {

// {x, n}: one cell.
void tree_troncvar_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  t_variable* v = static_cast<t_variable*>(value[0].obj);
  const int n = value[1].i;
  tree_run_ncleanres(tag, value, 2);
  troncature* t = cree_tronc();
  cretronc_adr(t, n, v);
  value->p = t;
  *tag = kr_trmon;
}

// {sereps, n}: one cell on the context's eps variable.
void tree_troncvamp_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  const int n = value->i;
  tree_run_ncleanres(tag, value, 1);
  troncature* t = cree_tronc();
  cretronc_adr(t, n, cctx->getVareps());
  value->p = t;
  *tag = kr_trmon;
}

// {(x, y, ...), n}: one group of all the listed variables.
void tree_tronclistvar_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  const couple* vars = tag[0] == kr_couple ? static_cast<const couple*>(value[0].p) : nullptr;
  troncature* t = nullptr;
  if (vars) {
    // the group lists its variables in the written order: the first goes in last
    std::vector<t_variable*> order;
    for (const couple* c = vars; c; c = c->next) order.push_back(c->var1);
    t = cree_tronc();
    cretronc_adr(t, value[1].i, order.back());
    for (size_t k = order.size() - 1; k-- > 0;) addcell(t, order[k]);
  }
  tree_run_ncleanres(tag, value, 2);
  if (!t) return;
  value->p = t;
  *tag = kr_troncature;
}

// The elements of a typed list chained in the written order; named
// truncations are copied. Only cells: a monomial truncation naming each
// variable once (error 266 otherwise).
void tree_liste_tronc_cree_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_typedargs(cctx, index, node, tag, value)) return;
  const int n = value[0].i;
  absrun_enum result = kr_trmon;
  troncature* head = nullptr;
  troncature** tail = &head;
  for (int k = 1; k <= n; ++k) {
    troncature* e = static_cast<troncature*>(value[k].p);
    switch (tag[k]) {
      case kr_nd_trmon:
      case kr_nd_troncature: e = duptronc(e); break;
      case kr_trmon:
      case kr_troncature: break;
      default: e = nullptr;  // an element that failed
    }
    if (tag[k] == kr_troncature || tag[k] == kr_nd_troncature) result = kr_troncature;
    absrun_setend(tag[k], value[k]);
    if (!e) continue;
    *tail = e;
    while (*tail) tail = &(*tail)->next;
  }
  if (result == kr_trmon && zlk_trmon_verif_doublon(head)) {
    zlk_runlocerror(cctx, node->loc, 266);
    annultronc(head);
    return absrun_setend(tag[0], value[0]);
  }
  value[0].p = head;
  tag[0] = head ? result : kr_end;
}

void tree_usetronc_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  // the named truncation's identifier owns the list: the context borrows it
  usetronc(cctx, static_cast<troncature*>(value->p));
  absrun_setend(*tag, *value);
}
void tree_usetronc_off_int(t_cctx* cctx, int, treeabs*) { usetronc(cctx, nullptr); }

void tree_usetrmon_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  const bool ref = *tag == kr_id_elt_tab || *tag == kr_id_elt_tab_val_nd || *tag == kr_id_elt_tab_nom;
  if (t_trmon* m = zlk_dynamic_cast_trmonid(ref ? value->elt->getidc() : nullptr))
    usetrmon(cctx, zlk_trmon_gettrmon(m));
  tree_run_ncleanres(tag, value, 1);
}
void tree_efftrmon_int(t_cctx* cctx, int, treeabs*) { efftrmon(cctx); }
void tree_statronc_int(t_cctx* cctx, int, treeabs*) { statronc(cctx); }

}  // namespace

void cmd_tronc_bind() {
  const t_tree_handler_row rows[] = {
#include "words_handlers_tronc.inc"
  };
  tree_int_sethandlers(rows);
}
