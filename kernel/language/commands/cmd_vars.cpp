// Variables and identifiers: crevar, delete, typeof of a name, variable order and
// conjugates, the identifier checks and the lists of variables and pairs.
#include "language/commands/cmd_vars.h"
#include <cstdlib>
#include <cstring>
#include "coef/coefvtable.h"
#include "language/interp/arbreid.h"
#include "language/commands/cmd_bind.h"
#include "language/commands/cmd_generic.h"
#include "runtime/objects/objects.h"
#include "runtime/renderers/renderers.h"
#include "runtime/errors/errors.h"
#include "runtime/containers/containers.h"
#include "language/interp/tree_int.h"
#include "language/interp/tree_nodes.h"
#include "language/interp/tree_run_names.h"
#include "runtime/files/files.h"
#include "series/values/values.h"
#include "numeric/arrays/arrays.h"
#include "runtime/system/system.h"

const char* tree_getchar_run(absrun_enum tag, absrun_data* value) {
  if ((tag == kr_opaque || tag == kr_nd_opaque) && value->obj) {
    if (const auto* s = dynamic_cast<const t_chaine*>(value->obj)) return s->getBuffer();
    // a file name passes the text check as well: its text is its path
    if (const auto* f = dynamic_cast<const t_filename*>(value->obj)) return f->getfilenameaschar();
  }
  tree_runiceerror(1, "tree_getchar_run", "eparam[0]", tag);
}

namespace {
bool is_string(absrun_enum tag, const absrun_data* value) {
  return (tag == kr_opaque || tag == kr_nd_opaque) && dynamic_cast<const t_chaine*>(value->obj);
}
}  // namespace

void tree_funccrevar_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const t_tree_loc* loc) {
  if (is_string(*tag, value)) return;
  if (*tag != kr_opaque && *tag != kr_nd_opaque && tree_default2opaque_run(cctx, tag, value) &&
      is_string(*tag, value))
    return;
  if (!zlk_errorflag()) zlk_runlocerror(cctx, *loc, 1);
  tree_run_ncleanres(tag, value, 1);
}

namespace {

t_variable* as_variable(t_idcommon* o) { return o && o->getFlag() == IDF_VARIABLE ? static_cast<t_variable*>(o) : nullptr; }

// The variable a reference slot designates, or null.
t_variable* ref_variable(absrun_enum tag, absrun_data* value) {
  if (tag == kr_id_elt_tab || tag == kr_id_elt_tab_val_nd) return as_variable(value->elt->getidc());
  if (tag == kr_opaque || tag == kr_nd_opaque) return as_variable(value->obj);
  return nullptr;
}

// ---- crevar ----

void crevar_common(t_cctx* cctx, int index, treeabs* node, bool indices) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  const t_tree_loc loc = tree_getloc(node, 1);
  tree_funccrevar_run(cctx, tag, value, &loc);
  if (zlk_errorflag()) {
    if (indices) tree_run_ncleanres(tag + 1, value + 1, 1);
    return;
  }
  const list_indice* l = indices ? static_cast<const list_indice*>(value[1].p) : nullptr;
  t_variable* v = cree_varindice(cctx, tree_getchar_run(*tag, value), l);
  tree_run_ncleanres(tag, value, indices ? 2 : 1);
  value->obj = v;
  *tag = v ? kr_nd_opaque : kr_end;
}

void tree_crevar_int(t_cctx* cctx, int index, treeabs* node) { crevar_common(cctx, index, node, false); }
void tree_crevarlist_int(t_cctx* cctx, int index, treeabs* node) { crevar_common(cctx, index, node, true); }

// ---- delete ----

// Plain existing identifiers only: an array element or a field is skipped with a
// warning. Appended in turn, so deletion runs last argument first.
void tree_liste_arbre_id_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_typedargs(cctx, index, node, tag, value)) return;
  const int n = value[0].i;
  list_arbre_id* list = nullptr;
  for (int k = n; k >= 1 && !tree_cmd_stopped(cctx); --k) {
    if (tag[k] == kr_id_elt_tab || tag[k] == kr_id_elt_tab_val_nd || tag[k] == kr_id_elt_tab_nom) {
      t_id_elt* ref = value[k].elt;
      if (ref->getSyntax().getNode() && ref->getcountaccessor() == 0)
        list = list_arbre_id_add(ref->getSyntax().getNode(), list);
      else
        zlk_runwarning(cctx, 42, ref->buildnameinternal());
    }
    tree_run_ncleanres(tag + k, value + k, 1);
  }
  value[0].p = list;
  tag[0] = kr_list_arbre_id;
}

void tree_delete_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args_released(cctx, index, node, tag, value)) return;
  list_arbre_id* list = static_cast<list_arbre_id*>(value->p);
  absrun_setend(*tag, *value);
  supprime_list_elt_arbre_id(cctx, list);
  list_arbre_id_delete(list);
}

// ---- listings of the identifiers ----

// bilan: every identifier with its type, table by table.
void tree_bilan_int(t_cctx* cctx, int, treeabs*) { foreacharbre_run_void(cctx, zlk_bilan); }

// stat with no argument: the statistics of every identifier, type by type.
void tree_statall_int(t_cctx* cctx, int, treeabs*) { zlk_statall(cctx); }

// tabvar(T): every element of the variable array that holds no variable gets
// the one named after T and its indices.
void tree_tabvar_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  if (*tag == kr_nd_opaque && value->obj && value->obj->getFlag() == IDF_TABVAR)
    tabvar(cctx, static_cast<t_tableau*>(value->obj));
  tree_run_ncleanres(tag, value, 1);
}

// ---- typeof of a name ----

struct t_tree_typeofadr : t_tree_generic {
  void interp(t_cctx* cctx, absrun_enum* tag, absrun_data* value, treeabs*) {
    const char* name = nullptr;
    if (*tag == kr_id_elt_tab || *tag == kr_id_elt_tab_val_nd || *tag == kr_id_elt_tab_nom) {
      const bool known = value->elt->getSyntax().getNode() != nullptr;
      if (const t_idcommon* o = known ? value->elt->getidc() : nullptr) {
        name = o->Vgettypename();
      } else if (known && *tag != kr_id_elt_tab_nom && value->elt->getcountaccessor() > 0) {
        // a range of an array is a new array
        absrun_enum t = kr_end;
        t_idcommon* v = value->elt->getvalue(cctx, t);
        if (v) name = v->Vgettypename();
        if (v && istemporary(t)) v->Vdelete();
      }
    } else if ((*tag == kr_opaque || *tag == kr_nd_opaque) && value->obj) {
      name = value->obj->Vgettypename();
    }
    t_idcommon* r = new t_chaine(nullptr, 0, zlk_strdup(name ? name : ""));
    tree_run_ncleanres(tag, value, 1);
    value->obj = r;
    *tag = kr_opaque;
  }
};

// ---- identifier checks ----

template <int ERR, bool KNOWN, bool NEW, bool PLAIN>
void check_id(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  bool ok = *tag == kr_id_elt_tab || (KNOWN && *tag == kr_id_elt_tab_val_nd) || (NEW && *tag == kr_id_elt_tab_nom);
  if (ok && PLAIN && value->elt->getcountaccessor() != 0) ok = false;
  if (ok) return;
  if (ERR == 38 && *tag == kr_id_elt_tab_nom)
    zlk_runerror(cctx, ERR, value->elt->getSyntax().getName());
  else
    zlk_runerror(cctx, ERR);
  tree_run_ncleanres(tag, value, 1);
}

// ---- variable order, conjugates, links ----

void tree_chg_ordre_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  t_variable* v = ref_variable(tag[0], value);
  const int rank = value[1].i;
  tree_run_ncleanres(tag, value, 2);
  if (!v) return zlk_runerror(cctx, 63);
  cctx->reordercheck(v, rank);
  // Coefficients already on the stacks follow the new order before their next use.
  for (absrunstack* s = tree_run_getstack(cctx); s; s = s->previous) s->reorder = 1;
}

}  // namespace

// The pair list reads its comparison mode from its own slot: the mode is written
// there and the list evaluated straight into it (lpara_int would clear the slot
// first, leaving every list in the conjugate mode).
void eval_pair_list(t_cctx* cctx, int index, const lparaabs* arg, char mode) {
  absrun_enum* tag;
  absrun_data* value;
  tree_getedparam_int(cctx, index, tag, value);
  absrun_setend(*tag, *value);
  value->i = mode;
  if (arg && arg->item) para_int(cctx, index, arg->item);
}

// A list refused by an error (a variable named twice) is not handed over: it
// goes with its slot. True when the list may be used.
bool pair_list_kept(t_cctx* cctx, int index) {
  if (!tree_cmd_stopped(cctx)) return true;
  absrun_enum* tag;
  absrun_data* value;
  tree_getedparam_int(cctx, index, tag, value);
  tree_run_ncleanres(tag, value, 1);
  return false;
}

namespace {

void tree_varconj_int(t_cctx* cctx, int index, treeabs* node) {
  eval_pair_list(cctx, index, node->children, 0);
  if (!pair_list_kept(cctx, index)) return;
  absrun_enum* tag;
  absrun_data* value;
  tree_getedparam_int(cctx, index, tag, value);
  couple* list = static_cast<couple*>(value->p);
  absrun_setend(*tag, *value);
  // Conjugates need no coefficients: those of (x, a, y, b) pairs are dropped here.
  for (couple* c = list; c; c = c->next)
    for (coef** cell : {&c->coef1, &c->coef2})
      if (*cell) {
        annulcoef(*cell);
        free(*cell);
        *cell = nullptr;
      }
  enregistre_liste_conjuguee(cctx, list);
}

// Canonical pairs compare as plain pairs: the mode is written before the list is
// built, so the duplicate test never reads a stale slot.
void tree_canonvar_int(t_cctx* cctx, int index, treeabs* node) {
  eval_pair_list(cctx, index, node->children, 2);
  if (!pair_list_kept(cctx, index)) return;
  absrun_enum* tag;
  absrun_data* value;
  tree_getedparam_int(cctx, index, tag, value);
  couple* list = static_cast<couple*>(value->p);
  absrun_setend(*tag, *value);
  cctx->addCanonVar(list);
}

// The canonical pairs in the renderer's style; none: information 165.
void tree_affcanon_int(t_cctx* cctx, int, treeabs*) {
  const couple* list = cctx->getCanonVar();
  t_render* r = zlk_cctx_getrender(cctx, stdout);
  if (!list) {
    r->Vformat("%s", zlk_getmsginfo(165));
    return;
  }
  fputs(zlk_getmsginfo(164), stdout);
  switch (r->getkind()) {
    case 1:
    case 4: affiche_liste_t_couple_ml(stdout, list); break;
    case 2: affiche_liste_t_couple_tex(stdout, list); break;
    default: affiche_liste_t_couple_std(stdout, list);
  }
}

void tree_resetcanon_int(t_cctx* cctx, int, treeabs*) { cctx->setCanonVar(nullptr); }

// The display variables: the context takes the list over.
void tree_setaffvar_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  couple* list = *tag == kr_couple ? static_cast<couple*>(value->p) : nullptr;
  absrun_setend(*tag, *value);
  cctx->setAffVar(list);
}
// A list refused by an error (a variable named twice) goes with the arguments.
void tree_setaffvar_int(t_cctx* cctx, int index, treeabs* node) {
  tree_func_edparam_to_void_int(cctx, index, node, tree_setaffvar_run);
}

void link_common(t_cctx* cctx, int index, treeabs* node, bool make) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  auto* list = static_cast<list_varserie*>(value->p);
  if (make)
    link_make(list);
  else
    link_kill(cctx, list);
  tree_run_ncleanres(tag, value, 1);
}
void tree_make_link_int(t_cctx* c, int i, treeabs* n) { link_common(c, i, n, true); }
void tree_kill_link_int(t_cctx* c, int i, treeabs* n) { link_common(c, i, n, false); }

// ---- lists of variables ----

// One element: a variable, or every element of an array of variables.
void tree_liste_var_couple_elt_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  tree_var_run(cctx, tag, value);
  if (zlk_errorflag()) return;
  t_variable* v = ref_variable(*tag, value);
  tree_run_ncleanres(tag, value, 1);
  if (!v) return zlk_runerror(cctx, 63);
  value->p = cree_couple_adr(v, nullptr, nullptr, nullptr, nullptr);
  *tag = kr_couple;
}

// ---- pair lists ----

namespace {

// Joins the pairs of slots 1..n into slot 0, last first; a pair already in the
// list under `mode` is dropped with error `err`, reported once when `once`.
void join_couples(t_cctx* cctx, absrun_enum* tag, absrun_data* value, char mode, int err, bool once) {
  const int n = value[0].i;
  couple* list = nullptr;
  bool reported = false;
  for (int k = n; k >= 1; --k) {
    if (tag[k] != kr_couple) {
      tree_run_ncleanres(tag + k, value + k, 1);
      continue;
    }
    couple* item = static_cast<couple*>(value[k].p);
    absrun_setend(tag[k], value[k]);
    if (list && recherche_si_deja_vu_couple(item, list, mode)) {
      if (!once || !reported) zlk_runerror(cctx, err);
      reported = true;
      efface_liste_t_couple(item);
    } else {
      list = concat_couple(item, list);
    }
  }
  value[0].p = list;
  tag[0] = kr_couple;
}

}  // namespace

// A variable named twice is reported once and kept once.
void tree_liste_var_couple_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_typedargs(cctx, index, node, tag, value)) return;
  join_couples(cctx, tag, value, 2, 266, true);
}

// The comparison mode was written into the list's slot by the command.
void tree_liste_var_conj_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  tree_getedparam_int(cctx, index, tag, value);
  const char mode = static_cast<char>(value->i);
  if (!tree_cmd_typedargs(cctx, index, node, tag, value)) return;
  join_couples(cctx, tag, value, mode, 21, false);
}

// (x, y): two variables, or two arrays of variables of compatible dimensions.
void tree_liste_var_conj_sanscoef_elt_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  t_idcommon* a = tag[0] == kr_id_elt_tab || tag[0] == kr_id_elt_tab_val_nd ? value[0].elt->getidc() : nullptr;
  t_idcommon* b = tag[1] == kr_id_elt_tab || tag[1] == kr_id_elt_tab_val_nd ? value[1].elt->getidc() : nullptr;
  couple* c = a && b ? cree_couple_adr(cctx, a, b) : nullptr;
  if (!c && !zlk_errorflag()) zlk_runerror(cctx, 568);
  tree_run_ncleanres(tag, value, 2);
  if (!c) return;
  value->p = c;
  *tag = kr_couple;
}

// (x, a, y, b): two variables, each with a coefficient.
void tree_liste_var_conj_aveccoef_elt_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  auto id = [&](int k) -> t_idcommon* {
    return tag[k] == kr_id_elt_tab || tag[k] == kr_id_elt_tab_val_nd ? value[k].elt->getidc() : nullptr;
  };
  auto name = [&](int k) -> const char* {
    return tag[k] == kr_id_elt_tab || tag[k] == kr_id_elt_tab_val_nd || tag[k] == kr_id_elt_tab_nom
               ? value[k].elt->buildnameinternal()
               : "";
  };
  t_variable* x = as_variable(id(0));
  t_variable* y = as_variable(id(2));
  if (!x || !y) {
    zlk_runerror(cctx, 13, x ? name(2) : name(0));
    tree_run_ncleanres(tag, value, 4);
    return;
  }
  coef* cells[2];
  for (int j = 0; j < 2; ++j) {
    const int k = 2 * j + 1;
    tree_cmd_tocoef(cctx, tag + k, value + k);
    if (!zlk_errorflag() && tag[k] != kr_coef && tag[k] != kr_nd_coef) zlk_runerror(cctx, 19);
    if (zlk_errorflag()) {
      if (j == 1) {
        annulcoef(cells[0]);
        free(cells[0]);
      }
      tree_run_ncleanres(tag, value, 4);
      return;
    }
    cells[j] = static_cast<coef*>(zlk_calloc(1, sizeof(coef), "tcoef_gencalloc"));
    *cells[j] = tag[k] == kr_nd_coef ? copycoef(value[k].c) : value[k].c;
    absrun_setend(tag[k], value[k]);
  }
  couple* c = cree_couple_adr(x, cells[0], y, cells[1], nullptr);
  tree_run_ncleanres(tag, value, 4);
  value->p = c;
  *tag = kr_couple;
}

// ---- operand holders ----

struct t_tree_liste_operation_elt : t_tree_generic {
  void interp(t_cctx* cctx, absrun_enum* tag, absrun_data* value, treeabs*) {
    tree_coef2opaque_run(cctx, tag, value);
    if (zlk_errorflag()) return tree_run_ncleanres(tag, value, 1);
    value->p = new t_detidcommon(value->obj, istemporary(*tag));
    *tag = kr_detidc;
  }
};

struct t_tree_tuple_external_passage_elt : t_tree_generic {
  void interp(t_cctx*, absrun_enum* tag, absrun_data* value, treeabs*) {
    auto* pair = static_cast<t_vectorptr<t_detidcommon*>*>(value->p);
    value->obj = new t_idvectordetidc(pair);
    *tag = kr_opaque;
  }
};

}  // namespace

namespace {
void tree_affectvar_int(t_cctx* cctx, int index, treeabs* node) {
  tree_func_id_edparamloc_to_void_int(cctx, index, node, tree_affectvar_locrun);
}
}  // namespace

void cmd_vars_bind() {
  const t_tree_handler_row rows[] = {
#include "words_handlers_vars.inc"
  };
  tree_int_sethandlers(rows);
}
