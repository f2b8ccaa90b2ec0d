// The steps of start-up, reset and exit, run in the order of their positions.
// The door of runtime/steps/: outside runtime/ the room is included through
// this header alone.
#pragma once
#include "runtime/steps/zlk_steps.h"
