// Series and constants at work in scripts: their rows in the identifier type
// table, the script-level operations and products under truncation, Poisson
// brackets and fraction variables. The door of series/scriptops/: outside
// series/ the room is included through this header alone.
#pragma once
#include "series/scriptops/idcoef_ops.h"

// The start-up entries of the room's files, called by series_startup.
void constante_register();
void serie_register();
