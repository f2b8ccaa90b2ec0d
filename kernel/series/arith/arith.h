// Sums of the recursive polynomials and the entries of their arithmetic, which
// the products rooms define. The door of series/arith/: outside series/ the
// room is included through this header alone.
#pragma once
#include "series/arith/polparith.h"
#include "series/arith/polyarith.h"

// The start-up entries of the room's files, called by series_startup.
void polpadd_register();
void polyadd_register();
