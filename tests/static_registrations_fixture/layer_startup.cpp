// A layer's start-up function, which the start-up entry calls.
#include "fixture.h"

void layer_startup() { fx_register_kind(1); }
