// The commands of the outside C libraries.
#include "language/commands/cmd_bind.h"
#include "language/commands/cmd_generic.h"
#include "language/interp/tree_int.h"

namespace {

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
