// Handlers of the export commands sauve_tex, sauve_ml, sauve_fortran, sauve_c.
#include "language/commands/cmd_generic.h"
#include "language/commands/cmd_output.h"
#include "language/interp/tree_int.h"
#include "output/export_ser.h"
#include "output/serfile.h"
#include "runtime/files/files.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"

namespace {

// The second argument is an open file (its stream stays open) or a file name,
// created or emptied for reading and writing: the Fortran writer reads back
// what it wrote. A named file replaces the older one only when the whole
// export went out; a write that failed is error 338 with the file's name.
template <int (*EXPORT)(t_cctx*, const t_idcommon*, FILE*)>
void export_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  FILE* f = nullptr;
  const char* path = nullptr;
  bool opened = false;
  t_idcommon* target = (tag[1] == kr_opaque || tag[1] == kr_nd_opaque) ? value[1].obj : nullptr;
  if (target && t_fileio::issametype(target)) {
    const t_fileio* io = static_cast<const t_fileio*>(target);
    path = io->getFilename();
    if (io->isopenwrite())
      f = io->getFile();
    else
      zlk_runerror(cctx, 491, path);
  } else if (const t_filename* name = target ? t_filename::checktype(target) : nullptr) {
    path = name->getfilenameaschar();
    f = zlk_newfile_open(path, "w+b");
    opened = f != nullptr;
  }
  if (f) {
    const bool ref = tag[0] == kr_id_elt_tab || tag[0] == kr_id_elt_tab_val_nd;
    const t_idcommon* id = ref && value[0].elt ? value[0].elt->getidc() : nullptr;
    if (id)
      EXPORT(cctx, id, f);
    else
      zlk_runerror(cctx, 683);
    // An export that failed leaves the older file; one that could not be
    // written says so.
    const bool exported = !zlk_errorflag();
    const bool written = opened ? zlk_newfile_commit(f, exported) || !exported : fflush(f) == 0 && !ferror(f);
    if (!written) zlk_runerror(cctx, 338, path ? path : "");
  }
  tree_run_ncleanres(tag, value, 2);
}

}  // namespace

void export_cmd_bind() {
  const t_tree_handler_row rows[] = {
#include "words_handlers_export.inc"
  };
  tree_int_sethandlers(rows);
}
