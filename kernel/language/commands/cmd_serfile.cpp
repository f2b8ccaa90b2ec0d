// Handlers of the save and load commands of series files.
#include "language/commands/cmd_funcptr.h"
#include "language/commands/cmd_generic.h"
#include "language/commands/cmd_output.h"
#include "language/interp/tree_int.h"
#include "output/serfile.h"
#include "runtime/files/files.h"

namespace {

template <t_id_msg_to_void_func F>
void save_int(t_cctx* cctx, int index, treeabs* node) {
  tree_func_id_msg_to_void_int(cctx, index, node, F);
}
template <t_id_to_bool_func F>
void load_int(t_cctx* cctx, int index, treeabs* node) {
  tree_func_id_to_bool_int(cctx, index, node, F);
}

// The value a file given by name holds is the command's result.
template <t_idcommon* (*READ)(t_cctx*, const char*, bool)>
struct t_tree_load_filename : t_tree_generic {
  void interp(t_cctx* cctx, absrun_enum* tag, absrun_data* value, treeabs*) {
    const t_filename* name = t_filename::checktype(value->obj);
    t_idcommon* r = nullptr;
    // memory refused (error 436) while the file is read: the name goes
    tree_cmd_guarded(tag, value, 1, [&] { r = name ? READ(cctx, name->getfilenameaschar(), false) : nullptr; });
    tree_run_ncleanres(tag, value, 1);
    if (!r) return;
    value->obj = r;
    *tag = kr_opaque;
  }
};

}  // namespace

void serfile_cmd_bind() {
  const t_tree_handler_row rows[] = {
#include "words_handlers_serfile.inc"
  };
  tree_int_sethandlers(rows);
}

void output_cmd_bind() {
  serfile_cmd_bind();
  export_cmd_bind();
  shell_cmd_bind();
  bilan_mem_bind();
}
