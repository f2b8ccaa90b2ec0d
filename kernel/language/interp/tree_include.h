// File-name arguments resolved against the search path, and the include statement.
#pragma once
#include "language/interp/absrun.h"

class t_cctx;
struct treeabs;

// The slot becomes a file-name object: a bare name or a string is taken relative to
// the context's path; error 2 (slot freed) for anything else.
void tree_file_name_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
// The same, an open-file value (t_fileio) taken as it is.
void tree_file_io_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
// The same without the path.
void tree_file_name_nopath_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
// The include statement: runs the named script file.
void tree_include_int(t_cctx* cctx, int i, treeabs* node);
