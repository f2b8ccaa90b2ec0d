// The numbered run-time errors, warnings, fatal and internal errors as every
// layer raises them (the console room writes their reports), and the source
// place and text a report shows. The door of runtime/errors/: outside runtime/
// the room is included through this header alone.
#pragma once
#include "runtime/errors/sharedcode.h"
#include "runtime/errors/tree_loc.h"
#include "runtime/errors/zlk_error.h"
