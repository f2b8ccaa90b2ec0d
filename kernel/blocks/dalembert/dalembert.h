// D'Alembert blocks (kind 6): the declarations and class tables, sums and
// products with the class rules. The door of blocks/dalembert/: outside blocks/
// the room is included through this header alone.
#pragma once
#include "blocks/dalembert/hdal_arith.h"

class t_cctx;

// The start-up entries of the room's files, called by blocks_startup.
void HDALexit(t_cctx* cctx);
void hdal_arith_register();
