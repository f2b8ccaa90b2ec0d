// Until the interpreter brings its run piles and file-private tables, the
// global table is the only identifier table.
#include "runtime/zlk_placeholder.h"
#include "language/arbreid.h"
#include <cstdlib>
#include <cstring>
#include "coef/coefvtable.h"
#include "runtime/cctx.h"
#include "runtime/id_vtable.h"
#include "runtime/variable.h"
#include "runtime/zlk_error.h"

// The name goes onto value before the insertion, since the tree receives no separate key. A null
// cctx only skips the recording of the name's length.
ZLK_PLACEHOLDER t_arbreid* insere_elt_arbre_id(t_cctx* cctx, const char* name, short, t_idcommon* value, t_arbreid** root) {
  char* n = strdup(name);
  if (!n) zlk_fatalerror(436, (long long)strlen(name) + 1, "SYSCHECKMALLOC");
  if (cctx) cctx->setlen_id(strlen(n));
  value->setName(n);
  t_arbreid* node = zlk_genarbre_insert(value, root);
  // A duplicate name consumes value as well, so after a null return the caller must not touch it.
  if (!node) value->destroy();
  return node;
}

ZLK_PLACEHOLDER t_arbreid* init_elt_arbre_id(t_arbreid* node, t_idcommon* value) {
  t_idcommon* old = node->getData();
  char* name = old->getWritableName();
  // The name buffer is moved, not copied: detaching it first keeps it out of the old object's
  // deletion. The name stays the same, so the node keeps its place in the tree.
  old->setName(nullptr);
  old->Vdelete();
  node->setData(value);
  value->setName(name);
  return node;
}

ZLK_PLACEHOLDER t_identificateur_syntaxe recherche_id(t_cctx*, const char* name) {
  t_arbreid** root = t_cctx::getGlobalArbreId();
  t_arbreid* node = zlk_genarbre_find(name, *root);
  return t_identificateur_syntaxe(node ? node->getName() : name, node, root);
}

ZLK_PLACEHOLDER void foreacharbre_run_void(t_cctx* cctx, const std::function<void(t_cctx*, t_arbreid*)>& f) {
  f(cctx, *t_cctx::getGlobalArbreId());
}

ZLK_PLACEHOLDER t_arbreid* insere_symbole(t_cctx* cctx, const char* name, short flag, t_idcommon* obj) {
  t_arbreid** root = t_cctx::getGlobalArbreId();
  // Testing before the insertion leaves a caller's obj untouched on a duplicate;
  // insere_elt_arbre_id would destroy it.
  if (zlk_genarbre_find(name, *root)) return nullptr;
  if (!obj) obj = g_zlk_id_vtable[flag].create(nullptr, flag);
  return insere_elt_arbre_id(cctx, name, flag, obj, root);
}

ZLK_PLACEHOLDER t_variable* adrvar(t_cctx* cctx, const char* name, int create) {
  t_arbreid* node = zlk_genarbre_find(name, *t_cctx::getGlobalArbreId());
  // Flag 2 marks a variable, as in the insertion below. An existing name of another type gives
  // null even when create is set.
  if (node) return node->getData()->getFlag() == 2 ? static_cast<t_variable*>(node->getData()) : nullptr;
  if (!create) return nullptr;
  node = insere_symbole(cctx, name, 2, nullptr);
  return node ? static_cast<t_variable*>(node->getData()) : nullptr;
}

// The cast keeps the index within 0 to 255: a kind of -1 reads entry 255.
ZLK_PLACEHOLDER short flag_id(int kind) { return g_zlk_coef_vtable[(unsigned char)kind].idflag; }
