// Registration of the built-in command handlers with the dispatcher, one call per
// group of commands.
#pragma once

// Every group of the bindings, run once at start-up: those below, then the
// printing layer's (language/commands/cmd_output.h) and the numerical ones
// (language/commands/cmd_numeric.h).
void tree_int_bind_commands();

void cmd_settings_bind();
void cmd_math_bind();
void cmd_vars_bind();
void cmd_lists_bind();
void cmd_funcptr_bind();
void cmd_time_bind();
void cmd_help_bind();
void cmd_files_bind();
void cmd_series_bind();
void cmd_roots_bind();
void cmd_tronc_bind();
void cmd_extract_bind();
void cmd_blocks_bind();
void cmd_extern_bind();
void cmd_ocas_bind();
void cmd_plot_bind();
void cmd_scscp_bind();
