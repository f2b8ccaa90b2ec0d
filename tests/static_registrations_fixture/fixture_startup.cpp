// The start-up entry: what it calls is registration, whatever its name.
#include "fixture.h"

void fixture_startup() {
  fx_fillcells();
  fx_register_kind(1);
}
