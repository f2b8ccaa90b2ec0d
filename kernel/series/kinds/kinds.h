// The records of kinds 1, 4 and 15 in the coefficient table and the
// representation modes POLY and POLP, the per-monomial walks and the
// conjugations. The door of series/kinds/: outside series/ the room is included
// through this header alone.
#pragma once
#include "series/kinds/foreach_cmtab.h"

// The start-up entries of the room's files, called by series_startup.
void coefdiv_vtable_init();
void conjugate_register();
void fraction_register();
void polpvtable_register();
