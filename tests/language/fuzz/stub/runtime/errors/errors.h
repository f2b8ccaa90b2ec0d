// The stand-in of the door of runtime/errors/ for the builds over the stand-ins
// of tests/language/fuzz/stub/: only the headers of the room their sources
// include, which the stand-ins beside it shadow.
#pragma once
#include "runtime/errors/sharedcode.h"
#include "runtime/errors/tree_loc.h"
#include "runtime/errors/zlk_error.h"
