// Angular variables: a variable that depends on an angle through its
// exponential, and the exponentials the calculus creates. The door of
// series/angles/: outside series/ the room is included through this header
// alone.
#pragma once
#include "series/angles/varang.h"

// The start-up entries of the room's files, called by series_startup.
void varang_register();
