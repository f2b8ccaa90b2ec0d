// The per-file records of private names and the lookup of the running file's record.
#include "language/interp/privatefileid.h"
#include <cstdlib>
#include <cstring>
#include "language/interp/macro_parametre.h"
#include "language/interp/runpile.h"
#include "language/frontend/treesharedcode.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"

namespace {

// Each cell is unlinked from names and pushed on the front of into, so new names end up in reverse
// order: moving a, b onto c gives b, a, c. Since into is searched afresh for each cell, a name
// given twice in the same list is dropped too.
void prepend_unique(cellule_parametre*& into, cellule_parametre*& names) {
  while (cellule_parametre* c = names) {
    names = c->next;
    if (nom_in_parametre(c->name, into)) {
      free(c->name);
      free(c);
      continue;
    }
    c->next = into;
    into = c;
  }
}

}  // namespace

// The record takes over filename and the cells. The destructor hands filename to free, so it must
// be an allocated copy, as the zlk_strdup ones below are.
t_privatefileid::t_privatefileid(char* filename, cellule_parametre* names, bool isprivate)
    : m_filename(filename) {
  (isprivate ? m_privnames : m_publicnames) = names;
}

t_privatefileid::~t_privatefileid() {
  free(m_filename);
  zlk_genarbre_destroy(m_privid);
  macro_detruit_parametre(m_privnames);
  macro_detruit_parametre(m_publicnames);
}

void t_privatefileid::append_private(cellule_parametre*& names) { prepend_unique(m_privnames, names); }
void t_privatefileid::append_public(cellule_parametre*& names) { prepend_unique(m_publicnames, names); }

bool t_privatefileid::isprivatename(const char* name) const {
  // In an all-private file the public names are the exceptions; otherwise only the private list
  // counts.
  if (m_allprivate) return !nom_in_parametre(name, m_publicnames);
  return nom_in_parametre(name, m_privnames) != nullptr;
}

t_list_privatefileid::~t_list_privatefileid() {
  for (t_privatefileid* r : m_records) delete r;
}

t_privatefileid* t_list_privatefileid::find(const char* filename) const {
  if (!filename) return nullptr;
  for (t_privatefileid* r : m_records)
    if (strcmp(r->getFilename(), filename) == 0) return r;
  return nullptr;
}

t_privatefileid* t_list_privatefileid::add_private(const char* filename, cellule_parametre*& names) {
  // The names go through append_private instead of the constructor so that repeats within the list
  // are dropped. Placed at the front, this record hides an older one of the same file from find.
  auto* r = new t_privatefileid(zlk_strdup(filename), nullptr, true);
  r->append_private(names);
  m_records.insert(m_records.begin(), r);
  return r;
}

t_privatefileid* t_list_privatefileid::add_public(const char* filename, cellule_parametre*& names) {
  auto* r = new t_privatefileid(zlk_strdup(filename), nullptr, false);
  r->append_public(names);
  m_records.insert(m_records.begin(), r);
  return r;
}

t_privatefileid* t_list_privatefileid::set_allprivate(const char* filename) {
  auto* r = new t_privatefileid(zlk_strdup(filename), nullptr, true);
  r->set_allprivate();
  m_records.insert(m_records.begin(), r);
  return r;
}

int t_list_privatefileid::is_allprivate(const char* filename) const {
  const t_privatefileid* r = find(filename);
  return r && r->is_allprivate() ? 1 : 0;
}

t_privatefileid* zlk_fileprivateid_locate(t_cctx* cctx, const char* name) {
  t_list_privatefileid* list = cctx ? cctx->getPrivateFileId() : nullptr;
  if (!list) return nullptr;
  const char* file = nullptr;
  const elt_runpile* p = *cctx->getRunPile();
  // Loop and other frames are passed over until a script file or a procedure settles the file. The
  // walk ends there even when that gives no file, so a procedure typed in at the console does not
  // see the private names of the script that calls it.
  for (; p; p = p->previous) {
    if (p->kind == erunpile_file) {
      file = p->name;
      break;
    }
    // A procedure belongs to the file whose text defined it (none when typed in).
    if (tree_run_getpile_isinmacroexecution(*p)) {
      file = p->code ? p->code->name : nullptr;
      break;
    }
  }
  t_privatefileid* r = list->find(file);
  return r && r->isprivatename(name) ? r : nullptr;
}

t_list_privatefileid* zlk_fileprivateid_list(t_cctx* cctx) {
  if (!cctx->getPrivateFileId()) {
    cctx->setPrivateFileId(new t_list_privatefileid);
    zlk_genarbre_changed();  // where a private name is found
  }
  return cctx->getPrivateFileId();
}

void zlk_fileprivateid_reset(t_cctx* cctx) {
  // The records go with their identifier tables, so record pointers obtained earlier must not be
  // used after this.
  delete cctx->getPrivateFileId();
  cctx->setPrivateFileId(nullptr);
  zlk_genarbre_changed();
}
