// The console and what is written to the streams: input lines, the prompt and
// completion, the output streams and the exported state, the reports of errors
// and warnings, the timers of computations, the debug printers. The door of
// runtime/console/: outside runtime/ the room is included through this header
// alone.
#pragma once
#include "runtime/console/zlk_console.h"
#include "runtime/console/zlk_time.h"
