// The sparse and dense recursive polynomials (kinds 1 and 4): their terms and
// conversions, the descriptors of series, the variable order, and the jobs of
// their kernels on the scheduler. The door of series/recpoly/: outside series/
// the room is included through this header alone.
#pragma once
#include "series/recpoly/coefnum_mixed_entries.h"
#include "series/recpoly/descript.h"
#include "series/recpoly/exponents.h"
#include "series/recpoly/ordoncoef.h"
#include "series/recpoly/polplein.h"
#include "series/recpoly/polr.h"
#include "series/recpoly/polrs_base.h"
#include "series/recpoly/polynome.h"
#include "series/recpoly/polytask.h"

// The start-up entries of the room's files, called by series_startup.
void ordoncoef_register();
