// File-name arguments resolved against the search path, and the include statement.
#include "language/interp/tree_include.h"
#include "language/interp/parse_entry.h"
#include "language/interp/runpile.h"
#include "language/interp/tree_run.h"
#include "language/frontend/treeabs.h"
#include "runtime/objects/objects.h"
#include "runtime/files/files.h"
#include "runtime/errors/errors.h"

namespace {

// With fileio set, an open-file value is taken as it is too.
void file_name_run_an(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const char* directory, bool fileio) {
  // Each pass either settles the slot and returns, or converts the value to an object and tests it
  // again, so a value of another kind takes at least two passes.
  for (;;) {
    if (*tag == kr_id_elt_tab_nom) {
      // The name is read from the element, so the file name must be built before the element is
      // deleted.
      t_filename* f = t_filename::buildfrom(directory, value->elt->getSyntax().getName());
      delete value->elt;
      *tag = kr_opaque;
      value->obj = f;
      return;
    }
    if (*tag == kr_opaque || *tag == kr_nd_opaque) {
      t_idcommon* obj = value->obj;
      // The slot is left untouched here, so its tag may still be kr_nd_opaque and callers must
      // accept both tags.
      if (t_filename::issametype(obj) || (fileio && t_fileio::issametype(obj))) return;
      if (t_chaine::issametype(obj)) {
        t_filename* f = t_filename::buildfrom(directory, static_cast<const t_chaine*>(obj));
        // Releases the string only once the file name has been built from it.
        tree_run_ncleanres(tag, value, 1);
        *tag = kr_opaque;
        value->obj = f;
        return;
      }
      tree_run_ncleanres(tag, value, 1);
      zlk_runerror(cctx, 2);
      return;
    }
    if (!tree_default2opaque_run(cctx, tag, value) || zlk_errorflag()) {
      // An error already raised by the conversion is kept; error 2 is raised only when it failed
      // silently.
      if (!zlk_errorflag()) zlk_runerror(cctx, 2);
      tree_run_ncleanres(tag, value, 1);
      return;
    }
  }
}

}  // namespace

void tree_file_name_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  file_name_run_an(cctx, tag, value, cctx->getPath(), false);
}

void tree_file_io_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  file_name_run_an(cctx, tag, value, cctx->getPath(), true);
}

void tree_file_name_nopath_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  file_name_run_an(cctx, tag, value, nullptr, false);
}

void tree_include_int(t_cctx* cctx, int i, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  lpara_int(cctx, i, node->children);
  if (cctx->getStopLoop() || zlk_errorflag()) return;
  tree_getedparam_int(cctx, i, tag, value);
  if (!((*tag == kr_opaque || *tag == kr_nd_opaque) && t_filename::issametype(value->obj))) {
    tree_file_name_run(cctx, tag, value);
    // The failing branches of the call have already released the slot, so nothing is freed here.
    if (zlk_errorflag()) return;
  }
  zlk_include(cctx, static_cast<const t_filename*>(value->obj));
  // The included file ran on a stack of its own: the slot is where it was.
  tree_getedparam_int(cctx, i, tag, value);
  // No error test comes before this, so the file name is released even when the included script
  // failed.
  tree_run_ncleanres(tag, value, 1);
}
