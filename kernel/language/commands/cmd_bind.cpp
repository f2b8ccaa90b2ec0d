// The built-in commands whose workers exist, bound to their handlers at start-up.
#include "language/commands/cmd_bind.h"
#include "language/commands/cmd_numeric.h"
#include "language/commands/cmd_output.h"
#include "language/interp/tree_int.h"

void tree_int_bind_commands() {
  cmd_settings_bind();
  cmd_math_bind();
  cmd_vars_bind();
  cmd_lists_bind();
  cmd_funcptr_bind();
  cmd_time_bind();
  cmd_help_bind();
  cmd_files_bind();
  cmd_series_bind();
  cmd_roots_bind();
  cmd_tronc_bind();
  cmd_extract_bind();
  cmd_blocks_bind();
  cmd_extern_bind();
  cmd_ocas_bind();
  cmd_plot_bind();
  cmd_scscp_bind();
  output_cmd_bind();
  numeric_cmd_bind();
}
