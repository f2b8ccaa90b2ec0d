/*
 * Stores a value under a reference, either as an identifier's whole value or through accessors
 * into the object it names. The element entry points go through assign_elt, which asks the veto
 * hooks, replaces a variable by its value where needed and hands references without accessors to
 * affect_identif_valeur. That function picks assignvar0 or assignvar1 by the context's mode, and
 * the identifier and coefficient helpers join the path there. Along the way a flag records whether
 * the value has been taken, so that it is freed once. The hook list and the vector function are
 * shared by all contexts.
 */
#include "runtime/objects/affect.h"
#include <cstdlib>
#include "runtime/objects/cctx.h"
#include "runtime/objects/coefhooks.h"
#include "runtime/objects/idflag.h"
#include "runtime/objects/idtables.h"
#include "runtime/objects/id_vtable.h"
#include "runtime/objects/idcommon.h"
#include "runtime/objects/listvar.h"
#include "runtime/objects/seriehooks.h"
#include "runtime/objects/variable.h"
#include "runtime/errors/zlk_error.h"
#include "runtime/hooks/zlk_hook.h"
#include "runtime/system/zlk_os.h"

namespace {
// Registered by the numerical layer at start-up.
t_affect_vecnum_fn s_affect_vecnum = nullptr;
ZLK_HOOKSLOT("zlk_affect_setvecnum", s_affect_vecnum);
}  // namespace

// ---- veto hooks ----

namespace {
struct t_canaffect_node {
  t_function_canaffect f;
  t_canaffect_node* next;
};
t_canaffect_node* s_plist_function_canaffect = nullptr;
}  // namespace

bool add_functions_registered_canaffect(t_function_canaffect f) {
  auto* n = static_cast<t_canaffect_node*>(zlk_malloc(sizeof(t_canaffect_node)));
  n->f = f;
  n->next = s_plist_function_canaffect;
  s_plist_function_canaffect = n;
  return true;
}

// Removes one registration per call, the newest, because nodes are added at the head. A hook added
// twice therefore still runs after one removal.
bool delete_functions_registered_canaffect(t_function_canaffect f) {
  // Walking the links rather than the nodes lets the head be unlinked like any other node.
  for (t_canaffect_node** link = &s_plist_function_canaffect; *link; link = &(*link)->next) {
    if ((*link)->f == f) {
      t_canaffect_node* n = *link;
      *link = n->next;
      free(n);
      return true;
    }
  }
  return false;
}

int functions_registered_canaffect(t_cctx* cctx, t_id_elt* ref) {
  int r = 1;
  // The first refusal ends the walk, so older hooks are not asked. The next pointer is read after
  // the hook returns, so a hook must not unregister itself while it runs.
  for (t_canaffect_node* n = s_plist_function_canaffect; n && r; n = n->next) r = n->f(cctx, ref);
  return r;
}

// ---- helpers ----

namespace {
// A variable's copy is the variable itself, so it must never be renamed,
// stored or deleted by these paths: its value goes on in its place, and the
// variable stays with whoever holds it.
t_idcommon* value_of(t_cctx* cctx, t_idcommon* value) {
  return value->getFlag() == IDF_VARIABLE ? value->Vgetandcopyvalue(cctx) : value;
}
}  // namespace

t_variable* affect_linkedvar(t_idcommon* o) {
  t_serie* s = zlk_serie_asserie(o);
  return s ? zlk_serie_linkvar(s) : nullptr;
}

void affect_relink(t_variable* v, t_idcommon* now, const char* name) {
  t_serie* s = zlk_serie_asserie(now);
  if (!v || !s) return;
  // A request list of one entry, kept on the stack for the duration of the call.
  list_varserie req{v, s, nullptr};
  if (!link_make(&req)) {
    zlk_runinfoid(0, 108, v->getName(), name);
    // The new value is already stored, so the flag is cleared to keep later zlk_errorflag tests
    // from treating the assignment as failed.
    zlk_seterrorflag(0);
  }
}

void affect_setvarcoef(t_variable* var, t_idcommon* value) {
  // The coefficient is taken out first; only then can the object that carried it be deleted.
  var->setcoef(zlk_serie_takecoef(value));
  value->Vdelete();
}

namespace {
bool insert_unbound(t_cctx* cctx, t_identificateur_syntaxe& ids, t_idcommon* value) {
  t_genarbre<t_idcommon*>* node = zlk_idtables().insertvalue(cctx, ids.getName(), value->getFlag(), value, ids.getInsertTree());
  if (!node) {
    zlk_runerror(cctx, 86, ids.getName());
    return false;
  }
  ids.setNode(node);
  // From here ids uses the name held by the tree node instead of the one it was looked up with.
  ids.setName(node->getName());
  return true;
}

// A variable of series or equations takes only a number or a series; one that
// other objects still use cannot be replaced. Both say what frees the name.
constexpr int ZLK_ERR_VARIABLE_TAKES_COEF = 1482;
constexpr int ZLK_ERR_VARIABLE_IN_USE = 1483;

bool someone_depends(t_cctx* cctx, const t_idcommon* cur) {
  bool found = false;
  zlk_idtables().foreachtable(cctx, [&](t_cctx*, t_genarbre<t_idcommon*>* root) {
    // The walk goes on to the remaining tables after a match, and without this test a later table
    // would set found back to false.
    if (found) return;
    // The object itself is left out, since a dependence on itself must not block its replacement.
    auto test = [cur](t_idcommon* o) { return o != cur && o->Vdependon(cur); };
    found = zlk_genarbre_forall_stopontrue(root, test);
  });
  return found;
}

// Mode 0 keeps an existing variable and changes only its coefficient, so an array assigned to a
// variable x ends in error 1482. Any other object is replaced as a whole.
bool assignvar0(t_cctx* cctx, t_id_elt* ref, t_idcommon* value) {
  t_identificateur_syntaxe& ids = ref->getSyntax();
  t_genarbre<t_idcommon*>* node = ids.getNode();
  t_idcommon* cur = node ? node->getData() : nullptr;
  const short vflag = value->getFlag();
  bool ok = false, disposed = false;
  // A refusal has nothing to do here: ok and disposed stay false, and the value is deleted at the
  // end.
  if (!functions_registered_canaffect(cctx, ref)) {
  } else if (value == cur) {
    // The object already in place: replacing it would delete the value.
    disposed = ok = true;
  } else if (cur && cur->getFlag() == IDF_VARIABLE && !affect_is_coefvalue(vflag)) {
    zlk_runerror(cctx, ZLK_ERR_VARIABLE_TAKES_COEF, ids.getName(), ids.getName());
  } else if (cur) {
    // The linked variable is read before the replacement, because afterwards the node no longer
    // leads to the old series.
    t_variable* lv = affect_linkedvar(cur);
    if (lv && vflag != 1) zlk_runinfoid(0, 107, lv->getName(), ids.getName());
    if (cur->getFlag() != IDF_VARIABLE) {
      // This mode refuses such an object outright, without searching for actual dependants as
      // assignvar1 does.
      if (cur->Vdependobject()) {
        zlk_runerror(cctx, 572, cur->getkindword());
      } else {
        zlk_idtables().replacevalue(node, value);
        disposed = ok = true;
      }
    } else {
      affect_setvarcoef(static_cast<t_variable*>(cur), value);
      disposed = ok = true;
    }
    if (ok) affect_relink(lv, node->getData(), ids.getName());
  } else {
    // Set whatever the outcome, so that a value handed to the insertion is not deleted again
    // below.
    disposed = true;
    ok = insert_unbound(cctx, ids, value);
  }
  if (!ok && !disposed) value->Vdelete();
  return ok;
}

// Mode 1 gives variables no special treatment: x can become an array, provided no other object
// depends on it. The search through the tables runs only for objects that report Vdependobject.
bool assignvar1(t_cctx* cctx, t_id_elt* ref, t_idcommon* value) {
  t_identificateur_syntaxe& ids = ref->getSyntax();
  t_genarbre<t_idcommon*>* node = ids.getNode();
  t_idcommon* cur = node ? node->getData() : nullptr;
  bool ok = false, disposed = false;
  if (!functions_registered_canaffect(cctx, ref)) {
  } else if (value == cur) {
    disposed = ok = true;
  } else if (cur && cur->Vdependobject() && someone_depends(cctx, cur)) {
    zlk_runerror(cctx, ZLK_ERR_VARIABLE_IN_USE, ids.getName(), ids.getName());
  } else if (cur) {
    t_variable* lv = affect_linkedvar(cur);
    if (lv && value->getFlag() != IDF_SERIE) zlk_runinfoid(0, 107, lv->getName(), ids.getName());
    zlk_idtables().replacevalue(node, value);
    disposed = ok = true;
    // The node is read again because cur was the object just replaced.
    affect_relink(lv, node->getData(), ids.getName());
  } else {
    disposed = true;
    ok = insert_unbound(cctx, ids, value);
  }
  if (!ok && !disposed) value->Vdelete();
  return ok;
}

// taken: false when the value is still the caller's (a refusing hook, or an
// error flag already set before anything was stored).
bool assign_elt(t_cctx* cctx, t_id_elt* ref, t_idcommon* value, bool& taken) {
  taken = false;
  // For a reference without accessors the hooks run here and again in assignvar0 or assignvar1. A
  // refusal here leaves the value with the caller; one there deletes it.
  if (!functions_registered_canaffect(cctx, ref)) return false;
  const int n = ref->getcountaccessor();
  // The elements of an array of variables are variables: one goes in as it is.
  const t_idcommon* root = n > 0 ? zlk_ids2idc(ref->getSyntax()) : nullptr;
  const bool keepvar = root && root->getFlag() == IDF_TABVAR;
  // Remembers that value_of made a copy the caller does not know of, which must be freed here if
  // the assignment stops early.
  const bool converted = !keepvar && value->getFlag() == IDF_VARIABLE;
  if (!keepvar) value = value_of(cctx, value);
  taken = true;
  // what a word stores through a reference is in the session's variables too
  if (value->getFlag() != IDF_VARIABLE) value = zlk_serie_sessionvalue(cctx, value);
  if (n == 0) return affect_identif_valeur(cctx, ref, value);
  const t_accessor* last = ref->getaccessor(n - 1);
  // An array cannot go into a position that already reached an object, unless the last step is a
  // field name.
  if (last->getidc() && last->getkind() != t_accessor::k_fieldname && affect_is_array(value->getFlag())) {
    zlk_runerror(85);
    value->Vdelete();
    return false;
  }
  if (zlk_errorflag()) {
    // The converted copy is deleted and taken stays true, so the caller does not try to dispose of
    // it as well.
    if (converted)
      value->Vdelete();
    else
      taken = false;
    return false;
  }
  t_idcommon* target = zlk_ids2idc(ref->getSyntax());
  t_accessor* first = ref->getaccessor(0);
  // A numerical vector indexed by another vector goes to the registered function, which receives
  // only the first accessor's operand. Every other case is left to the target's own Vassign.
  if (first->getkind() == t_accessor::k_vnum && zlk_id_isvecnum(target))
    return zlk_hooked(s_affect_vecnum, "zlk_affect_setvecnum")(ref->getSyntax(), first->getVnumIndice(), value, true);
  return target->Vassign(cctx, ref->getaccessors(), n, value, true);
}
}  // namespace

// ---- entry points ----

bool affect_elt_idcommon(t_cctx* cctx, t_id_elt* ref, t_idcommon* value) {
  bool taken;
  return assign_elt(cctx, ref, value, taken);
}

bool affect_elt_idcommon_dispose(t_cctx* cctx, t_id_elt* ref, t_idcommon* value) {
  bool taken;
  const bool ok = assign_elt(cctx, ref, value, taken);
  // An untaken variable is spared because it still belongs to whoever holds it. A refused
  // constant, for example, is deleted.
  if (!taken && value->getFlag() != IDF_VARIABLE) value->Vdelete();
  return ok;
}

bool affect_identif_valeur(t_cctx* cctx, t_id_elt* ref, t_idcommon* value) {
  value = value_of(cctx, value);
  const int mode = cctx->getAssignVar();
  switch (mode) {
    case 0: return assignvar0(cctx, ref, value);
    case 1: return assignvar1(cctx, ref, value);
    default: zlk_iceerror(1017, "affect_identif_valeur", mode);
  }
}

bool affect_identif_idcommon(t_cctx* cctx, t_identificateur_syntaxe& ids, t_idcommon* value) {
  t_id_elt* r = new t_id_elt(ids);
  const bool ok = affect_identif_valeur(cctx, r, value);
  // Copies the syntax back so that the caller's ids sees the node and name set by an insertion.
  ids = r->getSyntax();
  delete r;
  return ok;
}

bool affect_identif_coef(t_cctx* cctx, t_identificateur_syntaxe& ids, coef c) {
  // The new object takes over the storage of c, so the caller must not use or free c afterwards,
  // even on failure.
  return affect_identif_idcommon(cctx, ids, zlk_serie_fromcoef(c, true));
}

bool affect_entier(t_cctx* cctx, const char* name, long long n) {
  coef c = zlk_coef_fromint(cctx, n);
  // A name without a value is accepted: the lookup result then has no node, and the assignment
  // inserts one.
  t_identificateur_syntaxe ids = zlk_idtables().lookup(cctx, name);
  return affect_identif_coef(cctx, ids, c);
}

bool affect_elt_zero(t_cctx* cctx, t_id_elt* ref) {
  // The zero is created here and nobody else holds it, so the disposing variant is needed when a
  // hook refuses.
  return affect_elt_idcommon_dispose(cctx, ref, zlk_serie_zero());
}

// ---- numerical vectors ----

void zlk_affect_setvecnum(t_affect_vecnum_fn f) { s_affect_vecnum = f; }
