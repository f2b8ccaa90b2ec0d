// Derivation and integration of series and fractions, and the calculus entries
// every number kind holds. The door of series/calculus/: outside series/ the
// room is included through this header alone.
#pragma once
#include "series/calculus/serie_integ.h"
#include "series/calculus/series_calculus.h"

// The start-up entries of the room's files, called by series_startup.
void serie_integ_register();
void series_calculus_placeholder_register();
