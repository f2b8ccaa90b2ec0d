// Placeholder execution frames until the interpreter lands: the context holds its
// innermost frame. Delete this file with the interpreter's own.
#include "language/runpile.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/cctx.h"
#include "runtime/zlk_path.h"

elt_runpile* tree_run_getpile(t_cctx* cctx) { return cctx ? *cctx->getRunPile() : nullptr; }

elt_runpile* tree_run_setpile(t_cctx* cctx, erunpile kind, const char* name, treesharedcode* code,
                              t_genarbre<t_idcommon*>*) {
  // The frame keeps the name and code pointers without copying them, so both must outlive it.
  // Unlike tree_run_getpile, this needs a non-null context.
  auto* p = new elt_runpile{name, code, tree_run_getpile(cctx), t_tree_loc{}, kind, 0};
  *cctx->getRunPile() = p;
  return p;
}

// The frame must be the innermost one: the chain restarts at its predecessor, so any frame pushed
// after it would be lost.
void tree_run_removepile(t_cctx* cctx, elt_runpile* pile) {
  *cctx->getRunPile() = pile->previous;
  delete pile;
}

void tree_run_setpile_entertry(elt_runpile* pile) { ++pile->trydepth; }
void tree_run_setpile_exittry(elt_runpile* pile) { --pile->trydepth; }

// Enclosing frames count too, so a procedure called inside a "try" is seen as protected.
bool tree_run_getpile_isintrystatement(const elt_runpile* pile) {
  for (; pile; pile = pile->previous)
    if (pile->trydepth != 0) return true;
  return false;
}

char* buildname_elttab(const char* arrayname, const list_elt_tab*) {
  return strdup(arrayname ? arrayname : "");
}

char* zlk_run_getcurrentfilename(const t_tree_loc* loc) {
  // A single -1 among the four positions marks the location as not set.
  if (!loc || loc->tl_first_line == -1 || loc->tl_first_offset == -1 || loc->tl_last_line == -1 ||
      loc->tl_last_offset == -1)
    return nullptr;
  // Takes the nearest enclosing file frame of the calling thread's context, passing over
  // procedures and loops.
  const elt_runpile* p = tree_run_getpile(t_cctx::getLocalCctx());
  while (p && p->kind != erunpile_file) p = p->previous;
  if (!p || !p->name || !*p->name) return nullptr;
  if (zlk_IsAbsolutePath(p->name)) return strdup(p->name);
  char cwd[ZLK_PATH_BUFSIZE + 1];
  zlk_pwd(cwd);
  return strdup((std::string(cwd) + p->name).c_str());
}
