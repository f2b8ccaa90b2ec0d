// Commands on variables and identifiers, the identifier checks of command
// arguments, and the variable-pair lists.
#pragma once
#include "language/interp/absrun.h"
#include "runtime/tree_loc.h"

class t_cctx;

// The text of a string object held by the slot; anything else is an internal error.
const char* tree_getchar_run(absrun_enum tag, absrun_data* value);
// Accepts a string object; anything else is run-time error 1 at the location.
void tree_funccrevar_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const t_tree_loc* loc);
