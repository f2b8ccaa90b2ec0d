// Execution frames, the evaluation stack, the argument-list evaluators and the
// statement and node hooks.
#include "language/interp/runpile.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include "language/interp/arbreid.h"
#include "language/interp/macro_parametre.h"
#include "language/interp/tree_int.h"
#include "language/interp/tree_nodes.h"
#include "language/interp/tree_run.h"
#include "language/interp/tree_run_internal.h"
#include "language/interp/tree_stmt_int.h"
#include "language/frontend/treeabs.h"
#include "language/frontend/treesharedcode.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"
#include "runtime/system/system.h"
#include "language/interp/interp_startup.h"

// One set of hooks serves the whole program, and none is installed at the start.
t_absruninfo s_absruninfo = {nullptr, nullptr, nullptr, nullptr, nullptr};

// ---------------------------------------------------------------- frames

elt_runpile* tree_run_setpile(t_cctx* cctx, erunpile kind, const char* name, treesharedcode* code,
                              t_genarbre<t_idcommon*>* locals) {
  // The frame is built by placement new in zlk_malloc memory, so it must be taken down by
  // tree_run_removepile, which calls the destructor and free, and not by delete.
  void* mem = zlk_malloc(sizeof(elt_runpile), "SYSCHECKMALLOC");
  elt_runpile* previous = tree_run_getpile(cctx);
  elt_runpile* p = new (mem) elt_runpile{};
  // Only the pointer is kept, and tree_run_removepile does not free it: the name must outlive the
  // frame.
  p->name = name;
  p->code = code;
  treesharedcode_attach(code);
  p->previous = previous;
  p->locals = locals;
  // A new frame shares the evaluation stack of the frame below. The first frame has none until
  // tree_run_addstack gives it one.
  p->stack = previous ? previous->stack : nullptr;
  p->kind = kind;
  *cctx->getRunPile() = p;
  // the frames decide where a name is found
  zlk_genarbre_changed();
  return p;
}

void tree_run_addstack(elt_runpile* pile) {
  // The new stack is linked to the one used so far, and ownstack makes tree_run_removepile free
  // it. Frames below keep their own stack pointer, so nothing has to be restored in them.
  pile->stack = tree_int_init(pile->stack);
  pile->ownstack = 1;
}

// pile must be the top frame, since the run pile is set to the one below it and newer frames would
// be cut off. It is unlinked before its names are deleted, so the deletion already runs with the
// frame below as the current one.
void tree_run_removepile(t_cctx* cctx, elt_runpile* pile) {
  *cctx->getRunPile() = pile->previous;
  zlk_genarbre_changed();
  supprime_list_celpar(cctx, pile->privatenames, &pile->locals);
  supprime_symbolearbre_id(cctx, &pile->locals);
  // a value returned where nobody takes it (a return at the top level of the
  // console or of a script file) goes with its frame
  if (pile->returnbuffer) tree_run_cleanres(pile->returnbuffer->tag, &pile->returnbuffer->data);
  free(pile->returnbuffer);
  treesharedcode_detach(pile->code);
  if (pile->ownstack) tree_int_end(pile->stack);
  macro_detruit_parametre(pile->publicnames);
  // The memory did not come from new: the destructor takes care of the members, then free releases
  // the block.
  pile->~elt_runpile();
  free(pile);
}

void tree_run_setparse(elt_runpile* pile, sttreeparse* parse) { pile->parse = parse; }

void tree_run_setsharedcode(elt_runpile* pile, treesharedcode* code) {
  // Attaching comes before detaching so that the text survives when code is the one the frame
  // already holds.
  treesharedcode_attach(code);
  treesharedcode_detach(pile->code);
  pile->code = code;
  // a procedure's text names the file whose private names it sees
  zlk_genarbre_changed();
}

// A counter and not a flag, so that leaving an inner try keeps the frame inside the outer one.
void tree_run_setpile_entertry(elt_runpile* pile) { ++pile->trydepth; }
void tree_run_setpile_exittry(elt_runpile* pile) { --pile->trydepth; }

bool tree_run_getpile_isintrystatement(const elt_runpile* pile) {
  // A try in any frame further down counts as well, so a procedure called from within a try is
  // itself inside it.
  for (; pile; pile = pile->previous)
    if (pile->trydepth != 0) return true;
  return false;
}

// ---------------------------------------------------------------- call stack

namespace {
// The text of one frame for the call-stack pane, or null for frames not shown.
const char* pile_string(const elt_runpile* p) {
  const char* prefix = nullptr;
  switch (p->kind) {
    case erunpile_macro:
    case erunpile_macrostl: prefix = "macro "; break;
    case erunpile_for: prefix = "for "; break;
    case erunpile_file: prefix = "include "; break;
    // Kinds such as while and eval frames have no text here, which makes pile_string_from skip
    // them. A procedure frame named f gives "macro f".
    default: return nullptr;
  }
  const char* name = p->name ? p->name : "";
  return zlk_asprintf("%s%s", prefix, name);
}

const char* pile_string_from(elt_runpile** cursor) {
  // The cursor is left on the frame whose text is returned, so that tree_run_getpile_string_next
  // can go on from the one below it.
  for (; *cursor; *cursor = (*cursor)->previous)
    if (const char* s = pile_string(*cursor)) return s;
  return nullptr;
}
}  // namespace

const char* tree_run_getpile_string_first(elt_runpile** cursor) {
  // The call stack of the kernel thread's current context.
  *cursor = tree_run_getpile(t_cctx::getLocalCctx());
  return pile_string_from(cursor);
}

const char* tree_run_getpile_string_next(elt_runpile** cursor) {
  // A finished walk leaves the cursor null, so asking again gives null once more.
  if (!*cursor) return nullptr;
  *cursor = (*cursor)->previous;
  return pile_string_from(cursor);
}

void tree_run_getpile_foreacharbre(t_cctx* cctx, elt_runpile* pile, void (*fn)(t_idcommon*, void*), void* data) {
  // With a frame only its own locals are visited, not those of the frames below; a null frame
  // stands for the global table.
  foreacharbre_id_run_void(pile ? pile->locals : *t_cctx::getGlobalArbreId(), fn, data);
}

// ---------------------------------------------------------------- identifiers passed by reference

void tree_int_addIdTabUsed(t_cctx* cctx, const t_id_elt* elt) { tree_run_getpile(cctx)->inuse_ref.addIdUsed(elt); }
// Reads the count of the top frame alone, as its setter does, whereas the tests below search the
// references of all frames.
unsigned tree_int_getIdTabUsed(t_cctx* cctx) { return tree_run_getpile(cctx)->inuse_ref.getIdUsed(); }
void tree_int_setIdTabUsed(t_cctx* cctx, unsigned n) { tree_run_getpile(cctx)->inuse_ref.setIdUsed(n); }

bool tree_int_passedbyref(t_cctx* cctx, t_id_elt* elt) {
  // The whole pile is searched because a variable handed over by an outer call stays in use while
  // inner frames run.
  for (const elt_runpile* p = tree_run_getpile(cctx); p; p = p->previous)
    if (p->inuse_ref.find2(elt)) return true;
  return false;
}

int tree_int_canaffect(t_cctx* cctx, t_id_elt* elt) {
  // Answers 1 when the element may be assigned; otherwise error 353 is reported and 0 returned.
  // tree_int_init registers this check and the next one with the identifier tables.
  if (!tree_int_passedbyref(cctx, elt)) return 1;
  zlk_runerror(cctx, 353, elt->buildnameinternal());
  return 0;
}

int tree_int_canbedelete(t_cctx* cctx, t_genarbre<t_idcommon*>* node) {
  // Two passes over all frames: first whether the node itself is in use by reference (error 352),
  // then whether something in a frame's locals depends on its value (error 487). A node that fails
  // both tests is reported with 352 alone.
  for (const elt_runpile* p = tree_run_getpile(cctx); p; p = p->previous) {
    if (p->inuse_ref.find(node)) {
      zlk_runerror(cctx, 352, node->getName());
      return 0;
    }
  }
  const t_idcommon* candidate = node->getData();
  for (const elt_runpile* p = tree_run_getpile(cctx); p; p = p->previous) {
    if (tree_int_canbedelete_checkdep(p->locals, candidate)) {
      zlk_runerror(cctx, 487, node->getName());
      return 0;
    }
  }
  return 1;
}

// ---------------------------------------------------------------- evaluation stack

absrunstack* tree_int_init(absrunstack* previous) {
  static bool registered = false;
  // The callbacks concern the identifier tables and not one stack, so they are registered just
  // once, when the first stack is made.
  if (!registered) {
    registered = true;
    add_functions_registered_insere_arbre(tree_frame_new_int);
    add_functions_registered_delete_arbre(tree_frame_delete_int);
    add_functions_registered_candelete_arbre(tree_int_canbedelete);
    add_functions_registered_canaffect(tree_int_canaffect);
  }
  auto* s = static_cast<absrunstack*>(zlk_malloc(sizeof(absrunstack), "SYSCHECKMALLOC"));
  const int n = 200;
  s->values = static_cast<absrun_data*>(zlk_calloc(n, sizeof(absrun_data), "SYSCHECKMALLOCSIZE"));
  s->tags = static_cast<absrun_enum*>(zlk_malloc(n * sizeof(absrun_enum)));
  // Every slot starts out as kr_end, the tag for "no value"; tree_int_increase keeps this up for
  // the slots it adds.
  for (int k = 0; k < n; ++k) s->tags[k] = kr_end;
  s->capacity = n;
  s->reorder = 0;
  s->previous = previous;
  return s;
}

absrunstack* tree_int_end(absrunstack* stack) {
  // The arrays are freed without a look at the slots, so values that own something must have been
  // cleaned before. The result is the stack this one was linked to.
  absrunstack* previous = stack->previous;
  free(stack->values);
  free(stack->tags);
  free(stack);
  return previous;
}

void tree_int_increase(absrunstack* stack) {
  const int32_t n = stack->capacity;
  // The capacity is an int32_t, and doubling 1 << 30 would not fit. Starting from 200, 838860800
  // slots may still double to 1677721600, and the next request is fatal.
  if (n >= (1 << 30)) zlk_fatalerror(375, -1LL);
  const size_t m = size_t(n) * 2;
  auto* values = static_cast<absrun_data*>(zlk_malloc(m * sizeof(absrun_data)));
  auto* tags = static_cast<absrun_enum*>(zlk_malloc(m * sizeof(absrun_enum)));
  memcpy(values, stack->values, n * sizeof(absrun_data));
  memcpy(tags, stack->tags, n * sizeof(absrun_enum));
  for (size_t k = n; k < m; ++k) tags[k] = kr_end;
  // The arrays move, so tag and value pointers taken before the call are dead afterwards. The
  // absrunstack itself stays in place, and all frames that share it see the new arrays.
  free(stack->values);
  free(stack->tags);
  stack->values = values;
  stack->tags = tags;
  stack->capacity = int32_t(m);
}

namespace {
// Ends the list evaluators between two items on a stop request or a pending error; their result is
// then the status of the last item run.
inline bool stopped(t_cctx* cctx) { return cctx->getStopLoop() || zlk_errorflag(); }
}  // namespace

int lpara_int(t_cctx* cctx, int index, lparaabs* list) {
  int status = 0;
  for (; list && !stopped(cctx); list = list->next) {
    absrunstack* s = tree_run_getstack(cctx);
    // Marked empty first, so that a missing item leaves kr_end in its slot; it still takes up a
    // place in the list.
    absrun_setend(s->tags[index], s->values[index]);
    // most items are nodes, run here without the general item's step
    if (const paraabs* item = list->item)
      status = item->tag == ep_tree && index + 10 < s->capacity ? tree_int(cctx, index, item->u.tree)
                                                                 : para_int(cctx, index, list->item);
    ++index;
    s = tree_run_getstack(cctx);
    // Makes room before the next item writes to its slot: with 200 slots, index 190 already
    // doubles them to 400.
    if (index + 10 >= s->capacity) tree_int_increase(s);
  }
  return status;
}

int lpara_cmd_int(t_cctx* cctx, int index, lparaabs* list) {
  int status = 0;
  for (; list && !stopped(cctx); list = list->next) {
    if (!list->item) continue;
    absrunstack* s = tree_run_getstack(cctx);
    absrun_setend(s->tags[index], s->values[index]);
    status = para_int(cctx, index, list->item);
    s = tree_run_getstack(cctx);
    // All items use the same slot and each result is cleaned at once, so a list of any length
    // leaves nothing on the stack.
    tree_run_ncleanres(s->tags + index, s->values + index, 1);
  }
  return status;
}

int lparatyped_int(t_cctx* cctx, int index, lparaabs* list) {
  int status = 0;
  int count = 0;
  {
    absrunstack* s = tree_run_getstack(cctx);
    // The slot at index is kept for the number of items, and the items follow it: three items at
    // index 5 put 3 in slot 5 and their values in slots 6 to 8.
    absrun_setend(s->tags[index], s->values[index]);
  }
  for (int k = index + 1; list && !stopped(cctx); list = list->next, ++k) {
    absrunstack* s = tree_run_getstack(cctx);
    if (k + 10 >= s->capacity) {
      tree_int_increase(s);
      s = tree_run_getstack(cctx);
    }
    absrun_setend(s->tags[k], s->values[k]);
    if (list->item) status = para_int(cctx, k, list->item);
    // A missing item is counted too, since it has its slot. After an early stop the count covers
    // just the items reached.
    ++count;
  }
  absrunstack* s = tree_run_getstack(cctx);
  s->tags[index] = kr_entier;
  s->values[index].i = count;
  return status;
}

int para_int(t_cctx* cctx, int index, paraabs* item) {
  absrunstack* s = tree_run_getstack(cctx);
  // Every handler may use the 10 slots above its own: a binary operator writes
  // its right operand at index + 1, whose own handler then needs index + 11.
  while (index + 10 >= s->capacity) tree_int_increase(s);
  switch (item->tag) {
    case ep_tree: return tree_int(cctx, index, item->u.tree);
    case ep_stmt: return tree_stmt_int(cctx, index, item->u.stmt);
    case ep_char:
    case ep_opaque:
      // The item keeps its pointer, so the same object can be pushed again the next time the item
      // runs, unlike ep_moveableopaque below.
      s->tags[index] = kr_nd_opaque;
      s->values[index].obj = item->u.obj;
      return 0;
    case ep_BOOL:
      s->tags[index] = kr_boolean;
      s->values[index].i = item->u.i;
      return 0;
    case ep_int:
      s->tags[index] = kr_entier;
      s->values[index].i = item->u.i;
      return 0;
    case ep_interpol: return 0;
    case ep_moveableopaque:
      s->tags[index] = kr_opaque;
      s->values[index].obj = item->u.obj;
      // The object moves to the stack and the item forgets it, so that it has one holder. Running
      // the item a second time would push null.
      item->u.obj = nullptr;
      return 0;
    default: zlk_iceerror(1017, "para_int", int(item->tag));
  }
}

int para_int(t_cctx* cctx, int index, paraabs* item, absrun_enum*& tag, absrun_data*& value) {
  int r = para_int(cctx, index, item);
  // Fetched only after the item has run, because running it can enlarge the stack and move its
  // arrays.
  tree_getedparam_int(cctx, index, tag, value);
  return r;
}

void IDCOMMON2TEMPOBJ(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  // Rewrites the slot in place until nothing is left to convert: a name is replaced by its value,
  // and if that is a series or constant object, the next round turns it into a coefficient.
  // Callers must look at the tag afterwards, as other values pass through unchanged.
  for (;;) {
    switch (*tag) {
      case kr_coef:
      case kr_nd_coef: return;
      case kr_id_elt_tab:
      case kr_id_elt_tab_val_nd:
      case kr_id_elt_tab_nom:  // a new name is a new variable, as in any expression
        tree_symboleval_run(cctx, tag, value);
        if (*tag == kr_end || zlk_errorflag()) return;  // no value: already reported
        continue;
      case kr_opaque:
      case kr_nd_opaque: {
        t_idcommon* o = value->obj;
        if (!o || (o->getFlag() != IDF_SERIE && o->getFlag() != IDF_CONSTANTE)) return;
        tree_run_detail::idcoef2coef(tag, value);
        return;
      }
      // Any other value (an array, a string, a truncation ...) stays as it is:
      // each caller names what it expected.
      default: return;
    }
  }
}

// ---------------------------------------------------------------- hooks

void zlk_set_funchookint(t_hookint before, t_hookint after, void* data) {
  // Each call replaces the previous pair and its data, so there is one user of the statement hooks
  // at a time; three nulls remove them.
  s_absruninfo.before = before;
  s_absruninfo.after = after;
  s_absruninfo.stmtdata = data;
}

void zlk_set_funchooknodeint(t_hooknodeint node, void* data) {
  // The node hook has its own data pointer, so setting it leaves the statement hooks alone.
  s_absruninfo.node = node;
  s_absruninfo.nodedata = data;
}

// ---- frames in error reports ----

namespace {
constexpr int MAXSTACKLINES = 20;

void writestack(const elt_runpile* pile, FILE* f, const t_tree_loc* loc) {
  // loc belongs to the code of the top frame, so just the nearest file frame is printed with a
  // line number. If a procedure from file A fails while file B runs, A is printed with the line
  // first and then B without one.
  bool firstfile = true;
  // the line is in the file of the code it was read from: a procedure's own file
  const char* locfile = pile && pile->code && pile->code->name ? pile->code->name : nullptr;
  int shown = 0;
  const elt_runpile* p = pile;
  // Frames that print nothing count towards the limit too. With 25 frames, 20 are visited and p is
  // left non-null, which adds the closing message 39; with exactly 20 it is not printed.
  for (; p && shown < MAXSTACKLINES; p = p->previous, ++shown) {
    switch (p->kind) {
      case erunpile_macro:
      case erunpile_macrostl:
        zlk_fformat(f, zlk_getmsginfo(34), p->name ? p->name : "");
        break;
      case erunpile_for:
        fputs(zlk_getmsginfo(35), f);
        break;
      case erunpile_file:
        if (firstfile && loc && locfile && p->name && strcmp(locfile, p->name) != 0) {
          zlk_fformat(f, zlk_getmsginfo(37), loc->tl_last_line, locfile);
          zlk_fformat(f, zlk_getmsginfo(38), p->name);
        } else if (firstfile && loc)
          zlk_fformat(f, zlk_getmsginfo(37), loc->tl_last_line, locfile ? locfile : p->name ? p->name : "");
        else
          zlk_fformat(f, zlk_getmsginfo(38), p->name ? p->name : "");
        firstfile = false;
        break;
      case erunpile_eval:
        if (p->name) zlk_fformat(f, zlk_getmsginfo(141), p->name);
        break;
      case erunpile_while:
        fputs(zlk_getmsginfo(36), f);
        break;
      default:
        break;
    }
  }
  if (p) fputs(zlk_getmsginfo(39), f);
}

// Gives the error reports their view of the frames through function pointers. The table has static
// storage, so the address passed on by runpile_register stays valid.
const t_zlk_errorframes s_errorframes = {
    tree_run_getpile,
    tree_run_getpile_isintrystatement,
    [](const elt_runpile* p) -> const treesharedcode* { return p->code; },
    [](const elt_runpile* p) -> const t_tree_loc* { return &p->loc; },
    writestack,
    zlk_run_getcurrentfilename,
};

}  // namespace

void runpile_register() { zlk_error_setframes(&s_errorframes); }
