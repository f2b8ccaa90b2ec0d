// The slot's life on the evaluation stack: the internal error naming a tag,
// clean-up by tag, numbers, coefficients and references turned into objects,
// pending values re-converted after a procedure call, and the identifiers in use.
#include "language/interp/tree_run.h"
#include <string>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "language/interp/arbreid.h"
#include "language/interp/interp_startup.h"
#include "language/interp/macro_parametre.h"
#include "language/interp/macroarg.h"
#include "language/interp/runpile.h"
#include "language/interp/tree_run_internal.h"
#include "language/interp/tree_run_names.h"
#include "numbers/modes/modes.h"
#include "runtime/objects/objects.h"
#include "runtime/files/files.h"
#include "runtime/containers/containers.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"
#include "series/recpoly/recpoly.h"
#include "series/trunc/trunc.h"

using namespace tree_run_detail;

// ---------------------------------------------------------------- internal error

namespace {
// The current file of the ecriture/lecture/print/read/close commands.
t_fileio* s_file_double = nullptr;
}  // namespace

namespace {
// The tag's value is the index, so the names must stay in the order of absrun_enum. Values with no
// name of their own hold "unknown", which keeps the later entries in place.
const char* const s_tagnames[] = {
    "unknown", "kr_error", "kr_end", "kr_double", "kr_boolean", "kr_entierlong", "kr_entier", "kr_coef",
    "kr_nd_coef", "kr_couple", "kr_trmon", "kr_nd_trmon", "kr_troncature", "kr_nd_troncature", "kr_list_indice",
    "kr_list_dim_tab", "kr_par", "kr_val", "kr_list_varval", "kr_list_varcoef", "kr_list_varserie",
    "kr_dettableau", "unknown", "unknown", "unknown", "kr_tabnum_borne", "kr_list_tabnum_borne",
    "kr_list_tabnum_borne_ellipsis", "kr_list_filenum_action", "kr_list_nd_tabnum", "kr_list_dettabnum_coef",
    "kr_id_elt_tab", "kr_id_elt_tab_val_nd", "kr_id_elt_tab_nom", "kr_list_declare_tabnum", "unknown",
    "kr_list_plot", "kr_list_vartabnum", "kr_list_detidc", "kr_list_eq_integnum", "kr_list_fenetre_naf",
    "kr_list_arbre_id", "kr_macro", "kr_opaque", "kr_nd_opaque", "kr_unknown", "kr_setting",
};
// This catches a tag added without a name, but it compares the counts alone: two names swapped in
// the table would still pass.
static_assert(sizeof(s_tagnames) / sizeof(s_tagnames[0]) == kr_count);
}  // namespace

// The tag is checked against the table before it is used as an index, because a damaged slot is
// one of the cases reported here. The function does not return, so callers put no break or return
// after it.
void tree_runiceerror(int n, const char* function, const char* parameter, absrun_enum tag) {
  const char* name = tag >= 0 && tag < kr_count ? s_tagnames[tag] : "unknown";
  char text[1024];
  snprintf(text, sizeof text, "fonction %s : %s=%s (SETSZVALEUR(%d)", function, parameter, name, n);
  zlk_iceerror(1000, function, text);
}

// ---------------------------------------------------------------- clean-up

namespace {
// A null entry means that no owner has registered a deleter for the tag; tree_run_cleanres then
// leaves the value alone.
t_slot_cleaner s_cleaners[kr_count] = {};
}

// The tag indexes the table directly, so it must lie in 0..kr_count-1. A second registration
// replaces the first, and only the tags that tree_run_cleanres sends to the table are affected.
void tree_run_setcleaner(absrun_enum tag, t_slot_cleaner cleaner) { s_cleaners[tag] = cleaner; }

// Frees what the slot owns, but receives the tag by value and so cannot mark the slot empty. The
// caller must do that, as tree_run_ncleanres does, or a second clean-up would free the same value
// again. Borrowed values, such as kr_nd_coef and kr_nd_opaque, fall to the default case and are
// left to their owners.
void tree_run_cleanres(absrun_enum tag, absrun_data* value) {
  if (tag <= 0 || tag >= kr_count) tree_runiceerror(1, "tree_run_cleanres", "p_eflag", tag);
  switch (tag) {
    case kr_coef: annulcoef(&value->c); break;
    case kr_couple: efface_liste_t_couple(static_cast<couple*>(value->p)); break;
    case kr_par: macro_detruit_parametre(static_cast<cellule_parametre*>(value->p)); break;
    case kr_list_indice:
      for (auto* cell = static_cast<void**>(value->p); cell;) {
        // The link to the next cell is the first word of the cell, and it has to be read before
        // the cell is freed.
        auto* next = static_cast<void**>(*cell);
        free(cell);
        cell = next;
      }
      break;
    case kr_list_varserie:
      for (auto* cell = static_cast<void**>(value->p); cell;) {
        // In these cells the link is the third word. Only the cells are freed here, not what their
        // other words may refer to.
        auto* next = static_cast<void**>(cell[2]);
        free(cell);
        cell = next;
      }
      break;
    case kr_list_arbre_id: list_arbre_id_delete(static_cast<list_arbre_id*>(value->p)); break;
    case kr_list_varval: delete_listvarval(static_cast<list_varval*>(value->p)); break;
    case kr_list_varcoef: delete_listvarcoef(static_cast<list_varcoef*>(value->p)); break;
    case kr_id_elt_tab:
    case kr_id_elt_tab_val_nd:
    case kr_id_elt_tab_nom: delete value->elt; break;
    case kr_opaque:
      // An owned object slot may hold null: tree_tempvaluesord_run, for one, turns a null borrowed
      // slot into kr_opaque.
      if (value->obj) value->obj->Vdelete();
      break;
    case kr_trmon:
    case kr_troncature: annultronc(static_cast<troncature*>(value->p)); break;
    case kr_val:
      // procedure arguments are script values: their destructor is virtual
      delete static_cast<t_vectorptr<t_idcommon*>*>(value->p);
      break;
    case kr_list_detidc: delete static_cast<t_vectorptr<t_detidcommon*>*>(value->p); break;
    // an item of a typed list whose gathering a later item's error stopped
    case kr_detidc: delete static_cast<t_detidcommon*>(value->p); break;
    case kr_list_tabnum_borne:
    case kr_list_tabnum_borne_ellipsis: list_tabnum_borne_delete(static_cast<list_tabnum_borne*>(value->p)); break;
    case kr_list_vartabnum: delete_list_vartabnum(static_cast<list_vartabnum*>(value->p)); break;
    case kr_list_plot:
    case kr_list_dim_tab:
    case kr_dettableau:
    case kr_list_filenum_action:
    case kr_list_nd_tabnum:
    case kr_list_declare_tabnum:
    case kr_list_eq_integnum:
    case kr_list_fenetre_naf:
    case kr_list_dettabnum_coef:
      // Values of other subsystems, freed by the deleter that their owner registered.
      if (s_cleaners[tag]) s_cleaners[tag](value);
      break;
    // Reaching clean-up with one of these tags is an internal error; the call does not return, so
    // nothing falls into the default case.
    case kr_id_syntaxe:
    case kr_id_syntaxe_nom:
    case kr_unused24:
    case kr_unknown: tree_runiceerror(1, "tree_run_cleanres", "p_eflag", tag);
    default: break;
  }
}

void tree_run_ncleanres(absrun_enum* tags, absrun_data* values, int n) {
  for (int k = 0; k < n; ++k) {
    tree_run_cleanres(tags[k], values + k);
    // Each slot is marked as soon as it is freed, so cleaning the same range again finds kr_end
    // and frees nothing twice.
    tags[k] = kr_end;
  }
}

// ---------------------------------------------------------------- objects

namespace {

// A coefficient slot becomes a new unnamed series or constant holding it; an
// owned value leaves the slot first, as the holder frees it when refused.
void coef2object(absrun_enum* tag, absrun_data* value) {
  // An owned coefficient is handed over, while a borrowed one is copied because its lender keeps
  // the original. Either way the new object has a coefficient of its own, hence the owned tag that
  // follows.
  value->obj = zlk_idcoef_createid(*tag == kr_coef ? handcoef(&value->c, 1) : copycoef(value->c));
  *tag = kr_opaque;
}

// A number or coefficient slot becomes a new unnamed object holding it.
void value2object(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  if (*tag != kr_coef && *tag != kr_nd_coef) {
    number2coef(cctx, tag, value);
    // After a failed conversion the slot may not hold a coefficient, so it must not reach
    // coef2object.
    if (t_cctx::haveError()) return;
  }
  coef2object(tag, value);
}

// A reference becomes the value it denotes, not copied; the reference goes.
void ref2value(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  t_id_elt* ref = value->elt;
  // getvalue sets this tag to say how the value is held. The reference is deleted only after that
  // call, since the value is obtained through it.
  absrun_enum t = kr_end;
  t_idcommon* o = ref->getvalue(cctx, t);
  delete ref;
  value->obj = o;
  *tag = t;
}

}  // namespace

// True means that the tag was one handled here, not that the conversion succeeded: an error on the
// way still returns true, so callers must test haveError before using the slot.
bool tree_default2opaque_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  switch (*tag) {
    case kr_double:
    case kr_entierlong:
    case kr_entier:
    case kr_coef:
    case kr_nd_coef: value2object(cctx, tag, value); break;
    case kr_id_elt_tab:
    case kr_id_elt_tab_nom: tree_symboleval_run(cctx, tag, value); break;
    case kr_id_elt_tab_val_nd: tree_symboleval_nd_run(cctx, tag, value); break;
    default: return false;
  }
  // A procedure argument is replaced by the object it stands for. That object is fetched before an
  // owned argument is deleted, and the slot then only borrows it.
  if (isobject(*tag) && value->obj && value->obj->getFlag() == IDF_MACROARG) {
    t_idcommon* arg = value->obj;
    t_idcommon* idc = macroarg_getidc(arg);
    if (*tag == kr_opaque) arg->Vdelete();
    value->obj = idc;
    *tag = kr_nd_opaque;
  }
  return true;
}

// Unlike tree_default2opaque_run, this leaves object slots as they are and does not unwrap
// procedure arguments. Any other tag is taken for a reference, and tree_symboleval_run reports
// those it cannot handle.
void tree_coef2opaque_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  switch (*tag) {
    case kr_double:
    case kr_entierlong:
    case kr_entier:
    case kr_coef:
    case kr_nd_coef: value2object(cctx, tag, value); return;
    case kr_id_elt_tab_val_nd: tree_symboleval_nd_run(cctx, tag, value); return;
    case kr_opaque:
    case kr_nd_opaque: return;
    default: tree_symboleval_run(cctx, tag, value); return;
  }
}

// The order matters: arrays of variables and variables are tried first, so that they stay
// themselves instead of being evaluated. A number such as 3 in a kr_entier slot passes through
// both attempts and the reference test unchanged, then becomes a coefficient and at last a
// kr_opaque object.
void tree_operande2opaque_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  if (tree_try_check_tabvar_existant_run(cctx, tag, value)) return;
  if (tree_try_var_run(cctx, tag, value)) return;
  if (*tag == kr_id_elt_tab || *tag == kr_id_elt_tab_val_nd) return ref2value(cctx, tag, value);
  tree_coef2opaque_run(cctx, tag, value);
}

void tree_symboleval_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  switch (*tag) {
    case kr_end: zlk_runerror(cctx, 102); return;
    case kr_coef: return;
    case kr_dettableau: dettab2object(tag, value); return;
    case kr_id_elt_tab_nom:
      tree_crevar_run(cctx, tag, value);
      // When the variable could not be made, the error is already reported and the slot is empty,
      // so there is nothing to evaluate.
      if (*tag != kr_id_elt_tab) return;
      [[fallthrough]];
    case kr_id_elt_tab:
    case kr_id_elt_tab_val_nd: {
      t_idcommon* copy;
      try {
        copy = value->elt->getandcopyvalue(cctx);
      } catch (...) {
        // memory refused (error 436): the reference goes, its slot left empty
        clean1(tag, value);
        throw;
      }
      // The copy is taken before the reference goes. Cleaning also sets kr_end, so a null copy
      // leaves an empty slot.
      clean1(tag, value);
      if (copy) {
        value->obj = copy;
        *tag = copy->Vgettypeenum();
      }
      return;
    }
    default: tree_runiceerror(1, "tree_symboleval_run", "eparam[0]", *tag);
  }
}

// The slot may end up owned or borrowed, as ref2value takes the tag that getvalue reports; callers
// must look at the tag before they free or keep the value.
void tree_symboleval_nd_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  switch (*tag) {
    case kr_id_elt_tab_nom:
      tree_crevar_run(cctx, tag, value);
      if (*tag != kr_id_elt_tab) return;
      [[fallthrough]];
    case kr_id_elt_tab:
    case kr_id_elt_tab_val_nd: ref2value(cctx, tag, value); return;
    default: tree_runiceerror(1, "tree_symboleval_nd_run", "eparam[0]", *tag);
  }
}

// Each pass converts the slot once and then looks at the new tag. A kr_entier slot becomes
// kr_opaque in the first pass and returns in the second, while a reference whose value has another
// tag is judged again under that tag.
void tree_preprocess_bin1op_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  for (;;) {
    switch (*tag) {
      case kr_end: zlk_runerror(cctx, 102); return;
      case kr_troncature: zlk_runerror(cctx, 79); return;
      case kr_dettableau: dettab2object(tag, value); return;
      case kr_opaque:
      case kr_nd_opaque: return;
      default:
        if (!tree_default2opaque_run(cctx, tag, value)) {
          fallback_error(cctx, 209);
          return;
        }
        // A failed conversion can leave the slot empty, and another pass would then add error 102
        // to the one already reported.
        if (t_cctx::haveError()) return;
    }
  }
}

// ---------------------------------------------------------------- pending values

void tree_tempvaluesord_run(t_cctx* cctx, absrun_enum* tags, absrun_data* values, int n) {
  for (int k = 0; k < n; ++k) {
    absrun_data& v = values[k];
    switch (tags[k]) {
      case kr_coef: v.c = ordoncoef(v.c); break;
      case kr_nd_coef:
        // A borrowed coefficient belongs to someone else, so it is copied before reordering, and
        // the slot then owns the result.
        v.c = ordoncoef(copycoef(v.c));
        tags[k] = kr_coef;
        break;
      case kr_opaque:
        // The returned pointer must be stored, since the update may give back a different object.
        // The flag is true here for a new variable order and false in the numeric mode conversion
        // below.
        if (v.obj) v.obj = v.obj->Vupdatevalue(cctx, true);
        break;
      case kr_nd_opaque:
        if (v.obj) v.obj = v.obj->Vcopy()->Vupdatevalue(cctx, true);
        tags[k] = kr_opaque;
        break;
      default: break;
    }
  }
}

void tree_tempvaluesconvertmodenum_run(t_cctx* cctx, absrun_enum* tags, absrun_data* values, int n) {
  for (int k = 0; k < n; ++k) {
    absrun_data& v = values[k];
    switch (tags[k]) {
      case kr_coef: modenum_convert(cctx, &v.c); break;
      case kr_nd_coef: {
        coef c = copycoef(v.c);
        modenum_convert(cctx, &c);
        v.c = c;
        tags[k] = kr_coef;
        break;
      }
      case kr_list_varcoef:
        for (list_varcoef* l = static_cast<list_varcoef*>(v.p); l; l = l->next) modenum_convert(cctx, &l->value);
        break;
      case kr_detidc: {
        auto* d = static_cast<t_detidcommon*>(v.p);
        // An object that the holder owns is moved out, and one that it borrows is copied, so the
        // update never touches a borrowed object. The result is put back as owned in both cases,
        // even when it is null.
        t_idcommon* o = d->getDelete() ? d->moveIdc() : (d->getIdc() ? d->getIdc()->Vcopy() : nullptr);
        if (o) o = o->Vupdatevalue(cctx, false);
        d->setIdc(o, true);
        break;
      }
      case kr_opaque:
        if (v.obj) v.obj = v.obj->Vupdatevalue(cctx, false);
        break;
      case kr_nd_opaque:
        if (v.obj) v.obj = v.obj->Vcopy()->Vupdatevalue(cctx, false);
        tags[k] = kr_opaque;
        break;
      default: break;
    }
  }
}

// ---------------------------------------------------------------- identifiers in use

namespace {
t_ids_inuse& inuse(t_cctx* cctx) { return tree_run_getpile(cctx)->inuse; }
}  // namespace

void tree_run_addIdUsed(t_cctx* cctx, const t_id_elt* elt) { inuse(cctx).addIdUsed(elt); }
unsigned tree_get_IdUsed(t_cctx* cctx) { return inuse(cctx).getIdUsed(); }
// Together with tree_get_IdUsed this brackets a temporary change: tree_assign_sparetarget reads
// the count, sets an earlier one for its checks, then puts the first one back.
void tree_set_IdUsed(t_cctx* cctx, unsigned n) { inuse(cctx).setIdUsed(n); }

bool tree_run_inuse(t_cctx* cctx, t_id_elt* elt) {
  // The walk covers the outer frames as well as the innermost, so a name held by a calling
  // expression counts as in use.
  for (const elt_runpile* p = tree_run_getpile(cctx); p; p = p->previous)
    if (p->inuse.find(elt)) return true;
  t_idcommon* s = cctx->getPrivateSessionOcas();
  return s && s == elt->getidc();
}

// A name in use assigned inside a procedure.
constexpr int ZLK_ERR_INUSE_PRIVATE = 1605;

// Returns 1 when the assignment may go on, and 0 after reporting an error. tree_run_init registers
// it as a check on assignments.
int tree_run_canaffect(t_cctx* cctx, t_id_elt* elt) {
  if (!tree_run_inuse(cctx, elt)) return 1;
  // in a procedure the name is most often the caller's, held by an outer call
  // or loop: private makes it the call's own
  bool inprocedure = false;
  for (const elt_runpile* p = tree_run_getpile(cctx); p && !inprocedure; p = p->previous)
    inprocedure = tree_run_getpile_isinmacroexecution(*p);
  const std::string name = elt->buildnameinternal();  // one text: the next build reuses it
  if (inprocedure) zlk_runerror(cctx, ZLK_ERR_INUSE_PRIVATE, name.c_str(), name.c_str());
  else zlk_runerror(cctx, 98, name.c_str());
  return 0;
}

// The same walk as tree_run_inuse, but looked up by table node, since a deletion starts from the
// node and has no reference. It returns 0 once error 97 is reported.
int tree_run_canbedelete(t_cctx* cctx, t_genarbre<t_idcommon*>* node) {
  for (const elt_runpile* p = tree_run_getpile(cctx); p; p = p->previous) {
    if (p->inuse.find(node)) {
      zlk_runerror(cctx, 97, node->getName());
      return 0;
    }
  }
  if (t_idcommon* s = cctx->getPrivateSessionOcas(); s && s == node->getData()) {
    zlk_runerror(cctx, 97, node->getName());
    return 0;
  }
  return 1;
}

bool tree_int_canbedelete_checkdep(t_genarbre<t_idcommon*>* root, const t_idcommon* candidate) {
  // Only entries that are procedure arguments are asked; the search ends at the first one that
  // depends on the candidate.
  auto dep = [candidate](t_idcommon* id) { return id->getFlag() == IDF_MACROARG && id->Vdependon(candidate); };
  return zlk_genarbre_forall_stopontrue(root, dep);
}

// Only object slots and lists of objects are examined; any other tag gives false. Null objects,
// lists and items count as not depending.
bool tree_return_checkdep(const absrun_enumdata& v, const t_idcommon* id) {
  if (v.tag == kr_opaque || v.tag == kr_nd_opaque) return v.data.obj && v.data.obj->Vdependon(id);
  if (v.tag == kr_list_detidc) {
    const auto* l = static_cast<const t_vectorptr<t_detidcommon*>*>(v.data.p);
    for (uint64_t k = 0; l && k < l->getsize(); ++k) {
      const t_detidcommon* d = (*l)[k];
      if (d && d->getIdc() && d->getIdc()->Vdependon(id)) return true;
    }
  }
  return false;
}

t_fileio*& tree_file_double() { return s_file_double; }

bool tree_close_file_double() {
  if (!s_file_double) return true;
  // A file without a record has nothing to close and counts as a success. Closing comes before
  // Vdelete, and a failed close changes only the result: the object is deleted and the pointer
  // cleared all the same.
  const bool ok = !s_file_double->hasrecord() || filerw_close(s_file_double) == 1;
  s_file_double->Vdelete();
  s_file_double = nullptr;
  return ok;
}


// The name becomes a series variable; the new reference is recorded in use.
void tree_crevar_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  // The slot must hold a reference, as kr_id_elt_tab_nom does. On success that same reference is
  // kept and completed with the table's node; on failure it is deleted.
  t_id_elt* ref = value->elt;
  t_identificateur_syntaxe& ids = ref->getSyntax();
  t_arbreid* node;
  try {
    node = insere_elt_arbre_id(cctx, ids.getName(), 2, nullptr, ids.getInsertTree());
  } catch (...) {
    // memory refused (error 436): the reference goes, its slot left empty
    clean1(tag, value);
    throw;
  }
  if (!node) {
    // taken meanwhile, or refused with its own error (too many variables): the
    // reference goes, the slot is left empty
    if (!zlk_errorflag()) zlk_runerror(cctx, 86, ids.getName());
    tree_run_ncleanres(tag, value, 1);
    *tag = kr_end;
    return;
  }
  ids.setName(node->getName());
  ids.setNode(node);
  *tag = kr_id_elt_tab;
  try {
    // Recording the name stops it from being assigned or deleted while the expression that holds
    // this slot is being evaluated.
    tree_run_addIdUsed(cctx, ref);
  } catch (...) {
    // the variable stays made; the reference to it goes
    clean1(tag, value);
    throw;
  }
}

void tree_run_init() {
  tree_close_file_double();
  // These registrations are how the in-use checks above come to guard assignments and deletions
  // requested elsewhere. tree_run_reset does not repeat them; it only closes the current file.
  add_functions_registered_canaffect(tree_run_canaffect);
  add_functions_registered_candelete_arbre(tree_run_canbedelete);
}

void tree_run_reset() { tree_close_file_double(); }
