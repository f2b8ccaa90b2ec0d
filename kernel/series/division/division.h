// Exact and Euclidean division of the recursive polynomials, pseudo-division,
// division by a power series and reversion. The door of series/division/:
// outside series/ the room is included through this header alone.
#pragma once
#include "series/division/polpdiv.h"

// The start-up entries of the room's files, called by series_startup.
void polpdiv_register();
