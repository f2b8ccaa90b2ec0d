/*
 * Reaches fx_setcell before main indirectly, through fx_fillcells, from an attributed constructor
 * function.
 */
#include "fixture.h"

[[gnu::constructor]] void fx_early() { fx_fillcells(); }
