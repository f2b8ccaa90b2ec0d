// Lists of small records given as one command argument: integers, variables bound
// to values, coefficients or series, and values for min and max. Each element
// node builds its record (or chain); the list node links them into one slot.
// The lists of vectors and frequency windows are bound by the vectors themselves.
#include <cstdlib>
#include "blocks/core/core.h"
#include "coef/coefutil.h"
#include "language/commands/cmd_bind.h"
#include "language/commands/cmd_generic.h"
#include "language/commands/cmd_lists.h"
#include "runtime/containers/containers.h"
#include "language/interp/tree_int.h"
#include "language/interp/tree_run_names.h"
#include "language/interp/tree_run_numbers.h"
#include "runtime/objects/objects.h"
#include "runtime/files/files.h"
#include "runtime/system/system.h"
#include "series/fractions/fractions.h"
#include "series/values/values.h"

t_variable* tree_cmd_slotvariable(absrun_enum tag, const absrun_data* value) {
  if ((tag == kr_opaque || tag == kr_nd_opaque) && value->obj && value->obj->getFlag() == IDF_VARIABLE)
    return static_cast<t_variable*>(value->obj);
  if ((tag == kr_id_elt_tab || tag == kr_id_elt_tab_val_nd) && value->elt->getidc() &&
      value->elt->getidc()->getFlag() == IDF_VARIABLE)
    return static_cast<t_variable*>(value->elt->getidc());
  return nullptr;
}

const char* tree_cmd_slottext(absrun_enum tag, const absrun_data* value) {
  if ((tag != kr_opaque && tag != kr_nd_opaque) || !value->obj || !value->obj->Visconvertibletochar()) return nullptr;
  return chaine_getbuffer(static_cast<const t_chaine*>(value->obj));
}

const char* tree_cmd_slotfilename(absrun_enum tag, const absrun_data& value) {
  if (!tree_cmd_isobject(tag) || !value.obj) return "";
  if (t_filename::issametype(value.obj)) return static_cast<const t_filename*>(value.obj)->getfilenameaschar();
  const char* text = tree_cmd_slottext(tag, &value);
  return text ? text : "";
}

const char* tree_cmd_slotfilename_given(absrun_enum tag, const absrun_data& value) {
  if (tree_cmd_isobject(tag) && value.obj && t_filename::issametype(value.obj)) {
    const auto* f = static_cast<const t_filename*>(value.obj);
    return f->isabsolute() ? f->getfilenameaschar() : f->getrelativefilename();
  }
  return tree_cmd_slotfilename(tag, value);
}

void tree_cmd_borrownamed(t_cctx* cctx, absrun_enum* tag, absrun_data* value, short flag) {
  if (*tag == kr_id_elt_tab_nom) return;  // a new name has no value yet
  const t_id_elt* ref = tree_cmd_slotref(*tag, *value);
  const t_idcommon* named = ref ? ref->getidc() : nullptr;
  if (named && named->getFlag() == flag) tree_symboleval_nd_run(cctx, tag, value);
}

bool tree_cmd_polynomialarg(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  const t_idcommon* o = tree_cmd_isobject(*tag) ? value->obj : nullptr;
  if (!o || o->getFlag() != IDF_SERIE) return true;
  const coef& c = static_cast<const t_serie*>(o)->getcoef();
  if (!cdiv_holdsfraction(c)) return true;
  coef p;
  if (!cdiv_aspolynomial(cctx, c, p)) return false;
  tree_run_ncleanres(tag, value, 1);
  value->obj = zlk_idcoef_createid(p);
  *tag = kr_opaque;
  return true;
}

void tree_cmd_polynomialarg(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const char* word) {
  if (!tree_cmd_polynomialarg(cctx, tag, value) && !zlk_errorflag()) zlk_runerror(cctx, 1560, word);
}

void tree_cmd_setresult(absrun_enum* tag, absrun_data* value, int n, t_idcommon* r) {
  tree_run_ncleanres(tag, value, n);
  if (!r) return;
  value->obj = r;
  *tag = kr_opaque;
}

bool tree_cmd_resultargs(t_cctx* cctx, int index, treeabs* node, absrun_enum*& tag, absrun_data*& value,
                         std::initializer_list<int> results) {
  if (!tree_cmd_args_released(cctx, index, node, tag, value)) return false;
  const int n = tree_getcount(node);
  for (int k : results) {
    if (k >= n || tag[k] == kr_end || tree_cmd_slotref(tag[k], value[k])) continue;
    zlk_runerror(cctx, 99);
    tree_run_ncleanres(tag, value, n);
    return false;
  }
  return true;
}

namespace {

// The pair's two items evaluated and the first read as a variable; null, with
// error 567 and both slots freed, when it is none (or the run stopped).
t_variable* bound_variable(t_cctx* cctx, int index, treeabs* node, absrun_enum*& tag, absrun_data*& value) {
  lpara_int(cctx, index, node->children);
  if (tree_cmd_stopped(cctx)) return nullptr;
  tree_getedparam_int(cctx, index, tag, value);
  t_variable* v = tree_cmd_slotvariable(tag[0], value);
  if (!v) {
    zlk_runerror(cctx, 567);
    tree_run_ncleanres(tag, value, 2);
  }
  return v;
}

// ---- integers ----

void tree_liste_entier_elt_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  auto* cell = static_cast<list_indice*>(zlk_malloc(sizeof(list_indice), "SYSCHECKMALLOC"));
  cell->next = nullptr;
  cell->indice = value->i;
  value->p = cell;
  *tag = kr_list_indice;
}
void tree_liste_entier_int(t_cctx* c, int i, treeabs* n) { tree_cmd_linklist<list_indice>(c, i, n, kr_list_indice); }

// ---- a variable bound to an integer value ----

void tree_liste_var_entier_elt_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  t_variable* v = bound_variable(cctx, index, node, tag, value);
  if (!v) return;
  const t_tree_loc loc = tree_getloc(node, 2);
  tree_check_entier_locrun(cctx, tag + 1, value + 1, &loc);
  if (zlk_errorflag()) return tree_run_ncleanres(tag, value, 2);
  list_varval* r = cree_varval(v, double(value[1].i), 0);
  tree_run_ncleanres(tag, value, 2);
  value->p = r;
  *tag = kr_list_varval;
}
void tree_liste_var_entier_int(t_cctx* c, int i, treeabs* n) { tree_cmd_linklist<list_varval>(c, i, n, kr_list_varval); }

// ---- a Fourier variable and its two degree bounds ----

void tree_liste_var_2entier_elt_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  t_variable* v = bound_variable(cctx, index, node, tag, value);
  if (!v) return;
  for (int k = 1; k <= 2 && !zlk_errorflag(); ++k) {
    const t_tree_loc loc = tree_getloc(node, k + 1);
    tree_check_entier_locrun(cctx, tag + k, value + k, &loc);
  }
  if (zlk_errorflag()) return tree_run_ncleanres(tag, value, 3);
  couple* r = cf_varcreedeg(v, value[1].i, value[2].i);
  tree_run_ncleanres(tag, value, 3);
  value->p = r;
  *tag = kr_couple;
}
// The items joined from the last to the first; a variable given twice ends
// the list with error 273.
void tree_liste_var_2entier_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_typedargs(cctx, index, node, tag, value)) return;
  const int n = value[0].i;
  couple* head = nullptr;
  for (int k = n; k >= 1; --k) {
    couple* item = tag[k] == kr_couple ? static_cast<couple*>(value[k].p) : nullptr;
    absrun_setend(tag[k], value[k]);
    head = cf_varconcat(item, head);
  }
  value[0].p = head;
  tag[0] = kr_couple;
}

// ---- a variable bound to a coefficient ----

void tree_liste_var_coef_elt_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  t_variable* v = bound_variable(cctx, index, node, tag, value);
  if (!v) return;
  tree_cmd_tocoef(cctx, tag + 1, value + 1);
  if (zlk_errorflag()) return tree_run_ncleanres(tag, value, 2);
  if (tag[1] != kr_coef && tag[1] != kr_nd_coef) {
    zlk_runerror(cctx, 567);
    return tree_run_ncleanres(tag, value, 2);
  }
  // The record owns its coefficient; till it is made the slot does, so that
  // memory refused (error 436) on the way leaves nothing.
  list_varcoef* r;
  try {
    if (tag[1] == kr_nd_coef) {
      value[1].c = copycoef(value[1].c);
      tag[1] = kr_coef;
    }
    r = cree_varcoef(v, value[1].c);
  } catch (...) {
    tree_run_ncleanres(tag, value, 2);
    throw;
  }
  absrun_setend(tag[1], value[1]);
  tree_run_ncleanres(tag, value, 1);
  value->p = r;
  *tag = kr_list_varcoef;
}
void tree_liste_var_coef_int(t_cctx* c, int i, treeabs* n) { tree_cmd_linklist<list_varcoef>(c, i, n, kr_list_varcoef); }

// ---- a variable and a series ----

// The series must exist under a name: the link outlives this statement, and a
// temporary would be freed with the slot.
void tree_liste_var_serie_elt_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  t_variable* v = tree_cmd_slotvariable(tag[0], value);
  if (!v) {
    zlk_runerror(cctx, 63);
    return tree_run_ncleanres(tag, value, 2);
  }
  tree_check_ser_existant_run(cctx, tag + 1, value + 1);
  if (zlk_errorflag()) return tree_run_ncleanres(tag, value, 2);
  auto* r = static_cast<list_varserie*>(zlk_malloc(sizeof(list_varserie), "SYSCHECKMALLOC"));
  r->variable = v;
  r->series = static_cast<t_serie*>(value[1].obj);
  r->next = nullptr;
  tree_run_ncleanres(tag, value, 2);
  value->p = r;
  *tag = kr_list_varserie;
}
void tree_liste_var_serie_int(t_cctx* c, int i, treeabs* n) { tree_cmd_linklist<list_varserie>(c, i, n, kr_list_varserie); }

// ---- values of min and max ----

typedef t_simplelist<t_detidcommon*> t_holders;

void free_holders(absrun_data* value) {
  auto* list = static_cast<t_holders*>(value->p);
  if (!list) return;
  for (auto it = list->begin(); it.end(); it.next()) delete *it.get();
  delete list;
}

// Holders in source order; a temporary value is owned by its holder.
void tree_liste_tabnum_coef_reel_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_typedargs(cctx, index, node, tag, value)) return;
  const int n = value[0].i;
  value[0].p = nullptr;
  tag[0] = kr_list_dettabnum_coef;
  try {
    for (int k = n; k >= 1 && !tree_cmd_stopped(cctx); --k) {
      tree_coef2opaque_run(cctx, tag + k, value + k);
      if (zlk_errorflag()) {
        tree_run_ncleanres(tag + k, value + k, 1);
        break;
      }
      if (!value[0].p) value[0].p = new t_holders();
      auto* held = new t_detidcommon(value[k].obj, istemporary(tag[k]));
      absrun_setend(tag[k], value[k]);
      try {
        static_cast<t_holders*>(value[0].p)->addhead(held);
      } catch (...) {
        delete held;
        throw;
      }
    }
  } catch (...) {
    // memory refused (error 436): the list so far and the items not reached go
    tree_run_ncleanres(tag, value, n + 1);
    throw;
  }
  // Items not reached after an error are freed by their tags.
  for (int k = 1; k <= n; ++k)
    if (tag[k] != kr_end) tree_run_ncleanres(tag + k, value + k, 1);
}

}  // namespace

void cmd_lists_bind() {
  tree_run_setcleaner(kr_list_dettabnum_coef, free_holders);
  const t_tree_handler_row rows[] = {
#include "words_handlers_lists.inc"
  };
  tree_int_sethandlers(rows);
}
