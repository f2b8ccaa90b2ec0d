// The stand-in of the door of runtime/console/ for the builds over the
// stand-ins of tests/language/fuzz/stub/: only the headers of the room their
// sources include, which the stand-ins beside it shadow.
#pragma once
#include "runtime/console/zlk_console.h"
