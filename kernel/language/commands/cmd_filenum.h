// The commands of numerical data files, bound at start-up.
#pragma once
#include "language/interp/absrun.h"

class t_idcommon;

void filenum_cmd_bind();
// The file object a reference slot names, or null; a procedure argument passed
// by value stands for its value.
t_idcommon* tree_cmd_slotfile(absrun_enum tag, const absrun_data& value);
