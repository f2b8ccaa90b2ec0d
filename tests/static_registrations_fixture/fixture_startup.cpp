// The start-up entry: what it calls, and what the start-up functions it calls
// call, is registration, whatever its name.
#include "fixture.h"

void fixture_startup() {
  fx_fillcells();
  layer_startup();
}
