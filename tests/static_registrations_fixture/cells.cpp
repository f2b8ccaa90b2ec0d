// A table's setter, named like nothing: a registration because a function the
// start-up calls calls it.
#include "fixture.h"

namespace {
int s_cells[4];
}

void fx_setcell(int cell) { s_cells[cell & 3] = 1; }
