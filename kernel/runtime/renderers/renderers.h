// The renderer interface: how each output language spells the elements of a
// display. The door of runtime/renderers/: outside runtime/ the room is
// included through this header alone.
#pragma once
#include "runtime/renderers/render.h"
