// Script procedures published as OpenMath symbols.
#include "scscp/om_procmap.h"
#include <cstdlib>
#include <cstring>
#include "language/frontend/treeabs.h"
#include "language/frontend/treegrammar_build.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "runtime/containers/containers.h"
#include "treeabs_kinds.h"

namespace {

// Entries are never removed.
t_genarbre<t_scscpexportfunc*>* s_table = nullptr;

// Joins dictionary and symbol with a $ into a new key that the caller owns: "arith1" and "plus"
// give "arith1$plus", and two empty texts give "$", the key of the generic evaluator.
char* make_key(const char* cd, const char* symbol) {
  const size_t a = strlen(cd), b = strlen(symbol);
  if (a > SIZE_MAX / 2 - 2 || b > SIZE_MAX / 2 - 2) zlk_fatalerror(375, (long long)-1);
  char* key = static_cast<char*>(zlk_malloc(a + b + 2, "SYSCHECKMALLOCSIZE"));
  memcpy(key, cd, a);
  key[a] = '$';
  memcpy(key + a + 1, symbol, b + 1);
  return key;
}

// Element 0: the procedure; element i: how argument i passes.
using t_kinds = t_vector<char*>;

// Index 0 holds the procedure's name, so argument numbers start at 1 and index the vector
// directly. With address and value given, argument 1 passes by reference, 2 by value, and 3, past
// the end, by value too.
bool by_address(const t_kinds* kinds, uint64_t i) {
  return i < kinds->size() && strcmp((*kinds)[i], "address") == 0;
}

treeabs* zlk_omlcds_map_macroexported(void* data, lparaabs* args) {
  const t_kinds* kinds = static_cast<const t_kinds*>(data);
  treeabs* list = nullptr;
  const int count = lpara_getcount(args);
  for (int i = 1; i <= count; ++i) {
    treeabs* item = lpara_gettree(args, i);
    // The tree moves into the call being built; its slot is cleared so that deleting the list
    // below leaves it alone.
    lpara_settree(args, i, nullptr);
    treeabs* element;
    if (by_address(kinds, uint64_t(i))) {
      // a string names the identifier passed
      if (item && item->kind == et_texte) item->kind = et_symbole;
      if (item && (item->kind == et_symbole || item->kind == et_symboleval)) item = tree_operandeadr_new(item);
      element = glnode(kNoLoc, et_liste_macro_passage_adr_elt, t_gitem(gnode(kNoLoc, et_check_id_syntaxe, t_gitem(item))));
    } else {
      element = glnode(kNoLoc, et_liste_macro_passage_val_elt, t_gitem(item));
    }
    list = gappend(kNoLoc, et_macroarg_vector, list, element);
  }
  lpara_delete(args);
  treeabs* name = gnode(kNoLoc, et_check_macro_existant, gi_textcopy((*kinds)[0]));
  return gnode(kNoLoc, et_macro_execute, t_gitem(name), t_gitem(list));
}

// Every mapped symbol: its operands as trees, then the table's call.
treeabs* t_ptreeabs_readernn(const char* cd, const char* symbol, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor,
                             t_scscperror& error, void*) {
  lparaabs* list = nullptr;
  bool end = false;
  while (!end && !error.HaveError()) {
    treeabs* t = scscpargs_ReadOmobjs<treeabs*>(stream, cursor, end, error, nullptr, nullptr);
    if (t) list = lpara_addtree(list, t);
  }
  // The list becomes the generating function's. After a reading error the call is still built from
  // the operands read so far, but error stays set, and t_scscpargs::Read deletes a tree that comes
  // with an error.
  if (const t_scscpexportfunc* f = t_scscpexportfunc::FindFunction(cd, symbol)) return f->RunGenFunction(list);
  lpara_delete(list);
  const char* at = SCSCP_xmlnode_getname(cursor);
  error.SetError(506, at ? at : "", "OpenMath");
  return nullptr;
}

treeabs* scscpexportedeval(void*, lparaabs* args) { return zlk_scscp_firsttree(args); }

// The registries keep the name pointers they are given: names of mappings are
// kept here, one copy of each text for the rest of the process.
const char* intern(const char* text) {
  // The vector is made on first use and never deleted, so the pointers handed out stay valid to
  // the end of the process. Mapping two symbols of one dictionary stores the dictionary's name
  // once.
  static t_vector<char*>* s_names = new t_vector<char*>(0);
  for (uint64_t i = 0; i < s_names->size(); ++i)
    if (strcmp((*s_names)[i], text) == 0) return (*s_names)[i];
  s_names->increasesize(s_names->size() + 1);
  return (*s_names)[s_names->size() - 1] = zlk_strdup(text);
}

void free_kinds(t_kinds* v) {
  for (uint64_t i = 0; i < v->size(); ++i) free((*v)[i]);
  delete v;
}

}  // namespace

// m_data is left alone: after a refused registration it is still the caller's, and
// zlk_omlcds_map_macrov relies on this when it frees the kinds.
void t_scscpexportfunc::destroy() {
  free(m_name);
  delete this;
}

bool t_scscpexportfunc::RegisterFunction(const char* cd, const char* symbol, t_scscpexportfn function, void* data,
                                         int flag) {
  auto* f = new t_scscpexportfunc(make_key(cd, symbol), function, data, flag);
  if (zlk_genarbre_find(f->getName(), s_table)) {
    f->destroy();
    return false;
  }
  zlk_genarbre_insert(f, &s_table);
  return true;
}

t_scscpexportfunc* t_scscpexportfunc::FindFunction(const char* cd, const char* symbol) {
  if (!cd || !symbol) return nullptr;
  char* key = make_key(cd, symbol);
  t_genarbre<t_scscpexportfunc*>* n = zlk_genarbre_find(key, s_table);
  free(key);
  return n ? n->getData() : nullptr;
}

// Takes the tree out of its slot before the list is deleted, so the tree outlives it. Trees after
// the first go with the list; an empty list, or a first item that is no tree, gives null.
treeabs* zlk_scscp_firsttree(lparaabs* args) {
  treeabs* first = nullptr;
  if (args && args->item && args->item->tag == ep_tree) {
    first = args->item->u.tree;
    args->item->u.tree = nullptr;
  }
  lpara_delete(args);
  return first;
}

void zlk_scscpregisterfunction() { t_scscpexportfunc::RegisterFunction("", "", scscpexportedeval, nullptr, 0); }

void zlk_omlcds_map_macrov(const char* procedure, const char* cd, const char* symbol, va_list kinds) {
  // the names live for the rest of the process: the registries keep the pointers
  auto* v = new t_kinds(1);
  (*v)[0] = zlk_strdup(procedure);
  // The loop ends only at a null pointer, so the argument list must finish with one even when no
  // kind is given.
  for (const char* k = va_arg(kinds, const char*); k; k = va_arg(kinds, const char*)) {
    v->increasesize(v->size() + 1);
    (*v)[v->size() - 1] = zlk_strdup(k);
  }
  t_omlcds<treeabs*>::RegisterCD(cd);
  // a second mapping of the symbol leaves the first in force
  if (!t_scscpexportfunc::RegisterFunction(cd, symbol, zlk_omlcds_map_macroexported, v, 0)) free_kinds(v);
  // A reader already there, such as the built-in one for arith1 plus, is removed first, since a
  // name that is present refuses a second registration. From then on the symbol calls the
  // procedure.
  t_omlcds<treeabs*>::DeleteSymbolCD(cd, symbol);
  if (!t_omlcds<treeabs*>::RegisterSymbolCD(cd, symbol, t_ptreeabs_readernn, 1))
    zlk_iceerror(1000, "zlk_omlcds_map_macrov", "RegisterSymbolCD");
}

extern "C" void zlk_omlcds_map_macro(const char* procedure, const char* cd, const char* symbol, ...) {
  if (!procedure || !cd || !symbol) return;
  va_list kinds;
  va_start(kinds, symbol);
  zlk_omlcds_map_macrov(procedure, intern(cd), intern(symbol), kinds);
  va_end(kinds);
}
