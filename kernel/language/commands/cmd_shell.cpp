// The shell escape "!": a command run from a script, its output on the console;
// clearing the console's screen; and the memory report.
#include <cstring>
#include "language/commands/cmd_generic.h"
#include "language/commands/cmd_output.h"
#include "language/commands/cmd_vars.h"
#include "language/interp/tree_int.h"
#include "output/bilan_mem.h"
#include "runtime/renderers/renderers.h"
#include "runtime/console/console.h"
#include "runtime/system/system.h"

namespace {

// The text is a program and its arguments, run without a command interpreter:
// nothing in it (quotes aside) is expanded or interpreted.
void tree_shell_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  t_render* render = zlk_cctx_getrender(cctx, g_stdout);
  render->Vconsoletext_begin();
  fflush(g_stdout);
  const int rc = zlk_runcommand(tree_getchar_run(*tag, value));
  if (rc != 0 && rc != -1) zlk_runerror(cctx, 254, tree_getchar_run(*tag, value), strerror(rc));
  render->Vconsoletext_end();
  fflush(g_stdout);
  tree_run_ncleanres(tag, value, 1);
}

// cls: the console's own clearing when it installed one, else the terminal's
// escape (nothing in a marked-up output).
void tree_clrscr_int(t_cctx*, int, treeabs*) { clrscr(); }

void tree_bilan_mem_int(t_cctx* cctx, int, treeabs*) { bilan_mem(cctx); }

}  // namespace

void shell_cmd_bind() {
  const t_tree_handler_row rows[] = {
#include "words_handlers_shell.inc"
  };
  tree_int_sethandlers(rows);
}

void bilan_mem_bind() {
  const t_tree_handler_row rows[] = {
#include "words_handlers_bilan_mem.inc"
  };
  tree_int_sethandlers(rows);
}
