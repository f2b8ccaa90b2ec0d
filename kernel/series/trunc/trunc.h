// The truncations: degree and monomial truncation lists, the prepared
// truncation of a context, what a truncated inverse needs, and the rewriting of
// small numbers by powers of eps. The door of series/trunc/: outside series/
// the room is included through this header alone.
#pragma once
#include "series/trunc/epsrewrite.h"
#include "series/trunc/troncature.h"
#include "series/trunc/troncmon.h"
#include "series/trunc/troncwork.h"

// The start-up entries of the room's files, called by series_startup.
void epsrewrite_register();
void troncwork_register();
