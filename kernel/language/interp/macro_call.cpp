// Procedure declaration and call nodes: parameter lists, argument vectors,
// binding of arguments in a fresh frame, the call itself with its depth guard,
// optional arguments, and the listing and deletion commands.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "language/interp/arbreid.h"
#include "language/interp/externcall.h"
#include "language/interp/libstl.h"
#include "language/interp/macro.h"
#include "language/interp/macroarg.h"
#include "language/interp/runpile.h"
#include "language/interp/tree_args.h"
#include "language/interp/tree_control.h"
#include "language/interp/tree_nodes.h"
#include "language/frontend/syntax_hint.h"
#include "language/frontend/tree_object.h"
#include "language/interp/tree_run.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/hooks/hooks.h"
#include "runtime/system/system.h"
#include "runtime/containers/containers.h"

// Evaluates the nodes that declare, name and call procedures, passing values through numbered
// slots of the running frame's stack. A call evaluates its children into consecutive slots, wraps
// each argument in a t_macroarg, gathers them in a t_macroargs vector and binds that vector into a
// tree of locals. Plain calls and method calls meet in tree_macro_execute_int_an, which gives the
// locals to a new frame, runs the body and moves the frame's return buffer into the call's slot. A
// slot is marked ended as soon as its content has another owner; the clean-up paths depend on
// this.
typedef t_vectorptr<t_macroarg*> t_macroargs;

namespace {
// Null until tree_run_setlist2array installs the converter; it is used when a procedure returns a
// list of values.
t_list2array_fn s_list2array = nullptr;
ZLK_HOOKSLOT("tree_run_setlist2array", s_list2array);
}  // namespace

void tree_run_setlist2array(t_list2array_fn fn) { s_list2array = fn; }

namespace {

// A word or a constant of other systems, named with the zelk form.
constexpr int ZLK_ERR_OTHER_SYSTEM_WORD = 1497;
// A name the user's library was looked in: what its files must hold.
constexpr int ZLK_ERR_NOT_IN_USERLIBRARY = 1573;
constexpr int ZLK_ERR_FUNCTION_NOT_IN_USERLIBRARY = 1574;

// zlk_runerror records the error and returns, so a handler has to test this after evaluating its
// children and before trusting their slots.
inline bool stopped(t_cctx* cctx) { return cctx->getStopLoop() || zlk_errorflag(); }
// Keeps a margin of 10 slots beyond i: for i = 20 the stack grows until its capacity exceeds 30.
// Slot pointers are to be fetched after this call, because growing the stack may move it.
void ensure_slots(t_cctx* cctx, int i) {
  absrunstack* s = tree_run_getstack(cctx);
  while (i + 10 >= s->capacity) tree_int_increase(s);
}
// The pointers obtained address a run of slots: tag[1] and value[1] belong to slot i + 1, which
// the handlers below use to reach neighbouring arguments.
void slot(t_cctx* cctx, int i, absrun_enum*& tag, absrun_data*& value) { tree_getedparam_int(cctx, i, tag, value); }
void clean(t_cctx* cctx, int i) {
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, i, tag, value);
  // kr_unknown marks the place of the optional arguments and carries no value, so there is nothing
  // to free in that case.
  if (*tag != kr_unknown) tree_run_cleanres(*tag, value);
  absrun_setend(*tag, *value);
}

// Null for a missing item or one that is not text, so callers must test it. The text belongs to
// the node.
const char* item_text(const lparaabs* list, int n) {
  const paraabs* item = lpara_getitem(list, n);
  return item && item->tag == ep_char && item->u.obj ? tree_object_text(item->u.obj) : nullptr;
}

// ---------------------------------------------------------------- call depth

// Procedure calls nested in this thread: a runaway recursion stops with an
// error instead of overflowing the thread's stack.
thread_local int s_depth = 0;

bool calldepth_ok(t_cctx* cctx, const char* name) {
  // The count alone is not enough: bodies that use much native stack can exhaust the thread before
  // 10000 calls, so the remaining stack is checked as well.
  if (s_depth >= MACRO_MAXDEPTH || zlk_threadstacklow(8)) {
    zlk_runerror(cctx, 702, name, MACRO_MAXDEPTH);
    return false;
  }
  return true;
}
bool calldepth_ok(t_cctx* cctx, const t_macro* m) { return calldepth_ok(cctx, m->getName()); }

}  // namespace

// The depth rises only when true is returned, so macro_calldepth_leave must follow a true result
// and must not follow a false one.
bool macro_calldepth_enter(t_cctx* cctx, const char* name) {
  if (!calldepth_ok(cctx, name)) return false;
  ++s_depth;
  return true;
}
void macro_calldepth_leave() { --s_depth; }

namespace {

// ---------------------------------------------------------------- declaration

cellule_parametre* parameters_of(const treeabs* list) {
  cellule_parametre* head = nullptr;
  // tail addresses the link to fill next, first head and then each cell's next, so the names keep
  // their written order without a special case for the first.
  cellule_parametre** tail = &head;
  for (const lparaabs* c = list ? list->children : nullptr; c; c = c->next) {
    const treeabs* t = c->item && c->item->tag == ep_tree ? c->item->u.tree : nullptr;
    const char* name = t ? item_text(t->children, 1) : nullptr;
    // An item that is not a tree with a name adds no cell; a null list gives a null result.
    if (!name) continue;
    *tail = macro_enregistre_parametre(name);
    tail = &(*tail)->next;
  }
  return head;
}

void tree_liste_parametre_int(t_cctx* cctx, int i, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, i, tag, value);
  // The slot now holds the new list, marked kr_par.
  value->p = parameters_of(node);
  *tag = kr_par;
}

void tree_macro_declare_int(t_cctx* cctx, int i, treeabs* node) {
  lparaabs* c = node->children;
  const char* name = item_text(c, 1);
  const char* structure = item_text(c, 5);
  const bool isprivate = lpara_getBOOL(c, 4) != 0;
  // Tested before the parameter list is built, so this return leaves nothing to free; after that
  // macro_lecture owns the list.
  if (stopped(cctx) || !name) return;
  cellule_parametre* parameters = parameters_of(lpara_gettree(c, 2));
  // The code of the current frame goes with the procedure: it provides the text to display and the
  // file name that decides who sees a private procedure.
  macro_lecture(cctx, name, parameters, tree_run_getpile(cctx)->code, lpara_gettree(c, 3), isprivate, structure);
  (void)i;
}

void tree_macro_listall_int(t_cctx* cctx, int, treeabs*) { macro_listall(cctx); }
void tree_macro_efface_tout_int(t_cctx* cctx, int, treeabs*) { macro_efface_tout(cctx); }

// ---------------------------------------------------------------- procedure names and arguments

void tree_check_macro_existant_int(t_cctx* cctx, int i, treeabs* node) {
  const char* name = item_text(node->children, 1);
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, i, tag, value);
  t_macro* m = name ? macro_find(cctx, name) : nullptr;
  if (!m) {
    // The slot is ended before any error is reported, so whatever cleans up later finds no stale
    // procedure pointer in it.
    absrun_setend(*tag, *value);
    // %e, %pi, %i: the constants of other systems
    static const char* const constants[][2] = {{"e", "exp(1)"}, {"pi", "pi"}, {"i", "I"}, {"gamma", "0.5772156649015329"}};
    for (const auto& c : constants)
      if (name && strcmp(name, c[0]) == 0) return zlk_runerror(cctx, tree_other_system_form("constant", name, c[1]).c_str());
    const char* lib = cctx->getUserLibraryPath();
    if (lib && *lib) zlk_runerror(cctx, ZLK_ERR_NOT_IN_USERLIBRARY, name ? name : "", lib, name ? name : "");
    else zlk_runerror(cctx, 10, name ? name : "");
    return;
  }
  // A borrowed pointer: no reference is taken, so the handlers that read it just mark the slot
  // ended instead of releasing the procedure.
  value->p = m;
  *tag = kr_macro;
}

void tree_affmac_int(t_cctx* cctx, int i, treeabs* node) {
  lpara_int(cctx, i, node->children);
  if (stopped(cctx)) return;
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, i, tag, value);
  if (*tag == kr_macro) static_cast<t_macro*>(value->p)->display(cctx);
  absrun_setend(*tag, *value);
}

void tree_effmac_int(t_cctx* cctx, int i, treeabs* node) {
  lpara_int(cctx, i, node->children);
  if (stopped(cctx)) return;
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, i, tag, value);
  t_macro* m = *tag == kr_macro ? static_cast<t_macro*>(value->p) : nullptr;
  // Emptied before the deletion, so the slot never refers to a procedure that has gone.
  absrun_setend(*tag, *value);
  if (m) enleve_macro(cctx, m);
}

// "affmac S@m": the method of a structure.
void tree_affmacstruct_int(t_cctx* cctx, int, treeabs* node) {
  const char* structure = item_text(node->children, 1);
  const char* method = item_text(node->children, 2);
  if (t_macro* m = macro_find_struct(cctx, structure, method))
    m->display(cctx);
  else
    zlk_runerror(cctx, 654, structure ? structure : "", method ? method : "");
}

// An argument by value: the slot's value, owned, wrapped in an argument.
void tree_liste_macro_passage_val_elt_int(t_cctx* cctx, int i, treeabs* node) {
  lpara_int(cctx, i, node->children);
  if (stopped(cctx)) return;
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, i, tag, value);
  // The expression gave no value, as a call that returns nothing does, so there is nothing to
  // pass.
  if (*tag == kr_end) {
    zlk_runerror(cctx, 102);
    return;
  }
  // memory refused (error 436) for the copy or the argument: the slot's value goes
  tree_cmd_guarded(tag, value, 1, [&] {
    // A plain value is first turned into an object, since t_macroarg wraps objects.
    if (*tag != kr_opaque && *tag != kr_nd_opaque) tree_default2opaque_run(cctx, tag, value);
    if (stopped(cctx)) return;
    // A borrowed object still belongs to someone else, so it is copied; otherwise the procedure
    // would work on the caller's own object and could free it.
    if (*tag == kr_nd_opaque) {
      value->obj = value->obj->Vcopy();
      *tag = kr_opaque;
    }
    if (*tag != kr_opaque) tree_runiceerror(1000, "tree_liste_macro_passage_val_elt_run", "eparam[0]", *tag);
    value->obj = new t_macroarg(nullptr, value->obj);
  });
}

// An argument by reference: the element the child resolved to.
void tree_liste_macro_passage_adr_elt_int(t_cctx* cctx, int i, treeabs* node) {
  lpara_int(cctx, i, node->children);
  if (stopped(cctx)) return;
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, i, tag, value);
  // Only these reference tags designate a variable or one of its elements; anything else is
  // refused with 516, and the slot is freed.
  if (*tag != kr_id_elt_tab && *tag != kr_id_elt_tab_nom && *tag != kr_id_elt_tab_val_nd) {
    // a value with no variable behind it (a procedure's argument by value, a
    // result): there is nothing to pass by reference
    const bool object = (*tag == kr_opaque || *tag == kr_nd_opaque) && value->obj;
    zlk_runerror(cctx, 516, "[[ ]]", object ? value->obj->getkindword() : "?");
    tree_run_ncleanres(tag, value, 1);
    return;
  }
  // The reference moves from the slot into the argument, which then takes its place in the same
  // slot.
  t_id_elt* ref = value->elt;
  value->obj = new t_macroarg(nullptr, &ref);
  *tag = kr_opaque;
}

// A name written where an identifier is expected: the reference passes as it is.
void tree_check_id_syntaxe_int(t_cctx* cctx, int i, treeabs* node) { lpara_int(cctx, i, node->children); }

// Leaves a marker instead of a value. tree_macroarg_vector_int recognises it and puts the optional
// arguments of the running procedure in its place.
void tree_liste_macro_passage_val_optargs_elt_int(t_cctx* cctx, int i, treeabs*) {
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, i, tag, value);
  absrun_setend(*tag, *value);
  *tag = kr_unknown;
}

}  // namespace

// Counts by probing macro_optargs[1], macro_optargs[2] and so on until a name is missing, which
// relies on the binding numbering them from 1 without gaps. With three optional arguments the
// fourth lookup fails and 3 is returned.
int macro_getsizeoptionalarg(t_cctx* cctx) {
  char name[64];
  int n = 0;
  for (;;) {
    snprintf(name, sizeof name, "macro_optargs[%d]", n + 1);
    if (!recherche_id(cctx, name).getNode()) return n;
    ++n;
  }
}

t_macroarg* macro_getoptionalarg(t_cctx* cctx, int i) {
  char name[64];
  // i counts from 0 and the names from 1, so i = 0 reads macro_optargs[1].
  snprintf(name, sizeof name, "macro_optargs[%d]", i + 1);
  t_identificateur_syntaxe ids = recherche_id(cctx, name);
  // An optional argument bound by reference passes on what it designates.
  if (ids.getNode() && ids.getNode()->getData()->getFlag() == IDF_MACROARG) {
    auto* arg = static_cast<t_macroarg*>(ids.getNode()->getData());
    if (arg->geteflag() == t_macroarg::eParValeur_ID) {
      // The bound argument keeps its own reference, so the new argument receives a copy and the
      // two can be destroyed independently.
      t_id_elt* ref = arg->getref()->copy();
      return new t_macroarg(nullptr, &ref);
    }
  }
  t_id_elt* ref = new t_id_elt(ids);
  return new t_macroarg(nullptr, &ref);
}

namespace {

void tree_size_macrooptionalargs_int(t_cctx* cctx, int i, treeabs*) {
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, i, tag, value);
  value->i = macro_getsizeoptionalarg(cctx);
  *tag = kr_entier;
}

void tree_macroarg_vector_int(t_cctx* cctx, int i, treeabs* node) {
  const int n = lpara_getcount(node->children);
  lparatyped_int(cctx, i, node->children);
  if (stopped(cctx)) {
    // The children may have filled some slots before the stop, so each one is cleaned.
    for (int k = 1; k <= n; ++k) clean(cctx, i + k);
    return;
  }
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, i, tag, value);
  // 0 while no marker has been met, then the marker's position, or -1 once a second one is found.
  // Two would pass the same optional arguments twice, hence error 638.
  int marker = 0;
  for (int k = 1; k <= n; ++k) {
    if (tag[k] != kr_unknown) continue;
    if (marker) {
      zlk_runerror(cctx, 638);
      marker = -1;
      break;
    }
    marker = k;
  }
  if (marker < 0) {
    for (int k = 1; k <= n; ++k) clean(cctx, i + k);
    return;
  }
  // The optional arguments are looked up while the caller's frame is still current; the called
  // procedure's frame does not exist yet.
  const int nopt = marker ? macro_getsizeoptionalarg(cctx) : 0;
  // memory refused (error 436) for the vector: the items in the slots go (the
  // marker of the optional arguments is no value)
  if (marker) absrun_setend(tag[marker], value[marker]);
  tree_cmd_guarded(tag + 1, value + 1, n, [&] {
    // The marker's place is replaced by nopt arguments. For f[a, ..., b] with two optional
    // arguments, n is 3 and the size is 3 - 1 + 2 = 4: a, both optional ones, then b.
    auto* args = new t_macroargs(uint64_t(n - (marker ? 1 : 0) + nopt));
    uint64_t at = 0;
    for (int k = 1; k <= n; ++k) {
      if (k == marker) {
        for (int o = 0; o < nopt; ++o) (*args)[at++] = macro_getoptionalarg(cctx, o);
      } else {
        (*args)[at++] = static_cast<t_macroarg*>(value[k].obj);
      }
      // The argument now belongs to the vector, so its slot is ended and cannot free it a second
      // time.
      absrun_setend(tag[k], value[k]);
    }
    value->p = args;
    *tag = kr_val;
  });
}

}  // namespace

// ---------------------------------------------------------------- binding

t_genarbre<t_idcommon*>* macro_affect_list_parametre_valeur(t_cctx* cctx, const cellule_parametre* parameters,
                                                            t_macroargs& args, const char* procedurename) {
  t_genarbre<t_idcommon*>* locals = nullptr;
  const uint64_t n = args.getsize();
  uint64_t i = 0;
  bool optional = false;
  const cellule_parametre* p = parameters;
  // "..." consumes no argument; names after it take the next ones and what remains becomes
  // optional. With parameters a, ..., b and arguments 1, 2, 3, a is 1, b is 2 and macro_optargs[1]
  // is 3.
  for (; p && i < n && !zlk_errorflag(); p = p->next) {
    if (strcmp(p->name, "...") == 0) {
      optional = true;
      continue;
    }
    locals = macro_affect_parametre_valeur(cctx, p->name, args[i], locals);
    // The binding has taken the argument, so the vector lets go of it before bind_arguments
    // deletes the vector.
    args[i++] = nullptr;
  }
  // The arguments may run out just at "...", as when f[x, ...] is called with one. Stepping over
  // it keeps that from counting as a missing argument.
  if (p && strcmp(p->name, "...") == 0) {
    optional = true;
    p = p->next;
  }
  if (optional) {
    char name[64];
    for (int k = 1; i < n && !zlk_errorflag(); ++k) {
      snprintf(name, sizeof name, "macro_optargs[%d]", k);
      locals = macro_affect_parametre_valeur(cctx, name, args[i], locals);
      args[i++] = nullptr;
    }
  }
  // Too few arguments leave p on an unbound name, too many leave i below n; both are error 11. The
  // locals bound so far are still returned, and tree_macro_execute_int_an destroys them when it
  // sees the error.
  if ((p || i < n) && !zlk_errorflag()) zlk_runerror(cctx, 11, procedurename);
  return locals;
}

// ---------------------------------------------------------------- calls

void tree_macro_execute_int_an(t_cctx* cctx, int index, t_macro* m, t_genarbre<t_idcommon*>* locals,
                               t_id_elt* self) {
  // locals and self belong to this function from here on, so a refused call has to destroy both
  // itself.
  if (stopped(cctx) || !calldepth_ok(cctx, m)) {
    detruit_arbre(locals);
    delete self;
    return;
  }
  if (!self && m->isstructure()) {
    // A method called by its plain name from a method passes its "self" on.
    absrun_enum* tag;
    absrun_data* value;
    find_symbole(cctx, "self", index, false);
    slot(cctx, index, tag, value);
    if (zlk_errorflag()) {
      clean(cctx, index);
      detruit_arbre(locals);
      return;
    }
    // Only a reference can serve as "self". It moves out of the slot; any other value is cleaned
    // and the method runs without a new "self".
    if (*tag == kr_id_elt_tab) {
      self = value->elt;
      absrun_setend(*tag, *value);
    } else {
      clean(cctx, index);
    }
  }
  if (self) {
    auto* arg = new t_macroarg(nullptr, &self);
    // Bound by reference under the name that macro_add_implicitself writes into method bodies, so
    // self@field in the body reaches the caller's object.
    locals = macro_affect_parametre_valeur(cctx, "self", arg, locals);
    if (zlk_errorflag()) {
      detruit_arbre(locals);
      return;
    }
  }
  // The frame holds the procedure: redeclaring it from its own body replaces it
  // in the table, and this call goes on with the body it started.
  m->acquire();
  ++s_depth;
  elt_runpile* frame = tree_run_setpile(cctx, erunpile_macro, m->getName(), m->getCode(), locals);
  tree_int(cctx, index, m->getBody());
  absrun_enum* tag;
  absrun_data* value;
  // Fetched after the body has run, because evaluation may have grown the stack. The body's own
  // last value is then discarded: a result comes only through the return buffer.
  slot(cctx, index, tag, value);
  tree_run_cleanres(*tag, value);
  absrun_setend(*tag, *value);
  // Taken off the frame before the frame is removed, so the returned value outlives it.
  absrun_enumdata* buffer = frame->returnbuffer;
  frame->returnbuffer = nullptr;
  tree_run_removepile(cctx, frame);
  --s_depth;
  // Released last, since the frame was using the procedure's name and code; this may destroy a
  // variant that was redeclared during the call.
  m->release();
  // Nothing was returned, and the slot was already marked ended above, so the call has no value.
  if (!buffer) return;
  if (buffer->tag == kr_list_detidc) {
    // A list of values becomes a one-dimensional array of them.
    auto* values = static_cast<t_vectorptr<t_detidcommon*>*>(buffer->data.p);
    buffer->data.obj = zlk_hooked(s_list2array, "tree_run_setlist2array")(values);
    buffer->tag = kr_opaque;
  }
  slot(cctx, index, tag, value);
  *tag = buffer->tag;
  *value = buffer->data;
  // The value has moved into the slot, so just the buffer's shell is freed.
  free(buffer);
  // The caller's pending values follow a change of order or numeric mode.
  elt_runpile* caller = tree_run_getpile(cctx);
  absrunstack* stack = caller->stack;
  // The result in slot index is converted along with the values waiting before it, hence index + 1
  // slots: with index 4, slots 0 to 4. Resetting the flag keeps the conversion from being applied
  // twice.
  if (stack->reorder) {
    tree_tempvaluesord_run(cctx, stack->tags, stack->values, index + 1);
    stack->reorder = 0;
  }
  if (caller->modenumchanges) {
    tree_tempvaluesconvertmodenum_run(cctx, stack->tags, stack->values, index + 1);
    caller->modenumchanges = 0;
  }
}

namespace {

t_genarbre<t_idcommon*>* bind_arguments(t_cctx* cctx, t_macro* m, absrun_enum* tag, absrun_data* value);

void tree_macro_execute_int(t_cctx* cctx, int index, treeabs* node) {
  // The earlier state is kept and restored at the end, so a nested call does not switch the
  // history on again for the call around it.
  const bool history = cctx->disable_write_history();
  const unsigned inuse = tree_get_IdUsed(cctx);
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, index, tag, value);
  // The node may have no argument child. Ending the second slot beforehand makes bind_arguments
  // read that case as a call without arguments instead of using a leftover value.
  absrun_setend(tag[1], value[1]);
  value[1].p = nullptr;
  lpara_int(cctx, index, node->children);
  tree_set_IdUsed(cctx, inuse);
  if (!stopped(cctx)) {
    // bind_arguments may add references to the table of those in use; going back to this mark
    // after the call drops them.
    const unsigned inuseref = tree_int_getIdTabUsed(cctx);
    slot(cctx, index, tag, value);
    auto* m = static_cast<t_macro*>(value[0].p);
    absrun_setend(tag[0], value[0]);
    t_genarbre<t_idcommon*>* locals = bind_arguments(cctx, m, tag + 1, value + 1);
    tree_macro_execute_int_an(cctx, index, m, locals, nullptr);
    tree_int_setIdTabUsed(cctx, inuseref);
  } else {
    clean(cctx, index);
    clean(cctx, index + 1);
  }
  // Cleared on both paths, so a stop raised while the procedure ran ends with the call and does
  // not stop the caller's own statements.
  cctx->setStopLoop(false);
  cctx->reenable_write_history(history);
}

// Binds the arguments of slot `args` (a vector or nothing) to the procedure's
// parameters; references to array elements or fields stay in use meanwhile.
t_genarbre<t_idcommon*>* bind_arguments(t_cctx* cctx, t_macro* m, absrun_enum* tag, absrun_data* value) {
  auto* args = *tag == kr_val ? static_cast<t_macroargs*>(value->p) : nullptr;
  absrun_setend(*tag, *value);
  // No vector means no argument, which is accepted only without parameters or with a leading
  // "..."; otherwise error 11 makes the call stop before the body runs.
  if (!args) {
    if (!m->canbecalledwith0arg()) zlk_runerror(cctx, 11, m->getName());
    return nullptr;
  }
  for (uint64_t k = 0; k < args->getsize(); ++k) {
    t_macroarg* a = (*args)[k];
    if (a && !a->isopaque() && a->getref() && a->getref()->getcountaccessor() > 0)
      tree_int_addIdTabUsed(cctx, a->getref());
  }
  t_genarbre<t_idcommon*>* locals = macro_affect_list_parametre_valeur(cctx, m->getParameters(), *args, m->getName());
  // The bound entries are null by now, so the locals are not affected by this deletion.
  delete args;
  return locals;
}

// A method on an object reference: "self" is bound to the reference.
void tree_macro_execute_struct_int(t_cctx* cctx, int index, treeabs* node) {
  const bool history = cctx->disable_write_history();
  const unsigned inuse = tree_get_IdUsed(cctx);
  // Slot index receives the object, index + 1 the method's name and index + 2 the argument vector;
  // the last is ended beforehand because it may be absent.
  ensure_slots(cctx, index + 2);
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, index, tag, value);
  absrun_setend(tag[2], value[2]);
  value[2].p = nullptr;
  lpara_int(cctx, index, node->children);
  tree_set_IdUsed(cctx, inuse);
  slot(cctx, index, tag, value);
  if (stopped(cctx)) {
    tree_run_ncleanres(tag, value, 3);
  } else if (tag[0] == kr_opaque || tag[0] == kr_nd_opaque) {
    tree_run_ncleanres(tag, value, 3);
    zlk_runerror(cctx, 661);
  } else if (tag[0] != kr_id_elt_tab || !value[0].elt->getidc()) {
    tree_run_ncleanres(tag, value, 3);
    zlk_runerror(cctx, 660);
  } else {
    const char* method = tag[1] == kr_nd_opaque ? tree_object_text(value[1].obj) : nullptr;
    // The type name of the referenced object selects the structure, so the same call can run
    // different methods for different objects. This comes after the getidc test above because that
    // may be null.
    t_macro* m = macro_find_struct(cctx, value[0].elt->getidc()->Vgettypename(), method);
    // Ended only after the lookup, since the method's text belongs to the object in that slot.
    absrun_setend(tag[1], value[1]);
    if (!m) {
      // No ownership has moved yet, so the object reference and the arguments are freed here.
      tree_run_ncleanres(tag, value, 3);
    } else {
      const unsigned inuseref = tree_int_getIdTabUsed(cctx);
      t_id_elt* self = value[0].elt;
      // self now owns the reference and tree_macro_execute_int_an takes it over, so the slot must
      // not free it.
      absrun_setend(tag[0], value[0]);
      t_genarbre<t_idcommon*>* locals = bind_arguments(cctx, m, tag + 2, value + 2);
      tree_macro_execute_int_an(cctx, index, m, locals, self);
      tree_int_setIdTabUsed(cctx, inuseref);
    }
  }
  cctx->setStopLoop(false);
  cctx->reenable_write_history(history);
}

// An outside function called through the function-call form: each argument
// converted into its slot, the call, the result into slot index.
void external_call(t_cctx* cctx, int index, treeabs* node, t_externfunc_run* run, int count) {
  const t_externcall_hooks& h = tree_externcall_hooks();
  absrun_enum rtag = kr_end;
  absrun_data rvalue{};
  bool ok;
  if (count > 0) {
    ensure_slots(cctx, index + count);
    const treeabs* list = lpara_gettree(node->children, 2);
    int n = 0;
    bool converted = true;
    for (int k = 1; k <= count && converted && !stopped(cctx); ++k) {
      absrun_enum* tag;
      absrun_data* value;
      slot(cctx, index + k, tag, value);
      converted = h.convertarg(cctx, run, index + k, lpara_getitem(list->children, k), k, tag, value) != 0;
      // Recorded even when the conversion failed, so the clean-up below includes the slot of the
      // failing argument. If the third of five fails, slots index + 1 to index + 3 are cleaned.
      n = k;
    }
    absrun_enum* tags;
    absrun_data* values;
    slot(cctx, index + 1, tags, values);
    // The function runs only when every argument was converted and no stop is pending; the
    // arguments are cleaned in either case.
    ok = converted && !stopped(cctx) && h.run_arg(cctx, run, n, tags, values, rtag, rvalue) != 0;
    for (int k = 1; k <= n; ++k) clean(cctx, index + k);
  } else {
    ok = h.run_noarg(cctx, run, rtag, rvalue) != 0;
  }
  absrun_enum* tag;
  absrun_data* value;
  // The slot is written only now, with pointers fetched after the call; the result waited in
  // locals meanwhile.
  slot(cctx, index, tag, value);
  if (ok) {
    *tag = rtag;
    *value = rvalue;
  } else {
    absrun_setend(*tag, *value);
  }
}

// The function-call form: an outside function or a script-library procedure.
void tree_external_execute_int(t_cctx* cctx, int index, treeabs* node) {
  const char* name = item_text(node->children, 1);
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, index, tag, value);
  absrun_setend(*tag, *value);
  const treeabs* list = lpara_gettree(node->children, 2);
  const int count = list ? lpara_getcount(list->children) : 0;
  // Neither the call's own statements nor its arguments are echoed or timed.
  const int32_t echo = cctx->disable_Echo();
  const bool timing = cctx->disable_TimeDisplay();
  // Outside functions come first, so one hides a library procedure of the same name that accepts
  // the call. The error test in the next branch avoids looking further when this lookup, or the
  // outside call itself, has failed.
  if (t_externfunc_run* run = name ? tree_externcall_hooks().find(cctx, name, count) : nullptr) {
    external_call(cctx, index, node, run, count);
    tree_externcall_hooks().clear(cctx, run);
  } else if (!zlk_errorflag()) {
    t_macrostl* library = name ? zlk_libstlmacro_find(cctx, name) : nullptr;
    if (!library) {
      const char* lib = cctx->getUserLibraryPath();
      // The message goes from the most specific to the most general: a known word of another
      // system, then a name missing from the user's library when one is set, then plain error 374.
      if (const char* form = tree_other_system_word(name))
        zlk_runerror(cctx, ZLK_ERR_OTHER_SYSTEM_WORD, name, form);
      else if (lib && *lib)
        zlk_runerror(cctx, ZLK_ERR_FUNCTION_NOT_IN_USERLIBRARY, name ? name : "", lib, name ? name : "");
      else
        zlk_runerror(cctx, 374, name ? name : "");
    } else {
      absrun_enum rtag;
      absrun_data rvalue;
      const bool ok = zlk_libstlmacro_run(cctx, library, lpara_gettree(node->children, 2), index, rtag, rvalue);
      slot(cctx, index, tag, value);
      *tag = ok ? rtag : kr_end;
      *value = rvalue;
    }
  }
  // There is no return between switching echo and timing off and this point, so both are restored
  // after a failed call too.
  cctx->reenable_TimeDisplay(timing);
  cctx->reenable_Echo(echo);
}

}  // namespace

// Fills the handler table from position first with the rows of the included list, which makes the
// static handlers above reachable by the evaluator.
void tree_macro_bind(t_tree_handler* table, int32_t first) {
  const t_tree_handler_row rows[] = {
#include "words_handlers_macro.inc"
  };
  tree_int_fillhandlers(table, first, rows);
}
