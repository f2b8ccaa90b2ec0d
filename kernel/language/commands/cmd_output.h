// The script commands whose workers live in the printing layer: saving and
// loading series files, exports to TeX, MathML, Fortran and C, and the old-style
// file, message and shell commands, and the memory report. Bound once at
// start-up.
#pragma once

// Every binding below, in one call.
void output_cmd_bind();
void serfile_cmd_bind();
void export_cmd_bind();
void shell_cmd_bind();
void bilan_mem_bind();
