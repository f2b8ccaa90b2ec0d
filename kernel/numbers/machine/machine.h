// The machine number kinds: doubles, quads and machine rationals, their typed
// functions, and the arithmetic of complex doubles. The door of
// numbers/machine/: outside numbers/ the room is included through this header
// alone.
#pragma once
#include "numbers/machine/compl.h"
#include "numbers/machine/dbl_funcs.h"
#include "numbers/machine/dblcoef.h"
#include "numbers/machine/quadcoef.h"
#include "numbers/machine/ratcoef.h"
#include "numbers/machine/zdbl_ops.h"

// The start-up entries of the room's files, called by numbers_startup.
void dblcoef_register();
