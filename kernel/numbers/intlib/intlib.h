// The interval library: real and complex double intervals with every bound
// rounded outward, compiled without folding or fused operations. The door of
// numbers/intlib/: outside numbers/ the room is included through this header
// alone.
#pragma once
#include "numbers/intlib/bias.h"

// The start-up entries of the room's files, called by numbers_startup.
void biasio_register();
