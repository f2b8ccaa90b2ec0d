// Display and silent statements, assignment, names, literals, the frame callbacks
// of the identifier tables, and evaluation in a scope of its own.
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "language/interp/arbreid.h"
#include "language/interp/macroarg.h"
#include "language/interp/runpile.h"
#include "language/interp/setting_display.h"
#include "language/interp/setting_tags.h"
#include "language/interp/tree_nodes.h"
#include "language/frontend/tree_object.h"
#include "language/interp/tree_run.h"
#include "language/interp/tree_run_names.h"
#include "language/interp/tree_run_numbers.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/values/values.h"

namespace {
// True on a stop as well as on an error, so a statement can be abandoned with nothing to report.
// Display and assignment then drop what their slots hold.
inline bool stopped(t_cctx* cctx) { return cctx->getStopLoop() || zlk_errorflag(); }

inline void slot(t_cctx* cctx, int i, absrun_enum*& tag, absrun_data*& value) {
  tree_getedparam_int(cctx, i, tag, value);
}

// A failed statement is abandoned: the reference looked up for it and, for a
// value slot, a value made before the failure go now.
void drop_abandoned(absrun_enum* tag, absrun_data* value, bool isvalue) {
  // References are dropped in both uses. Owned objects and coefficients go only when isvalue is
  // set, which the assignment leaves off for its target slot.
  if (*tag == kr_id_elt_tab || *tag == kr_id_elt_tab_val_nd || *tag == kr_id_elt_tab_nom ||
      (isvalue && (*tag == kr_opaque || *tag == kr_coef)))
    tree_run_ncleanres(tag, value, 1);
}

// The converted object stays in the slot; the caller's final cleaning frees it.
void print_coef_line(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  tree_coef2opaque_run(cctx, tag, value);
  if (*tag == kr_opaque && value->obj) value->obj->display_resume_render(cctx, g_stdout);
}
}  // namespace

// ---------------------------------------------------------------- display

void tree_display_int(t_cctx* cctx, int i, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, i, tag, value);
  *tag = kr_end;
  // The slot was marked kr_end first, so a statement that yields no value reaches the switch with
  // that tag and prints nothing.
  lpara_int(cctx, i, node->children);
  slot(cctx, i, tag, value);
  if (stopped(cctx)) return drop_abandoned(tag, value, true);
  switch (*tag) {
    case kr_end: break;
    case kr_double:
      fputc('\t', g_stdout);
      zlk_coef_print_real(cctx->getAffc(), g_stdout, 2, value->d, 0);
      fputc('\n', g_stdout);
      break;
    case kr_entierlong:
      // The conversion replaces the slot's content with a coefficient, so the same printer serves
      // long integers. The result is freed by the cleaning at the end.
      tree_entierlong2coef_run(cctx, tag, value);
      fputc('\t', g_stdout);
      zlk_coef_print(cctx, g_stdout, value->c);
      fputc('\n', g_stdout);
      break;
    case kr_entier: fprintf(g_stdout, "\t %d\n", value->i); break;
    case kr_coef:
    case kr_nd_coef: print_coef_line(cctx, tag, value); break;
    case kr_id_elt_tab:
    case kr_id_elt_tab_val_nd: {  // a name read through an operator that leaves it as it is
      t_id_elt* ref = value->elt;
      t_idcommon* id = zlk_ids2idc(ref->getSyntax());
      if (!id) break;
      // A plain name displays the whole object. With accessors, the object is given the full name
      // and the accessor list so that it can show the selected part.
      if (ref->getcountaccessor() == 0)
        id->display_resume_render(cctx, g_stdout);
      else
        id->Vdisplay_resume_accessor(cctx, g_stdout, ref->buildnameinternal(), ref->getaccessors(),
                                     ref->getcountaccessor());
      break;
    }
    // A name with no identifier behind it is not an error here: its text is printed with a
    // message.
    case kr_id_elt_tab_nom: fprintf(g_stdout, "%s : %s !\n", value->elt->buildnameinternal(), zlk_getmsginfo(74)); break;
    case kr_opaque:
    case kr_nd_opaque:
      if (value->obj) value->obj->display_resume_render(cctx, g_stdout);
      break;
    case kr_setting: tree_display_setting(cctx, t_setting(value->i)); break;
    default: tree_runiceerror(1, "tree_display_int", "eres", *tag);
  }
  slot(cctx, i, tag, value);
  tree_run_ncleanres(tag, value, 1);
}

// Evaluates exactly as the display does, so side effects and errors are the same, but the result
// is freed without being printed.
void tree_nodisplay_int(t_cctx* cctx, int i, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, i, tag, value);
  *tag = kr_end;
  lpara_int(cctx, i, node->children);
  slot(cctx, i, tag, value);
  if (stopped(cctx)) return drop_abandoned(tag, value, true);
  tree_run_ncleanres(tag, value, 1);
}

// ---------------------------------------------------------------- assignment and literals

void tree_affect_int(t_cctx* cctx, int i, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, i, tag, value);
  absrun_setend(tag[0], value[0]);
  absrun_setend(tag[1], value[1]);
  // References recorded in use while the operands are evaluated are dropped from the count by
  // going back to this value.
  const unsigned saved = tree_get_IdUsed(cctx);
  const paraabs* src = node->children && node->children->next ? node->children->next->item : nullptr;
  // The source record is published before evaluation, giving the right-hand tree, the slot and the
  // count of references in use. The previous record is put back afterwards, so an assignment
  // nested in the right-hand side does not disturb this one.
  const t_assignsource before =
      tree_assign_setsource({src && src->tag == ep_tree ? src->u.tree : nullptr, i, saved});
  lpara_int(cctx, i, node->children);
  tree_assign_setsource(before);
  tree_set_IdUsed(cctx, saved);
  slot(cctx, i, tag, value);
  if (stopped(cctx)) {
    // The target in slot i can hold only a reference to drop, while slot i + 1 may hold a finished
    // value. They are treated apart for that reason.
    drop_abandoned(tag, value, false);
    drop_abandoned(tag + 1, value + 1, true);
    return;
  }
  try {
    tree_affect_run(cctx, tag, value, tag + 1, value + 1);
  } catch (...) {
    // memory refused (error 436): the value went with the assignment, which
    // had taken it; the target's reference was only read
    if (tag[0] == kr_id_elt_tab || tag[0] == kr_id_elt_tab_val_nd || tag[0] == kr_id_elt_tab_nom)
      tree_run_ncleanres(tag, value, 1);
    throw;
  }
}

void tree_texte_int(t_cctx* cctx, int i, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, i, tag, value);
  // The text object stays the node's, so it is tagged as not owned and can be used again the next
  // time the statement runs.
  value->obj = lpara_getopaque(node->children, 1);
  *tag = kr_nd_opaque;
}

void tree_entier_int(t_cctx* cctx, int i, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, i, tag, value);
  // Small literals carry their value in the node, which avoids parsing the text at each
  // evaluation.
  if (node->flags & TREE_SMALLINT) {
    value->i = node->literal;
    *tag = kr_entier;
    return;
  }
  const char* text = lpara_getachar(node->children, 1);
  long long l;
  // The smallest form that fits is chosen: 7 becomes kr_entier, 3000000000 needs kr_entierlong,
  // and 9223372036854775808 (2^63) is beyond a signed 64-bit integer and becomes a constant
  // object.
  if (strentier2entier(text, &l)) {
    if (tree_literal_int32(l)) {
      value->i = int32_t(l);
      *tag = kr_entier;
    } else {
      value->l = l;
      *tag = kr_entierlong;
    }
    return;
  }
  // Reached only by integers too large for the machine forms; shorter ones do not depend on this
  // check. The slot is ended so that no old value is taken for the result.
  if (tree_literal_kind_missing(cctx)) {
    absrun_setend(*tag, *value);
    return;
  }
  value->obj = new t_constante(nullptr, strentierlong2coef(text));
  *tag = kr_opaque;
}

void tree_flottant_int(t_cctx* cctx, int i, treeabs* node) {
  const char* text = lpara_getachar(node->children, 1);
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, i, tag, value);
  if (tree_literal_kind_missing(cctx)) {
    absrun_setend(*tag, *value);
    return;
  }
  // a coefficient: the value that takes it makes the constant it needs
  value->c = strreal2coef(text);
  *tag = kr_coef;
}

// ---------------------------------------------------------------- names

char* tree_symbole_getname_int(const char* name, t_cctx* cctx, int i, treeabs* node, bool& built) {
  built = false;
  // A name without an index is returned as it is, with built false. Callers free the result only
  // when built is true, so the node's own text is not freed.
  if (!node->children || !node->children->next) return const_cast<char*>(name);
  lpara_int(cctx, i + 1, node->children->next);
  if (stopped(cctx)) return const_cast<char*>(name);
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, i + 1, tag, value);
  // The extra 100 bytes leave ample room for the brackets, the terminator and an int of at most 11
  // characters. With name x and index 3 the result is x[3].
  const size_t n = strlen(name) + 100;
  char* s = static_cast<char*>(zlk_malloc(n, "SYSCHECKMALLOCSIZE"));
  snprintf(s, n, "%s[%d]", name, value->i);
  built = true;
  return s;
}

namespace {

// The reference made from a syntax record replaces it in the slot and is recorded
// in use.
void syntax2ref(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const t_identificateur_syntaxe& ids,
                bool known) {
  auto* ref = new t_id_elt(ids);
  try {
    // The reference is recorded before it enters the slot, so when recording throws, the catch
    // block is its sole owner and the slot is unchanged.
    tree_run_addIdUsed(cctx, ref);
  } catch (...) {
    // memory refused (error 436): the reference is nobody's
    delete ref;
    throw;
  }
  value->elt = ref;
  *tag = known ? kr_id_elt_tab : kr_id_elt_tab_nom;
}

enum e_lookup { LOOKUP_SYMBOLE, LOOKUP_ALIASAFFECT, LOOKUP_ID };

void lookup(t_cctx* cctx, const char* name, int i, bool unknownAllowed, e_lookup mode) {
  // Central lookup behind the find_ functions. Ordinary names give a new reference. A procedure
  // argument is replaced by what it stands for, except in LOOKUP_ALIASAFFECT, which refers to the
  // argument itself.
  t_identificateur_syntaxe ids = recherche_id_remembered(cctx, name);
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, i, tag, value);
  if (!ids.getNode()) {
    // Even after error 38 a reference is put in the slot, tagged as unknown; abandoning the
    // statement later frees it.
    if (!unknownAllowed) zlk_runerror(cctx, 38, name);
    syntax2ref(cctx, tag, value, ids, false);
    return;
  }
  t_idcommon* obj = ids.getNode()->getData();
  if (mode != LOOKUP_ALIASAFFECT && obj->getFlag() == IDF_MACROARG) {
    const int kind = macroarg_geteflag(obj);
    if (kind == 0 || kind == 1) {
      // The slot gets its own copy, as the argument keeps its reference for later uses. The tag
      // depends on whether the identifier exists at this moment, not at the time of the call.
      t_id_elt* ref = macroarg_getref(obj)->copy();
      value->elt = ref;
      *tag = ref->getSyntax().getNode() ? kr_id_elt_tab : kr_id_elt_tab_nom;
      if (mode == LOOKUP_ID) tree_run_addIdUsed(cctx, ref);
      return;
    }
    // An argument passed as a value is read out directly in LOOKUP_SYMBOLE. In LOOKUP_ID it falls
    // through and gives a reference to the argument.
    if (kind == 2) {
      if (mode == LOOKUP_SYMBOLE) {
        absrun_enum t = kr_end;
        value->obj = macroarg_getopaque(obj)->Vgetvalue(cctx, t);
        // The slot is fetched again because reading the value may run other code; the tag is
        // written only then.
        slot(cctx, i, tag, value);
        *tag = t;
        return;
      }
    } else {
      zlk_iceerror(1010, "find_symbole", kind);
    }
  }
  syntax2ref(cctx, tag, value, ids, true);
}

}  // namespace

void find_symbole(t_cctx* cctx, const char* name, int i, bool unknownAllowed) {
  lookup(cctx, name, i, unknownAllowed, LOOKUP_SYMBOLE);
}

void find_symbolealiasaffect(t_cctx* cctx, const char* name, int i, bool unknownAllowed) {
  lookup(cctx, name, i, unknownAllowed, LOOKUP_ALIASAFFECT);
}

void find_symboleid(t_cctx* cctx, char* name, int i, bool unknownAllowed) {
  lookup(cctx, name, i, unknownAllowed, LOOKUP_ID);
}

void find_symboleval_d(t_cctx* cctx, const char* name, int i, bool unknownAllowed) {
  t_identificateur_syntaxe ids = recherche_id_remembered(cctx, name);
  t_genarbre<t_idcommon*>* node = ids.getNode();
  if (!node) return find_symbole(cctx, name, i, unknownAllowed);
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, i, tag, value);
  t_idcommon* obj = node->getData();
  // A variable is not taken from its table; it gives an ordinary reference, like find_symbole.
  if (obj->getFlag() == IDF_VARIABLE) {
    syntax2ref(cctx, tag, value, ids, true);
    return;
  }
  // The last use of a local: the object leaves its table instead of being copied.
  zlk_genarbre_movefromarbre(ids.getInsertTree(), node);
  // The order matters: the object leaves the table, then loses its name, and only then is updated.
  // The update may return another object, which is the one stored.
  obj->deleteName();
  obj = obj->Vupdatevalue(cctx, false);
  slot(cctx, i, tag, value);
  value->obj = obj;
  *tag = kr_opaque;
}

namespace {
// Name from the node's first item, with the index of a second item.
template <class F>
void symbol_node(t_cctx* cctx, int i, treeabs* node, F find) {
  // The finder is told that unknown names are allowed only when no index was given. A plain x may
  // thus be new, while an unknown x[3] raises error 38.
  const char* name = lpara_getachar(node->children, 1);
  bool built = false;
  char* full = tree_symbole_getname_int(name, cctx, i, node, built);
  if (stopped(cctx)) {
    if (built) free(full);
    return;
  }
  find(full, !built);
  if (built) free(full);
}

void ref2valnd(t_cctx* cctx, int i) {
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, i, tag, value);
  // Marks a found reference as read for its value. Unknown names, and values that
  // find_symboleval_d has already moved into the slot, keep their tags.
  if (*tag == kr_id_elt_tab) *tag = kr_id_elt_tab_val_nd;
}
}  // namespace

void tree_symbole_int(t_cctx* cctx, int i, treeabs* node) {
  symbol_node(cctx, i, node, [&](const char* n, bool unknown) { find_symbole(cctx, n, i, unknown); });
}

void tree_symbolealiasaffect_int(t_cctx* cctx, int i, treeabs* node) {
  symbol_node(cctx, i, node, [&](const char* n, bool unknown) { find_symbolealiasaffect(cctx, n, i, unknown); });
}

void tree_symboleval_nd_int(t_cctx* cctx, int i, treeabs* node) {
  symbol_node(cctx, i, node, [&](const char* n, bool unknown) { find_symbole(cctx, n, i, unknown); });
  if (!stopped(cctx)) ref2valnd(cctx, i);
}

void tree_symboleval_d_int(t_cctx* cctx, int i, treeabs* node) {
  symbol_node(cctx, i, node, [&](const char* n, bool unknown) { find_symboleval_d(cctx, n, i, unknown); });
  if (!stopped(cctx)) ref2valnd(cctx, i);
}

// Here the name is itself the result of an evaluation, not text in the tree. Slot i gives the text
// and slot i + 1 the optional index.
void tree_symboleid_int(t_cctx* cctx, int i, treeabs* node) {
  const unsigned saved = tree_get_IdUsed(cctx);
  lpara_int(cctx, i, node->children);
  tree_set_IdUsed(cctx, saved);
  if (stopped(cctx)) return;
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, i, tag, value);
  if ((*tag != kr_nd_opaque && *tag != kr_opaque) || !value->obj || !value->obj->Visconvertibletochar())
    tree_runiceerror(1, "tree_symboleid_int", "eparam[0]", *tag);
  // The text belongs to the node's item, which outlives the statement.
  char* name = tree_object_text(value->obj);
  // Cleans slot i alone, so the index in the next slot can still be read below.
  tree_run_ncleanres(tag, value, 1);
  if (!node->children->next) return find_symboleid(cctx, name, i, true);
  const size_t n = strlen(name) + 100;
  char* built = static_cast<char*>(zlk_malloc(n, "SYSCHECKMALLOCSIZE"));
  snprintf(built, n, "%s[%d]", name, value[1].i);
  find_symboleid(cctx, built, i, false);
  free(built);
}

// ---------------------------------------------------------------- frame callbacks

namespace {
template <class F>
void each_argument(t_cctx* cctx, F f) {
  // Goes through all the frames, not just the current one, because an argument of an outer
  // procedure may refer to the same identifier.
  for (elt_runpile* p = tree_run_getpile(cctx); p; p = p->previous) {
    auto visit = [&](t_idcommon* id) {
      if (id->getFlag() == IDF_MACROARG) f(id);
    };
    zlk_genarbre_forall(p->locals, visit);
  }
}
}  // namespace

// Runs when an identifier has been created. Arguments that refer to the same name in the same
// table, for instance a name passed before it existed, are bound to the new identifier.
void tree_frame_new_int(t_cctx* cctx, t_identificateur_syntaxe* created) {
  each_argument(cctx, [&](t_idcommon* arg) {
    const int kind = macroarg_geteflag(arg);
    if (kind != 0 && kind != 1) return;
    const t_identificateur_syntaxe& ids = macroarg_getref(arg)->getSyntax();
    if (ids.getInsertTree() != created->getInsertTree() || !ids.getName() ||
        strcmp(ids.getName(), created->getName()) != 0)
      return;
    macroarg_bind(arg, *created);
  });
}

// The counterpart for an identifier being removed: arguments that refer to it lose their node so
// that none keeps a dangling pointer. A later lookup of a kind 1 argument then finds no node and
// tags the name as unknown.
void tree_frame_delete_int(t_cctx* cctx, t_genarbre<t_idcommon*>* node) {
  each_argument(cctx, [&](t_idcommon* arg) {
    const int kind = macroarg_geteflag(arg);
    if ((kind != 0 && kind != 1) || macroarg_getref(arg)->getSyntax().getNode() != node) return;
    if (kind == 0)
      macroarg_unbind(arg);
    else
      macroarg_getref(arg)->getSyntax().setNode(nullptr);
  });
}

// ---------------------------------------------------------------- scopes of their own

namespace {
template <class F>
auto in_scope(t_cctx* cctx, treeabs* tree, F after) {
  // The evaluation has its own frame and stack, so it starts at slot 0 and leaves the caller's
  // slots alone.
  elt_runpile* pile = tree_run_setpile(cctx, erunpile_eval, nullptr, nullptr, nullptr);
  tree_run_addstack(pile);
  tree_int(cctx, 0, tree);
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, 0, tag, value);
  // The result must be taken before the slot is cleaned and the frame removed. If after takes
  // ownership of the value it must end the slot, or the cleaning below would free it again.
  auto r = after(tag, value);
  slot(cctx, 0, tag, value);
  tree_run_ncleanres(tag, value, 1);
  tree_run_removepile(cctx, pile);
  return r;
}
}  // namespace

void tree_int_int(t_cctx* cctx, treeabs* tree) {
  in_scope(cctx, tree, [](absrun_enum*, absrun_data*) { return 0; });
}

// Returns an object that the caller owns, or null after an error. The two assignment functions
// below build on it.
t_idcommon* tree_int_intandaffectid(t_cctx* cctx, treeabs* tree) {
  return in_scope(cctx, tree, [cctx](absrun_enum* tag, absrun_data* value) -> t_idcommon* {
    if (t_cctx::haveError()) return nullptr;
    t_idcommon* o = nullptr;
    tree_affect_run_an(cctx, tag, value, o);
    return o;
  });
}

bool tree_int_intandaffect(t_cctx* cctx, t_id_elt* target, treeabs* tree) {
  t_idcommon* o = tree_int_intandaffectid(cctx, tree);
  if (!o) return false;
  // With no target the tree is evaluated for its effects alone and the result is deleted.
  if (!target) {
    o->Vdelete();
    return true;
  }
  return affect_elt_idcommon_dispose(cctx, target, o);
}

bool tree_int_intandaffectserie(t_cctx* cctx, t_serie* target, treeabs* tree) {
  t_idcommon* o = tree_int_intandaffectid(cctx, tree);
  if (!o) return false;
  bool ok = false;
  // Only a series or a constant can fill the target. Its coefficient is moved out, not copied, and
  // the emptied object is deleted below; other kinds leave the target unchanged and give false.
  if (o->getFlag() == IDF_SERIE || o->getFlag() == IDF_CONSTANTE) {
    coef c = o->getFlag() == IDF_SERIE ? static_cast<t_serie*>(o)->movecoef(1) : static_cast<t_constante*>(o)->movecoef(1);
    target->resetandset(cctx, c);
    ok = true;
  }
  o->Vdelete();
  return ok;
}

t_idcommon* tree_extractreturnid(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  if (t_cctx::haveError()) return nullptr;
  switch (*tag) {
    // A value the slot does not own is copied, and an owned one is moved out with the slot ended.
    // A named identifier is returned through its reference with no copy made here, so the caller
    // must not assume that each result is a fresh object.
    case kr_nd_opaque: return value->obj ? value->obj->Vcopy() : nullptr;
    case kr_opaque: {
      t_idcommon* o = value->obj;
      absrun_setend(*tag, *value);
      return o;
    }
    case kr_id_elt_tab: return value->elt->getidc();
    default:
      // Plain numbers are turned into an object first, which is then moved out like an owned one.
      tree_coef2opaque_run(cctx, tag, value);
      if (*tag != kr_opaque) tree_runiceerror(1, "tree_int_intandreturnid", "eparam[0]", *tag);
      t_idcommon* o = value->obj;
      absrun_setend(*tag, *value);
      return o;
  }
}

t_idcommon* tree_int_intandreturnid(t_cctx* cctx, treeabs* tree) {
  return in_scope(cctx, tree,
                  [cctx](absrun_enum* tag, absrun_data* value) { return tree_extractreturnid(cctx, tag, value); });
}
