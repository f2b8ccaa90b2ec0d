// The commands of the outside C libraries: loading a library, declaring a type
// and a function by its C prototype (with an optional direction list), and
// listing what the scripts declared.
#include "extern/extern_type.h"
#include "extern/externfunc.h"
#include "language/commands/cmd_bind.h"
#include "language/commands/cmd_generic.h"
#include "language/commands/cmd_lists.h"
#include "language/interp/tree_int.h"

namespace {

// extern_lib(library)
void tree_extern_lib_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  zlk_externlib_registerlib(cctx->getExternLibSession(), tree_cmd_slotfilename(tag[0], value[0]));
  tree_run_ncleanres(tag, value, 1);
}

// extern_type(declaration)
void tree_extern_type_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  const char* text = tree_cmd_slottext(tag[0], value);
  zlk_extern_type_declare(text ? text : "");
  tree_run_ncleanres(tag, value, 1);
}

// extern_function(library, prototype [, directions])
void tree_extern_function_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  const paraabs* third = lpara_getitem(node->children, 3);
  const char* prototype = tree_cmd_slottext(tag[1], &value[1]);
  const char* modes = third && third->u.tree ? tree_cmd_slottext(tag[2], &value[2]) : nullptr;
  zlk_externfunc_registerfunc(cctx->getExternLibSession(), tree_cmd_slotfilename(tag[0], value[0]),
                              cctx->getExternFuncSession(), prototype ? prototype : "", modes, false);
  tree_run_ncleanres(tag, value, 3);
}

void tree_externfunc_display_int(t_cctx* cctx, int, treeabs*) { zlk_externfunc_display(cctx); }

// The commands of two file names that have no effect: their arguments are
// evaluated and freed.
void tree_gsl_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  tree_run_ncleanres(tag, value, 2);
}

}  // namespace

void cmd_extern_bind() {
  const t_tree_handler_row rows[] = {
#include "words_handlers_extern.inc"
  };
  tree_int_sethandlers(rows);
}
