// The commands of the frequency analysis: naf on a data file.
#include "numeric/naf_cmd.h"
#include "language/commands/cmd_lists.h"
#include "language/interp/tree_int.h"
#include "numeric/nafaut.h"
#include "runtime/cctx.h"

namespace {

// naf(n, data file, result name, h, t0, terms, column x, column y)
void tree_naf_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  naf_process(*cctx->getNAF(), value[0].i, tree_cmd_slotfilename(tag[1], value[1]),
              tree_cmd_slotfilename(tag[2], value[2]), value[3].d, value[4].d, value[5].i, value[6].i, value[7].i);
  tree_run_ncleanres(tag, value, 8);
}

}  // namespace

void naf_cmd_bind() {
  struct {
    etreeabs kind;
    t_tree_handler h;
  } const rows[] = {
      {et_naf, tree_naf_int},
  };
  for (const auto& r : rows) tree_int_sethandler(r.kind, r.h);
}
