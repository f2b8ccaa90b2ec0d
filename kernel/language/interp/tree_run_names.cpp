// Operands named by a reference: variables, arrays of variables, series and
// truncations looked up by name, and the assignment of a slot's value to a name.
#include "language/interp/tree_run_names.h"
#include <cstring>
#include <utility>
#include "runtime/hooks/hooks.h"
#include "language/frontend/treeabs.h"
#include "language/interp/runpile.h"
#include "language/interp/settings_env.h"
#include "language/interp/tree_run.h"
#include "language/interp/tree_run_internal.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"
#include "series/trunc/trunc.h"
#include "treeabs_kinds.h"

using namespace tree_run_detail;

// ---------------------------------------------------------------- variables by name

namespace {
t_tabvar_extract_fn s_tabvar_extract = nullptr;
ZLK_HOOKSLOT("tree_run_settabvar_extract", s_tabvar_extract);

// An element held without an object of its own is a number: no variable,
// array or series, so the checks below need not make it.
t_idcommon* ref_idc(absrun_data* value) { return value->elt->peekidc(); }

// A reference to a name, existing or not.
bool isnameref(absrun_enum t) { return t == kr_id_elt_tab || t == kr_id_elt_tab_val_nd || t == kr_id_elt_tab_nom; }

// The reference in the slot goes; the slot borrows the object in its place.
void borrow(absrun_enum* tag, absrun_data* value, t_idcommon* o) {
  clean1(tag, value);
  value->obj = o;
  *tag = kr_nd_opaque;
}
}  // namespace

void tree_run_settabvar_extract(t_tabvar_extract_fn fn) { s_tabvar_extract = fn; }
t_tabvar_extract_fn tree_run_gettabvar_extract() { return s_tabvar_extract; }

bool tree_try_var_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  if (*tag == kr_id_elt_tab_nom) tree_crevar_run(cctx, tag, value);
  switch (*tag) {
    case kr_id_elt_tab:
    case kr_id_elt_tab_val_nd: {
      t_idcommon* o = ref_idc(value);
      if (!o || o->getFlag() != IDF_VARIABLE) return false;
      borrow(tag, value, o);
      return true;
    }
    case kr_nd_opaque: return value->obj && value->obj->getFlag() == IDF_VARIABLE;
    default: return false;
  }
}

void tree_var_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  if (tree_try_var_run(cctx, tag, value)) return;
  if (*tag == kr_id_elt_tab || *tag == kr_nd_opaque) {
    t_idcommon* o = *tag == kr_id_elt_tab ? ref_idc(value) : value->obj;
    if (o && o->getFlag() == IDF_SERIE) {
      if (t_variable* v = tree_serie_monomial_x1(cctx, o)) return borrow(tag, value, v);
    }
  }
  clean1(tag, value);
  zlk_runerror(cctx, 63);
}

bool tree_try_check_tabvar_existant_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  if (*tag != kr_id_elt_tab && *tag != kr_id_elt_tab_val_nd) return false;
  t_id_elt* ref = value->elt;
  t_idcommon* o = ref->peekidc();
  if (o && o->getFlag() == IDF_TABVAR) {
    borrow(tag, value, o);
    return true;
  }
  t_idcommon* named = zlk_ids2idc(ref->getSyntax());
  if (!o && named && named->getFlag() == IDF_TABVAR) {
    t_idcommon* sub = s_tabvar_extract ? s_tabvar_extract(cctx, named, ref) : nullptr;
    delete ref;
    value->obj = sub;
    *tag = kr_opaque;
    return sub != nullptr;
  }
  return false;
}

void tree_check_variable_or_tabvar_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  if (!tree_try_check_tabvar_existant_run(cctx, tag, value)) tree_var_run(cctx, tag, value);
}

void tree_check_var_existant_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  if (*tag == kr_id_elt_tab) {
    t_idcommon* o = ref_idc(value);
    if (o && o->getFlag() == IDF_VARIABLE) return borrow(tag, value, o);
  }
  clean1(tag, value);
  zlk_runerror(cctx, 63);
}

void tree_check_tabvar_existant_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  if (*tag == kr_id_elt_tab) {
    t_idcommon* o = ref_idc(value);
    if (o && o->getFlag() == IDF_TABVAR) return borrow(tag, value, o);
  }
  // a name that holds nothing yet is named too
  zlk_runerror(cctx, 54, isnameref(*tag) ? value->elt->buildnameinternal() : "");
  clean1(tag, value);
}

void tree_check_tab_tabnum_existant_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  const t_idcommon* o = *tag == kr_id_elt_tab ? ref_idc(value) : nullptr;
  if (o && (o->getFlag() == IDF_TABLEAU || zlk_id_isvecnum(o))) return;
  clean1(tag, value);
  zlk_runerror(cctx, 51);
}

void tree_check_ser_existant_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  if (!isnameref(*tag)) {
    clean1(tag, value);
    return zlk_runerror(cctx, 31, "");
  }
  t_idcommon* o = zlk_ids2idc(value->elt->getSyntax());
  if (o && o->getFlag() == IDF_SERIE) return borrow(tag, value, o);
  if (!o)
    zlk_runerror(cctx, 31, value->elt->getSyntax().getName());
  else
    zlk_runerror(cctx, 31, o->getName() ? o->getName() : "");
}

// A truncation list named by an existing identifier, borrowed from it.
void tree_check_tronc_existant_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  if (!isnameref(*tag)) {
    clean1(tag, value);
    return zlk_runerror(cctx, 42);
  }
  t_idcommon* o = zlk_ids2idc(value->elt->getSyntax());
  if (o && (o->getFlag() == IDF_TRONC || o->getFlag() == IDF_TRMON)) {
    // a monomial truncation's list reads as well as a degree truncation
    clean1(tag, value);
    value->p = zlk_tronc_gettroncature(static_cast<t_tronc*>(o));
    *tag = o->getFlag() == IDF_TRONC ? kr_nd_troncature : kr_nd_trmon;
    return;
  }
  if (o) return zlk_runerror(cctx, 15, o->getName() ? o->getName() : "");
  zlk_runerror(cctx, 15, value->elt->getSyntax().getName());
  clean1(tag, value);
}

// ---------------------------------------------------------------- assignment

void tree_affect_run_an(t_cctx* cctx, absrun_enum* tag, absrun_data* value, t_idcommon*& out) {
  out = nullptr;
  for (;;) {
    switch (*tag) {
      case kr_end: zlk_runerror(cctx, 101); return;
      case kr_boolean: zlk_runerror(cctx, 551); return;
      case kr_trmon:
        out = trmonid_create(nullptr, static_cast<troncature*>(value->p));
        absrun_setend(*tag, *value);
        return;
      case kr_troncature:
        out = new t_tronc(nullptr, static_cast<troncature*>(value->p));
        absrun_setend(*tag, *value);
        return;
      case kr_dettableau: {
        t_idcommon* a = value->dettab.tab;
        out = value->dettab.owned ? a : a->Vcopy();
        absrun_setend(*tag, *value);
        return;
      }
      case kr_id_elt_tab_val_nd:
        try {
          out = value->elt->getandcopyvalue(cctx);
        } catch (...) {
          clean1(tag, value);  // memory refused (error 436): the reference goes
          throw;
        }
        clean1(tag, value);
        return;
      case kr_opaque:
        out = value->obj;
        absrun_setend(*tag, *value);
        return;
      case kr_nd_opaque: out = value->obj->Vgetandcopyvalue(cctx); return;
      default:
        if (!tree_default2opaque_run(cctx, tag, value)) tree_runiceerror(1, "tree_affect_run_an", "eparam1", *tag);
        if (t_cctx::haveError()) return;
    }
  }
}

namespace {
// An element of an array of variables (T[2] = y) takes the variable a name
// denotes, not the variable's value; null for any other assignment.
t_idcommon* variable_for_tabvar(t_cctx* cctx, const absrun_enum* desttag, const absrun_data* dest,
                                absrun_enum* srctag, absrun_data* src) {
  if (!isnameref(*desttag) || !isnameref(*srctag) || dest->elt->getcountaccessor() == 0) return nullptr;
  const t_idcommon* root = zlk_ids2idc(dest->elt->getSyntax());
  if (!root || root->getFlag() != IDF_TABVAR || !tree_try_var_run(cctx, srctag, src)) return nullptr;
  t_idcommon* v = src->obj;  // borrowed from the identifier table
  absrun_setend(*srctag, *src);
  return v;
}
}  // namespace

namespace {
thread_local t_assignsource tl_assignsource{nullptr, 0, 0};

// An operand that does not read the target: another named object, or a value
// of the statement's own (copies are deep, even a copy of the target's value);
// a series, a variable or a number, so that the operation is one product (an
// array's elements would be many, one of which could fail after another).
bool other_operand(absrun_enum tag, const t_idcommon* o, const t_idcommon* target) {
  return o && o != target && (tag == kr_opaque || tag == kr_nd_opaque) && affect_is_coefvalue(o->getFlag());
}

// Whether the tree names the identifier (as h in h*f, whose operand is then
// the target's value or a copy of it: the target stays until the assignment).
bool names(const treeabs* t, const char* name) {
  if (!t) return false;
  switch (t->kind) {
    case et_symbole:
    case et_symboleid:
    case et_symboleval:
    case et_symbolealiasaffect:
    case et_symboleval_nd:
    case et_symboleval_d: {
      const char* n = lpara_getachar(t->children, 1);
      if (n && strcmp(n, name) == 0) return true;
      break;
    }
    default: break;
  }
  for (const lparaabs* l = t->children; l; l = l->next)
    if (l->item && l->item->tag == ep_tree && names(l->item->u.tree, name)) return true;
  return false;
}
}  // namespace

t_assignsource tree_assign_setsource(t_assignsource s) {
  const t_assignsource before = tl_assignsource;
  tl_assignsource = s;
  return before;
}

t_idcommon* tree_assign_sparetarget(t_cctx* cctx, const treeabs* node, absrun_enum ta, const t_idcommon* a,
                                    absrun_enum tb, const t_idcommon* b) {
  if (!node || node != tl_assignsource.node) return nullptr;
  absrun_enum* tag;
  absrun_data* value;
  tree_getedparam_int(cctx, tl_assignsource.slot, tag, value);
  if (!isnameref(*tag) || value->elt->getcountaccessor() != 0) return nullptr;
  t_genarbre<t_idcommon*>* at = value->elt->getSyntax().getNode();
  t_idcommon* cur = at ? at->getData() : nullptr;
  if (!cur || cur->getFlag() != IDF_SERIE || cur->Vdependobject() || affect_linkedvar(cur)) return nullptr;
  if (!other_operand(ta, a, cur) || !other_operand(tb, b, cur)) return nullptr;
  if (const char* n = value->elt->getSyntax().getName(); !n || names(tl_assignsource.node, n)) return nullptr;
  // the checks of the assignment itself, once this statement's own uses are
  // gone, as they will be when it assigns
  const unsigned now = tree_get_IdUsed(cctx);
  tree_set_IdUsed(cctx, tl_assignsource.inuse);
  const bool busy = tree_run_inuse(cctx, value->elt) || tree_int_passedbyref(cctx, value->elt) || !env_checkuse(cur);
  tree_set_IdUsed(cctx, now);
  return busy ? nullptr : cur;
}

namespace {
constexpr int ZLK_WARN_NEAR_SETTING = 1490;

// Whether a and b differ by one letter: one changed, added, removed, or two
// neighbours swapped.
bool one_letter_apart(const char* a, const char* b) {
  size_t n = strlen(a), m = strlen(b);
  if (n > m) {
    std::swap(a, b);
    std::swap(n, m);
  }
  if (m - n > 1) return false;
  size_t k = 0;
  while (k < n && a[k] == b[k]) ++k;
  if (k == n) return m != n;
  if (n == m)
    return strcmp(a + k + 1, b + k + 1) == 0 ||
           (k + 1 < n && a[k] == b[k + 1] && a[k + 1] == b[k] && strcmp(a + k + 2, b + k + 2) == 0);
  return strcmp(a + k, b + k + 1) == 0;
}

// A new name beginning with _ one letter from a setting's is most likely the
// setting misspelt: the assignment makes the variable, and a warning names it.
void warn_near_setting(t_cctx* cctx, const t_id_elt* target) {
  if (target->getcountaccessor() != 0 || target->getSyntax().getNode()) return;
  const char* name = target->getSyntax().getName();
  if (!name || name[0] != '_') return;
  static const char* const settings[] = {
#define ZLK_SETTING_WORD(tag, word) word,
#include "words_settings.inc"
  };
  for (const char* word : settings)
    if (one_letter_apart(name, word)) return zlk_runwarning(cctx, ZLK_WARN_NEAR_SETTING, name, word);
}
}  // namespace

void tree_affect_run(t_cctx* cctx, absrun_enum* desttag, absrun_data* destvalue, absrun_enum* srctag,
                     absrun_data* srcvalue) {
  t_idcommon* o = variable_for_tabvar(cctx, desttag, destvalue, srctag, srcvalue);
  if (!o) tree_affect_run_an(cctx, srctag, srcvalue, o);
  if (t_cctx::haveError()) {
    if (o && o->getFlag() != IDF_VARIABLE) o->Vdelete();
    // a value read before the failure (a copy made in another mode) is ours
    clean1(srctag, srcvalue);
    // the target's reference is not handed to an assignment: it goes now
    if (isnameref(*desttag)) clean1(desttag, destvalue);
    return;
  }
  switch (*desttag) {
    case kr_id_elt_tab:
    case kr_id_elt_tab_val_nd:
    case kr_id_elt_tab_nom:
      warn_near_setting(cctx, destvalue->elt);
      if (affect_elt_idcommon_dispose(cctx, destvalue->elt, o)) *desttag = kr_id_elt_tab;
      return;
    case kr_coef:
    case kr_opaque:
    case kr_nd_opaque:
      if (o) o->Vdelete();
      zlk_runerror(cctx, 99);
      return;
    default: tree_runiceerror(1, "tree_affect_run", "eres0", *desttag);
  }
}
