// The hooks a higher layer registers at start-up and the functions run in the
// order of their positions. The door of runtime/hooks/: outside runtime/ the
// room is included through this header alone.
#pragma once
#include "runtime/hooks/zlk_hook.h"
