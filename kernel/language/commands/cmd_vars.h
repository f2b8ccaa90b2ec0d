// Commands on variables and identifiers, the identifier checks of command
// arguments, and the variable-pair lists.
#pragma once
#include "language/interp/absrun.h"
#include "runtime/errors/errors.h"

class t_cctx;
struct lparaabs;

// The text of a string object held by the slot; anything else is an internal error.
const char* tree_getchar_run(absrun_enum tag, absrun_data* value);
// Evaluates the pair list of the argument arg into the slot at index with the
// comparison mode of its duplicate test (0 conjugate, 1 substitution, 2
// plain). pair_list_kept: whether the list may be used; a list refused by an
// error goes with its slot.
void eval_pair_list(t_cctx* cctx, int index, const lparaabs* arg, char mode);
bool pair_list_kept(t_cctx* cctx, int index);
// Accepts a string object; anything else is run-time error 1 at the location.
void tree_funccrevar_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const t_tree_loc* loc);
