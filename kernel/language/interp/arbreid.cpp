// Identifier tables and scoping.
#include "language/interp/arbreid.h"
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "language/frontend/keywords.h"
#include "language/interp/macro_parametre.h"
#include "language/interp/privatefileid.h"
#include "language/interp/runpile.h"
#include "runtime/renderers/renderers.h"
#include "series/fractions/fractions.h"
#include "runtime/console/console.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/values/values.h"
#include "numbers/modes/modes.h"
#include "series/recpoly/recpoly.h"
#include "language/interp/interp_startup.h"

namespace {

// Whether a frame takes a new name: all private and not public, or listed private.
bool frame_owns_new(const elt_runpile* p, const char* name) {
  // Used by insertion and lookup alike, so the table a missed lookup reports is the one a later
  // insertion picks. With allprivate set and only x in publicnames, y belongs to this frame and x
  // does not; without allprivate, only the names in privatenames do.
  if (p->allprivate) return !nom_in_parametre(name, p->publicnames);
  return nom_in_parametre(name, p->privatenames);
}

// One cell of a singly linked callback list; F is the function pointer type, so the three hooks
// share the list code.
template <class F>
struct t_cellfn {
  F f;
  t_cellfn* next;
};
t_cellfn<t_function_insere_arbre>* s_plist_function_insere_arbre = nullptr;
t_cellfn<t_function_delete_arbre>* s_plist_function_delete_arbre = nullptr;
t_cellfn<t_function_candelete_arbre>* s_plist_function_candelete_arbre = nullptr;

// Pushes at the head, so callbacks run in the reverse of their registration order. Duplicates are
// not looked for: a function added twice is called twice.
template <class F>
int add_cell(t_cellfn<F>*& head, F f) {
  auto* c = static_cast<t_cellfn<F>*>(zlk_malloc(sizeof(t_cellfn<F>)));
  c->f = f;
  c->next = head;
  head = c;
  return 1;
}

}  // namespace

// ---------------------------------------------------------------- callbacks

int add_functions_registered_insere_arbre(t_function_insere_arbre f) { return add_cell(s_plist_function_insere_arbre, f); }
int add_functions_registered_delete_arbre(t_function_delete_arbre f) { return add_cell(s_plist_function_delete_arbre, f); }
int add_functions_registered_candelete_arbre(t_function_candelete_arbre f) {
  return add_cell(s_plist_function_candelete_arbre, f);
}

// Removes the most recent registration of f and returns 1, or 0 when f is not in the list. Walking
// the address of each link lets the head be unlinked like any other cell.
int delete_functions_registered_candelete_arbre(t_function_candelete_arbre f) {
  for (auto** link = &s_plist_function_candelete_arbre; *link; link = &(*link)->next) {
    if ((*link)->f == f) {
      auto* c = *link;
      *link = c->next;
      free(c);
      return 1;
    }
  }
  return 0;
}

void functions_registered_insere_arbre(t_cctx* cctx, t_identificateur_syntaxe* ids) {
  for (auto* c = s_plist_function_insere_arbre; c; c = c->next) c->f(cctx, ids);
}
void functions_registered_delete_arbre(t_cctx* cctx, t_arbreid* node) {
  for (auto* c = s_plist_function_delete_arbre; c; c = c->next) c->f(cctx, node);
}
// The first callback to return 0 vetoes the deletion and the rest are not asked; with no callback
// registered, deletion is allowed.
int functions_registered_candelete_arbre(t_cctx* cctx, t_arbreid* node) {
  for (auto* c = s_plist_function_candelete_arbre; c; c = c->next)
    if (!c->f(cctx, node)) return 0;
  return 1;
}

// ---------------------------------------------------------------- insertion

// The value given is taken over: in the tree, or deleted when it cannot go
// there (the name taken, or memory refused on the way).
t_arbreid* insere_elt_arbre_id(t_cctx* cctx, const char* name, short flag, t_idcommon* value, t_arbreid** root) {
  // The value belongs to this function from the call on, so even a failure to copy the name must
  // delete it before the exception goes on.
  char* n;
  try {
    n = zlk_strdup(name);
  } catch (...) {
    if (value) value->Vdelete();
    throw;
  }
  if (cctx) cctx->setlen_id(strlen(n));
  t_arbreid* node = nullptr;
  try {
    // The object takes n as its name. flag matters only when no value is given: it then picks the
    // row of g_zlk_id_vtable that creates the object.
    if (value)
      value->Vupdatename(n);
    else
      value = g_zlk_id_vtable[flag].create(n, flag);
    if (!value) {
      // refused with its own error (too many variables)
      free(n);
      return nullptr;
    }
    node = zlk_genarbre_insert(value, root);
  } catch (...) {
    // value is still null if create itself threw, and then only n is left to free. Otherwise the
    // name is detached before Vdelete, so that n has a single owner when it is freed below.
    if (value) {
      value->Vupdatename(nullptr);
      value->Vdelete();
    }
    free(n);
    throw;
  }
  if (!node) {
    // The name is taken: the new object goes, the existing one stays.
    value->Vupdatename(nullptr);
    value->Vdelete();
    free(n);
    return nullptr;
  }
  // The callbacks run once the node is in its table, so they can look the new name up; they are
  // not called for a refused or duplicate name.
  t_identificateur_syntaxe ids(node->getName(), node, root);
  functions_registered_insere_arbre(cctx, &ids);
  return node;
}

// Swaps the object held by a node while the node keeps its name and its place in the tree. The
// name string moves from the old object to the new one: it must be detached before Vdelete, and
// nothing may read the node's data between that call and setData. value must not be null.
t_arbreid* init_elt_arbre_id(t_arbreid* node, t_idcommon* value) {
  t_idcommon* old = node->getData();
  char* name = old->getWritableName();
  old->Vupdatename(nullptr);
  old->Vdelete();
  node->setData(value);
  value->Vupdatename(name);
  return node;
}

// Chooses the table for a new name: the innermost frame that owns it, then the private table of
// the file, then the global one. The frame of a running macro is itself tested, but the frames
// beyond it are not reached.
t_arbreid* insere_symbole(t_cctx* cctx, const char* name, short flag, t_idcommon* obj) {
  t_arbreid** root = nullptr;
  for (elt_runpile* p = tree_run_getpile(cctx); p; p = p->previous) {
    if (frame_owns_new(p, name)) {
      root = &p->locals;
      break;
    }
    if (tree_run_getpile_isinmacroexecution(*p)) break;
  }
  if (!root) root = zlk_fileprivate_table(cctx, name);
  if (!root) root = t_cctx::getpGlobalArbreId();
  return insere_elt_arbre_id(cctx, name, flag, obj, root);
}

// Bypasses frames and file-private tables, so the name becomes global even where a frame would own
// it.
t_arbreid* insere_symbole_global(t_cctx* cctx, const char* name, short flag, t_idcommon* obj) {
  return insere_elt_arbre_id(cctx, name, flag, obj, t_cctx::getpGlobalArbreId());
}

// ---------------------------------------------------------------- lookup

namespace {
// The scoped search; global says whether a file-private miss goes on to the
// global table.
t_identificateur_syntaxe scoped_search(t_cctx* cctx, const char* name, bool global) {
  // A node already in a frame wins even if that frame would not take the name as new. Otherwise a
  // frame that owns the name ends the search with a null node and its own table: with x listed
  // private and no local x yet, a global x stays hidden, and the result says where x would be
  // inserted.
  for (elt_runpile* p = tree_run_getpile(cctx); p; p = p->previous) {
    if (t_arbreid* node = zlk_genarbre_find(name, p->locals))
      return t_identificateur_syntaxe(node->getName(), node, &p->locals);
    if (frame_owns_new(p, name)) return t_identificateur_syntaxe(name, nullptr, &p->locals);
    if (tree_run_getpile_isinmacroexecution(*p)) break;
  }
  // A name private to the file normally stops here, found or not, which keeps a global of the same
  // name hidden. Only with global set does a miss fall through to the global table.
  if (t_arbreid** priv = zlk_fileprivate_table(cctx, name)) {
    t_arbreid* node = zlk_genarbre_find(name, *priv);
    if (node || !global) return t_identificateur_syntaxe(node ? node->getName() : name, node, priv);
  }
  t_arbreid** root = t_cctx::getpGlobalArbreId();
  t_arbreid* node = zlk_genarbre_find(name, *root);
  return t_identificateur_syntaxe(node ? node->getName() : name, node, root);
}

// The node of that name in the table when it holds that very object.
t_arbreid* find_object(const t_idcommon* obj, t_arbreid* root) {
  // Compares the object itself and not just its name: another object under the same name counts as
  // a miss, and an object without a name is never found.
  t_arbreid* node = obj->getName() ? zlk_genarbre_find(obj->getName(), root) : nullptr;
  return node && node->getData() == obj ? node : nullptr;
}
}  // namespace

// Returns the table along with the node. On a miss the node is null and the table is the one
// insere_symbole would use, provided the frames and name lists do not change in between.
t_identificateur_syntaxe recherche_id(t_cctx* cctx, const char* name) { return scoped_search(cctx, name, false); }

namespace {
// Where a name was found, for the context and the generation of the tables
// then (zlk_genarbre_generation). The key is the address of the text looked
// up, the text itself kept beside it: a later text at that address is another
// name.
struct t_foundslot {
  // Null marks a slot with nothing remembered, which is also how the zero-initialised slots of a
  // new thread start.
  const char* key;
  uint64_t generation;
  const t_cctx* cctx;
  // Null for a remembered miss; tree is then still the table where the name would go.
  t_arbreid* node;
  t_arbreid** tree;
  // Holds names of up to 23 characters and their terminating zero.
  char text[24];
};
// 6 bits give 64 slots. Two names falling on the same slot simply replace each other.
constexpr unsigned FOUND_BITS = 6;
constexpr size_t FOUND_SLOTS = size_t(1) << FOUND_BITS;
// One table a thread: the slots are written without a lock.
thread_local t_foundslot tl_found[FOUND_SLOTS];

// Fibonacci hashing: the texts of a statement lie at a regular stride apart,
// which the low bits of their addresses would fold onto a few slots.
size_t found_index(const char* name) {
  // Keeps the top 6 bits of the 64-bit product (a shift by 58), so the index runs from 0 to 63 and
  // always fits tl_found.
  return size_t((uint64_t(reinterpret_cast<uintptr_t>(name)) * 0x9E3779B97F4A7C15ull) >> (64 - FOUND_BITS));
}

// The loop stops at the first difference or at the end of a, so the last comparison holds only if
// both texts ended together: "ab" against "abc" compares 0 with 'c' and fails.
bool same_text(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}
}  // namespace

// Same answer as recherche_id by name, kept in a per-thread slot. The slot records no frame, so an
// answer stays right only as long as the generation moves whenever the visible frames, their name
// lists or the tables change; supprime_list_celpar calls zlk_genarbre_changed for that reason.
t_identificateur_syntaxe recherche_id_remembered(t_cctx* cctx, const char* name) {
  // Read before the search, so that comparing it again afterwards shows whether a table changed
  // meanwhile.
  const uint64_t generation = zlk_genarbre_generation();
  t_foundslot& s = tl_found[found_index(name)];
  // The key must be tested before the text: a name of 24 characters or more fills s.text without a
  // terminating zero, and its null key is what keeps same_text from reading past the end.
  if (s.key == name && s.generation == generation && s.cctx == cctx && same_text(s.text, name))
    return t_identificateur_syntaxe(s.node ? s.node->getName() : name, s.node, s.tree);
  const t_identificateur_syntaxe ids = scoped_search(cctx, name, false);
  // the text copied in the pass that measures it: most names are short
  size_t n = 0;
  while (n < sizeof s.text && (s.text[n] = name[n]) != 0) ++n;
  // a text too long for its slot is not remembered, nor an answer found while
  // another thread changed a shared table
  s.key = n < sizeof s.text && zlk_genarbre_generation() == generation ? name : nullptr;
  // These are stored even when the key was set to null; the slot then matches no name until it is
  // written again.
  s.generation = generation;
  s.cctx = cctx;
  s.node = ids.getNode();
  s.tree = ids.getInsertTree();
  return ids;
}

// Unlike recherche_id, goes on to the global table when the file's private table lacks the name.
t_arbreid* recherche_symbole(t_cctx* cctx, const char* name) {
  return scoped_search(cctx, name, true).getNode();
}

t_arbreid* recherche_symbole_global(t_cctx*, const char* name) {
  return zlk_genarbre_find(name, *t_cctx::getpGlobalArbreId());
}

// Searches for this very object, so neither a macro frame nor a frame owning the name stops the
// walk, and a namesake in an inner frame is passed over. On a miss both node and table are null,
// since there is no place to suggest.
t_identificateur_syntaxe recherche_id(t_cctx* cctx, const t_idcommon* obj) {
  const char* name = obj->getName();
  if (name) {
    for (elt_runpile* p = tree_run_getpile(cctx); p; p = p->previous)
      if (t_arbreid* node = find_object(obj, p->locals)) return t_identificateur_syntaxe(node->getName(), node, &p->locals);
    if (t_arbreid** priv = zlk_fileprivate_table(cctx, name))
      if (t_arbreid* node = find_object(obj, *priv)) return t_identificateur_syntaxe(node->getName(), node, priv);
    t_arbreid** root = t_cctx::getpGlobalArbreId();
    if (t_arbreid* node = find_object(obj, *root)) return t_identificateur_syntaxe(node->getName(), node, root);
  }
  return t_identificateur_syntaxe(name, nullptr, nullptr);
}

t_arbreid* recherche_var(t_cctx* cctx, const t_variable* v) {
  t_identificateur_syntaxe ids = recherche_id(cctx, v);
  t_arbreid* node = ids.getNode();
  return node && node->getData()->getFlag() == IDF_VARIABLE ? node : nullptr;
}

// Returns null without raising an error when the name already belongs to something other than a
// variable, whatever create says. With create set, a missing name is inserted where insere_symbole
// decides, and null then means the insertion was refused.
t_variable* adrvar(t_cctx* cctx, const char* name, int create) {
  t_identificateur_syntaxe ids = recherche_id(cctx, name);
  if (t_arbreid* node = ids.getNode())
    return node->getData()->getFlag() == IDF_VARIABLE ? static_cast<t_variable*>(node->getData()) : nullptr;
  if (!create) return nullptr;
  t_arbreid* node = insere_symbole(cctx, name, 2, nullptr);
  return node ? static_cast<t_variable*>(node->getData()) : nullptr;
}

// Files of series name their variables: the series layer looks them up here.

t_serie* adrser(t_cctx* cctx, const char* name, int create) {
  t_identificateur_syntaxe ids = recherche_id(cctx, name);
  if (t_arbreid* node = ids.getNode()) {
    // A name held by another type is error 191 here, where adrvar just returns null.
    if (node->getData()->getFlag() == IDF_SERIE) return static_cast<t_serie*>(node->getData());
    zlk_runerror(cctx, 191, name);
    return nullptr;
  }
  if (!create) return nullptr;
  t_arbreid* node = insere_symbole(cctx, name, 1, nullptr);
  return node ? static_cast<t_serie*>(node->getData()) : nullptr;
}

// ids must hold a node: it is dereferenced without a test. An object of another type gives null.
t_serie* adrser_fromid(const t_identificateur_syntaxe& ids) {
  t_idcommon* o = ids.getNode()->getData();
  return o->getFlag() == IDF_SERIE ? static_cast<t_serie*>(o) : nullptr;
}

// ---------------------------------------------------------------- deletion

void detruit_arbre(t_arbreid* root) { zlk_genarbre_destroy(root); }

namespace {
// When an object answers true to Vdeletevardep, its node is kept and given a fresh t_constante
// under the same name. The tree keeps its shape, so the recursion can go on through left and
// right.
void sweep(t_cctx* cctx, t_arbreid* node, const t_idcommon* obj) {
  if (!node) return;
  if (node->getData()->Vdeletevardep(obj)) init_elt_arbre_id(node, new t_constante(nullptr));
  sweep(cctx, node->left, obj);
  sweep(cctx, node->right, obj);
}
}  // namespace

void deletevardep(t_cctx* cctx, t_arbreid* root, const t_idcommon* obj) { sweep(cctx, root, obj); }

// root must be the table that holds node. Without force, a callback or the homogeneous-variable
// test can refuse and the node stays; with force neither is consulted.
void supprime_elt_arbre_id(t_cctx* cctx, t_arbreid* node, int force, t_arbreid** root) {
  if (!force && !functions_registered_candelete_arbre(cctx, node)) return;
  t_idcommon* obj = node->getData();
  if (obj->Vdependobject()) {
    const bool isvar = obj->getFlag() == IDF_VARIABLE;
    // Tested before any delete callback or sweep runs, so a refusal with error 342 leaves every
    // table as it was.
    if (isvar && !force && cctx->isHomogeneousVariable(static_cast<t_variable*>(obj))) {
      zlk_runerror(cctx, 342, node->getName());
      return;
    }
    // The callbacks need the node and its object whole (fraction_rules_delete reads getData), so
    // they run before the sweep and before the removal.
    functions_registered_delete_arbre(cctx, node);
    // Values in every table may depend on obj, including those in frames a lookup would not reach,
    // so all of them are swept while obj still exists.
    foreacharbre_run_void(cctx, [obj](t_cctx* c, t_arbreid* r) { deletevardep(c, r, obj); });
    if (isvar) {
      auto* v = static_cast<t_variable*>(obj);
      // The variable also leaves the display list; message 44 appears only if it was in that list.
      if (liste* l = cctx->getAffVar(); l && liste_remove_variable(l, v)) zlk_runinfoid(0, 44, l->name ? l->name : "");
    }
  } else {
    functions_registered_delete_arbre(cctx, node);
  }
  zlk_genarbre_delete(root, node);
}

// A name private to the file but absent from its private table deletes nothing, even if a global
// of that name exists, because the lookup stops there.
void supprime_symbolenom(t_cctx* cctx, const char* name, int force) {
  t_identificateur_syntaxe ids = recherche_id(cctx, name);
  if (ids.getNode()) supprime_elt_arbre_id(cctx, ids.getNode(), force, ids.getInsertTree());
}

void supprime_symbole(t_cctx* cctx, const t_idcommon* obj, int force) {
  t_identificateur_syntaxe ids = recherche_id(cctx, obj);
  if (ids.getNode()) supprime_elt_arbre_id(cctx, ids.getNode(), force, ids.getInsertTree());
}

void zlk_delete(t_cctx* cctx, const char* name) { supprime_symbolenom(cctx, name, 1); }

// Deletes the root node again and again until the table is empty. The forced deletion is
// essential: a refusal would leave the same root in place and the loop would not end.
void supprime_symbolearbre_id(t_cctx* cctx, t_arbreid** root) {
  while (*root) supprime_elt_arbre_id(cctx, *root, 1, root);
}

// Deletes from root the nodes the list names, skipping names without a node, then frees the list
// and nulls the caller's pointer. The names are still read during the loop, so the list must go
// last.
void supprime_list_celpar(t_cctx* cctx, cellule_parametre*& names, t_arbreid** root) {
  if (!names) return;
  for (cellule_parametre* c = names; c; c = c->next)
    if (t_arbreid* node = zlk_genarbre_find(c->name, *root)) supprime_elt_arbre_id(cctx, node, 1, root);
  macro_detruit_parametre(names);
  names = nullptr;
  zlk_genarbre_changed();  // the frame owns those names no more
}

// Appends at the tail, so supprime_list_elt_arbre_id deletes in the order of the additions. The
// head returned must be kept by the caller: it is new when list was null.
list_arbre_id* list_arbre_id_add(t_arbreid* node, list_arbre_id* list) {
  auto* c = static_cast<list_arbre_id*>(zlk_malloc(sizeof(list_arbre_id)));
  c->node = node;
  c->next = nullptr;
  if (!list) return c;
  list_arbre_id* last = list;
  while (last->next) last = last->next;
  last->next = c;
  return list;
}

// Frees the cells only; the nodes belong to their tables.
void list_arbre_id_delete(list_arbre_id* list) {
  while (list) {
    list_arbre_id* n = list->next;
    free(list);
    list = n;
  }
}

bool list_arbre_id_find(const t_arbreid* node, const list_arbre_id* list) {
  for (; list; list = list->next)
    if (list->node == node) return true;
  return false;
}

void supprime_list_elt_arbre_id(t_cctx* cctx, list_arbre_id* list) {
  // Duplicates are looked for over the whole list before anything is deleted. For a, b, a the
  // first cell finds a again further on, so error 527 is raised and all three cells are left
  // untouched.
  for (const list_arbre_id* c = list; c; c = c->next) {
    if (c->node && list_arbre_id_find(c->node, c->next)) {
      zlk_runerror(cctx, 527, c->node->getName());
      return;
    }
  }
  for (list_arbre_id* c = list; c; c = c->next) {
    if (!c->node) continue;
    // The list gives nodes without their tables, so the table is found again by name: frames from
    // the innermost out, then the file's private table, then the global one. Macro frames do not
    // stop this walk.
    const char* name = c->node->getName();
    t_arbreid* found = nullptr;
    t_arbreid** root = nullptr;
    for (elt_runpile* p = tree_run_getpile(cctx); p && !found; p = p->previous) {
      if (t_arbreid* n = zlk_genarbre_find(name, p->locals)) {
        found = n;
        root = &p->locals;
        if (n == c->node) break;
      }
    }
    if (!found) {
      if (t_arbreid** priv = zlk_fileprivate_table(cctx, name)) {
        found = zlk_genarbre_find(name, *priv);
        root = priv;
      }
      if (!found) {
        root = t_cctx::getpGlobalArbreId();
        found = zlk_genarbre_find(name, *root);
      }
    }
    // Deletes only if the first node found under the name is the listed one; a node shadowed by a
    // namesake stays. Deletion is unforced, so it may also be refused.
    if (found == c->node) supprime_elt_arbre_id(cctx, found, 0, root);
    // The node may be gone by now, so the cell drops its pointer in every case. The cells
    // themselves remain for the caller to free.
    c->node = nullptr;
  }
}

// ---------------------------------------------------------------- file-private tables

t_arbreid** zlk_fileprivate_table(t_cctx* cctx, const char* name) {
  // Null means the name is not private to the current file, and callers then go on to the global
  // table.
  t_privatefileid* r = zlk_fileprivateid_locate(cctx, name);
  return r ? r->getpPrivId() : nullptr;
}

void zlk_fileprivate_foreach(t_cctx* cctx, const std::function<void(t_arbreid**)>& fn) {
  // A null context, or one without file-private tables, makes no call.
  if (t_list_privatefileid* list = cctx ? cctx->getPrivateFileId() : nullptr)
    list->forall([&fn](t_privatefileid* r) { fn(r->getpPrivId()); });
}

// ---------------------------------------------------------------- walks

void foreacharbre_run_void(t_cctx* cctx, const std::function<void(t_cctx*, t_arbreid*)>& f) {
  // f receives the global and file-private roots even when they are null, so it must accept an
  // empty tree, as sweep does; frames without locals are skipped. All frames are visited, past
  // macro boundaries too.
  f(cctx, *t_cctx::getpGlobalArbreId());
  zlk_fileprivate_foreach(cctx, [&](t_arbreid** root) { f(cctx, *root); });
  for (elt_runpile* p = tree_run_getpile(cctx); p; p = p->previous)
    if (p->locals) f(cctx, p->locals);
}

void foreacharbre_run(t_cctx* cctx, const std::function<void(t_idcommon*)>& f) {
  auto visit = [&f](t_idcommon* id) { f(id); };
  zlk_genarbre_forall(*t_cctx::getpGlobalArbreId(), visit);
  zlk_fileprivate_foreach(cctx, [&](t_arbreid** root) {
    if (*root) zlk_genarbre_forall(*root, visit);
  });
  for (elt_runpile* p = tree_run_getpile(cctx); p; p = p->previous)
    if (p->locals) zlk_genarbre_forall(p->locals, visit);
}

// Visits the left subtree, the node, then the right subtree; the recursion goes as deep as the
// tree is high.
void foreacharbre_id_run_void(t_arbreid* root, void (*fn)(t_idcommon*, void*), void* data) {
  if (!root) return;
  foreacharbre_id_run_void(root->left, fn, data);
  fn(root->getData(), data);
  foreacharbre_id_run_void(root->right, fn, data);
}

void zlk_arbreid_chgodval(t_cctx* cctx, const t_ordre* order) {
  foreacharbre_run(cctx, [order](t_idcommon* id) { id->Vchgodval(order); });
}

void zlk_bilan(t_cctx* cctx, t_arbreid* root) {
  t_render* r = zlk_cctx_getrender(cctx, g_stdout);
  foreacharbre_id_run_void(
      root,
      [](t_idcommon* id, void* data) {
        // The lambda must capture nothing to convert to the plain function pointer expected, so
        // the renderer comes through data.
        auto* r = static_cast<t_render*>(data);
        r->Vname(id->getName() ? id->getName() : "");
        r->Vformat("\t");
        r->Vname(id->Vgettypename());
        r->Vline_break();
      },
      r);
}

void zlk_statall(t_cctx* cctx) {
  fputs(zlk_getmsginfo(142), g_stdout);
  const int ntypes = zlk_id_vtable_count();
  // Walks all the tables once per type, which groups the identifiers by type; gathering them first
  // means a heading is printed only if at least one exists.
  for (int flag = 0; flag < ntypes; ++flag) {
    const t_id_vtable& row = g_zlk_id_vtable[flag];
    if (row.stat_heading == 0) continue;
    std::vector<t_idcommon*> ids;
    foreacharbre_run(cctx, [&](t_idcommon* id) {
      if (id->getFlag() == flag) ids.push_back(id);
    });
    if (ids.empty()) continue;
    fputs(zlk_getmsginfoid(row.stat_catalogue, row.stat_heading), g_stdout);
    for (t_idcommon* id : ids) id->Vstatall(cctx, g_stdout);
    fputc('\n', g_stdout);
  }
}

// ---------------------------------------------------------------- values held by names

short flag_id(int kind) { return coef_kindrec(kind).idflag; }

coef valeur_id(t_cctx* cctx, t_arbreid* node) {
  // The update may answer with another object, so the node is set to whatever comes back before
  // its coefficient is read. The object must be a t_idcoef: its flag is not tested here.
  t_idcommon* o = node->getData()->Vupdatevalue(cctx, false);
  node->setData(o);
  return static_cast<t_idcoef*>(o)->getcoef();
}

coef valeur_idcopy(t_cctx* cctx, t_arbreid* node) {
  t_idcommon* tmp = node->getData()->Vgetandcopyvalue(cctx);
  if (!tmp) return coef_zero();
  coef c = coef_zero();
  // The coefficient is moved out of the temporary object so that it survives the Vdelete below.
  // Types other than series and constant give zero.
  if (tmp->getFlag() == IDF_SERIE || tmp->getFlag() == IDF_CONSTANTE) c = static_cast<t_idcoef*>(tmp)->movecoef();
  tmp->Vdelete();
  return c;
}

// An empty element or an unsupported type gives zero. A variable gives a copy converted to the
// current number mode, while a series or constant is updated first and its own coefficient
// returned.
coef valeur_id_tab(t_cctx* cctx, list_elt_tab* elt) {
  t_idcommon* o = elt->getData();
  if (!o) return coef_zero();
  switch (o->getFlag()) {
    case IDF_VARIABLE: {
      coef c = copycoef(static_cast<t_variable*>(o)->getcoef());
      modenum_convert(cctx, &c);
      return c;
    }
    case IDF_SERIE:
    case IDF_CONSTANTE: {
      t_idcommon* u = o->Vupdatevalue(cctx, false);
      if (u != o) {
        // The element must follow when the update hands back another object, otherwise it would go
        // on pointing at the earlier one.
        elt->data = u;
        o = u;
      }
      return static_cast<t_idcoef*>(o)->getcoef();
    }
    default: return coef_zero();
  }
}

// Every value returned is a copy, so the element and its object are not changed; unlike
// valeur_id_tab, no Vupdatevalue is made.
coef valeur_id_tabcopy(t_cctx* cctx, list_elt_tab* elt) {
  t_idcommon* o = elt->getData();
  if (!o) return coef_zero();
  switch (o->getFlag()) {
    case IDF_SERIE:
    case IDF_CONSTANTE: {
      coef c = copycoef(static_cast<t_idcoef*>(o)->getcoef());
      modenum_convert(cctx, &c);
      // A series is put back in order after the mode conversion; a constant needs no such step.
      return o->getFlag() == IDF_SERIE ? ordoncoef(c) : c;
    }
    case IDF_VARIABLE: {
      coef c = copycoef(static_cast<t_variable*>(o)->getcoef());
      modenum_convert(cctx, &c);
      return c;
    }
    default: return coef_zero();
  }
}

// ---------------------------------------------------------------- declarable types

namespace {
// A type name and the declaration forms it allows, one flag for each combination of array and
// sized, as zlk_declaretype_allows reads them.
struct stdeclaretype {
  int32_t flag;
  // Only the pointer is kept, so the text must outlive the entry.
  const char* name;
  bool sized;
  bool arraysized;
  bool array;
  bool plain;
  bool userdefined;
};
// Built on first use, so types can be registered during static initialisation whatever the order
// of the source files.
std::vector<stdeclaretype>& s_typeavailable() {
  static std::vector<stdeclaretype> v;
  return v;
}
}  // namespace

int zlk_register_declaretype(int flag, const char* name, bool plain, bool array, bool sized, bool arraysized,
                             bool userdefined) {
  // The fields are not in the order of the parameters, and five bools in a row would be swapped
  // without a compile error: keep this list in step with stdeclaretype. A name registered twice
  // gets two entries, and lookups use the first.
  s_typeavailable().push_back(stdeclaretype{flag, name, sized, arraysized, array, plain, userdefined});
  return 1;
}

bool zlk_declaretype_find(t_cctx*, const char* name) {
  for (const stdeclaretype& t : s_typeavailable())
    if (strcmp(t.name, name) == 0) return true;
  return false;
}

namespace {
bool declaretype_known(const char* name) { return zlk_declaretype_find(nullptr, name); }
// The scanner tells declared type names from other names through this lookup.
}  // namespace

int zlk_declaretype_getflag(t_cctx*, const char* name) {
  for (const stdeclaretype& t : s_typeavailable())
    if (strcmp(t.name, name) == 0) return t.flag;
  // INT_MIN marks an unknown name, which leaves 0 and small negative values usable as flags.
  return INT_MIN;
}

bool zlk_declaretype_allows(t_cctx*, const char* name, bool array, bool sized) {
  // For example, array true with sized false reads t.array, and both true reads t.arraysized. An
  // unknown name allows nothing.
  for (const stdeclaretype& t : s_typeavailable())
    if (strcmp(t.name, name) == 0) return array ? (sized ? t.arraysized : t.array) : (sized ? t.sized : t.plain);
  return false;
}

// Removes the first entry of that name only, and returns 1 even when there was none.
int zlk_declaretype_remove(t_cctx*, const char* name) {
  auto& v = s_typeavailable();
  for (size_t k = 0; k < v.size(); ++k) {
    if (strcmp(v[k].name, name) == 0) {
      v.erase(v.begin() + k);
      break;
    }
  }
  return 1;
}

// Gives the number of entries zlk_declaretype_completion_fill will write for the same prefix, so
// the caller can size its arrays. A length of 0 matches every type.
int zlk_declaretype_completion_match(const char* prefix, int length) {
  int n = 0;
  for (const stdeclaretype& t : s_typeavailable()) n += strncmp(t.name, prefix, size_t(length)) == 0;
  return n;
}

namespace {
void completion_types(t_cctx*, const char* prefix, int len, t_completion_list& l) {
  for (const stdeclaretype& t : s_typeavailable())
    if (strncmp(t.name, prefix, size_t(len)) == 0) l.add(t.name, t.name);
}

}  // namespace

// names and displays must each have room for all the matches, as no bound is checked. Both receive
// the registered pointer itself, which stays owned by whoever registered the type.
int zlk_declaretype_completion_fill(const char* prefix, int length, const char** names, const char** displays) {
  int n = 0;
  for (const stdeclaretype& t : s_typeavailable()) {
    if (strncmp(t.name, prefix, size_t(length)) != 0) continue;
    names[n] = displays[n] = t.name;
    ++n;
  }
  return n;
}

// Cuts the list at the first user-defined entry and drops all that follows, user-defined or not:
// built-in A, user B, built-in C leaves only A. Types meant to survive a reset must therefore be
// registered before any user-defined one.
void zlk_declaretype_reset(t_cctx*) {
  auto& v = s_typeavailable();
  for (size_t k = 0; k < v.size(); ++k) {
    if (v[k].userdefined) {
      v.resize(k);
      return;
    }
  }
}

namespace {
// The object model's way into the identifier tables.
const t_zlk_idtables s_idtables = {
    insere_symbole,
    adrvar,
    insere_elt_arbre_id,
    init_elt_arbre_id,
    static_cast<t_identificateur_syntaxe (*)(t_cctx*, const char*)>(recherche_id),
    foreacharbre_run_void,
};

}  // namespace

namespace {
// The fraction rules of a deleted variable go with it.
void fraction_rules_delete(t_cctx*, t_arbreid* node) {
  if (const t_idcommon* id = node->getData()) cdiv_simplifydeletevar(id);
}
// The values a fraction variable rewrites: every identifier visible to ctx.
void fraction_idwalk(t_cctx* ctx, void (*fn)(t_idcommon*, void*), void* data) {
  foreacharbre_run(ctx, [&](t_idcommon* id) { fn(id, data); });
}
}  // namespace

// Hands the tables' functions to the layers that reach them through hooks. Meant to run once: a
// second call would add fraction_rules_delete to the delete callbacks again.
void arbreid_register() {
  zlk_register_variable_byname(adrvar);
  add_functions_registered_delete_arbre(fraction_rules_delete);
  zlk_fraction_setidwalk(fraction_idwalk);
  zlk_keyword_settypelookup(declaretype_known);
  zlk_completion_setsource(ZLK_COMPLETION_TYPES, completion_types);
  zlk_idtables_register(&s_idtables);
}
